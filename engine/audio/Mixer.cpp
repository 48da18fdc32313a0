/*
 * Loads the mixer library at run time and hands out its functions as a table of pointers. Both
 * entry points share one future, so the first call decides which thread loads, and later calls get
 * that same result; a failed load is not tried again.
 */
#include "engine/audio/Mixer.h"

#include <dlfcn.h>

#include <future>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Loaded {
  std::optional<Mixer> mixer;
  std::string problem;
};

template <class F>
bool Resolve(void* library, const char* name, F& into, std::string& problem) {
  into = reinterpret_cast<F>(dlsym(library, name));
  if (!into && problem.empty()) problem = std::string("no ") + name + " in " + SQ_MIXER_LIBRARY;
  return into != nullptr;
}

Loaded LoadNow() {
  Loaded out;
  // RTLD_NOW makes a missing dependency or symbol fail here, where it can be reported, not at a
  // later call into the library.
  void* library = dlopen(SQ_MIXER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* error = dlerror();
    out.problem = error ? error : "cannot load " SQ_MIXER_LIBRARY;
    return out;
  }
  Mixer m{};
  std::string& p = out.problem;
  // The chain stops at the first name not found, so `problem` names that one and `mixer` stays
  // empty.
  const bool all =
      Resolve(library, "Mix_OpenAudio", m.OpenAudio, p) && Resolve(library, "Mix_CloseAudio", m.CloseAudio, p) &&
      Resolve(library, "Mix_AllocateChannels", m.AllocateChannels, p) &&
      Resolve(library, "Mix_LoadWAV_RW", m.LoadWAV_RW, p) && Resolve(library, "Mix_LoadMUS", m.LoadMUS, p) &&
      Resolve(library, "Mix_FreeChunk", m.FreeChunk, p) && Resolve(library, "Mix_FreeMusic", m.FreeMusic, p) &&
      Resolve(library, "Mix_PlayChannelTimed", m.PlayChannelTimed, p) &&
      Resolve(library, "Mix_PlayMusic", m.PlayMusic, p) &&
      Resolve(library, "Mix_Volume", m.Volume, p) && Resolve(library, "Mix_VolumeMusic", m.VolumeMusic, p) &&
      Resolve(library, "Mix_HaltChannel", m.HaltChannel, p) && Resolve(library, "Mix_HaltMusic", m.HaltMusic, p) &&
      Resolve(library, "Mix_Pause", m.Pause, p) && Resolve(library, "Mix_Resume", m.Resume, p) &&
      Resolve(library, "Mix_PauseMusic", m.PauseMusic, p) && Resolve(library, "Mix_ResumeMusic", m.ResumeMusic, p) &&
      Resolve(library, "Mix_Playing", m.Playing, p) && Resolve(library, "Mix_PlayingMusic", m.PlayingMusic, p) &&
      Resolve(library, "Mix_GetChunk", m.GetChunk, p);
  if (all) out.mixer = m;  // the library stays loaded either way: a half-resolved one is never used
  return out;
}

// One load per process, like the library itself; only the main thread asks.
std::mutex gMutex;
std::shared_future<Loaded> gLoad;

std::shared_future<Loaded> Load(std::launch how) {
  std::lock_guard lock(gMutex);
  // `how` counts only for the call that creates the future. A deferred load runs later, inside
  // get(), after the lock is released.
  if (!gLoad.valid()) gLoad = std::async(how, LoadNow).share();
  return gLoad;
}

}  // namespace

// Dropping the returned future does not block, because gLoad still holds the state of the async
// task.
void PreloadMixer() { Load(std::launch::async); }

const Mixer* LoadedMixer() {
  // The temporary future dies here, but gLoad keeps the result alive, so the reference and the
  // returned pointer stay valid.
  const Loaded& loaded = Load(std::launch::deferred).get();
  if (!loaded.mixer) {
    static std::once_flag told;
    std::call_once(told, [&] { Log::Info("audio: no mixer (" + loaded.problem + "), playback is simulated"); });
    return nullptr;
  }
  return &*loaded.mixer;
}

}  // namespace engine
