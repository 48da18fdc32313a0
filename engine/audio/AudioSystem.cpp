/*
 * Chooses at construction between a real SDL2_mixer device and simulated playback, then registers
 * the object in the current Context, where Current() finds it. From then on deviceOpen_ guards the
 * mixer calls, while pause state and the play record are kept in both modes. The two reasons for
 * holding music stay in separate flags that MusicPaused() joins, and ApplyMusicPause tells the
 * mixer only about changes.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>

#include <cstring>

#include "engine/audio/Mixer.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The run's audio system (non-owning).
struct InstalledAudio {
  AudioSystem* current = nullptr;
};
AudioSystem*& Installed() { return Context::Current().Get<InstalledAudio>().current; }
// Across runs: a clip's device data from an earlier system must never pass for this one's.
std::uint64_t gNextGeneration = 1;
constexpr std::size_t kPlayedLimit = 200;

bool IsRealDriver(const char* name) {
  return name && std::strcmp(name, "dummy") != 0 && std::strcmp(name, "disk") != 0;
}

}  // namespace

AudioSystem::AudioSystem(bool useDevice) : generation_(gNextGeneration++) {
  if (useDevice) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log::Info(std::string("audio: no device (") + SDL_GetError() + "), playback is simulated");
    } else {
      // Set before the driver is examined, so the destructor quits the subsystem even when a dummy
      // driver or a missing mixer leaves playback simulated.
      subsystemStarted_ = true;
      if (!IsRealDriver(SDL_GetCurrentAudioDriver())) {
        Log::Info("audio: dummy driver, playback is simulated");
      } else if (!(mixer_ = LoadedMixer())) {
        // logged by LoadedMixer
      } else if (mixer_->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Info(std::string("audio: mixer did not open (") + SDL_GetError() + "), playback is simulated");
      } else {
        mixer_->AllocateChannels(32);
        deviceOpen_ = true;
      }
    }
  }
  Installed() = this;
}

// Playback halts before the clips' chunks and music are freed, and those are freed while the mixer
// is still open. The registration is cleared only if it is still ours, since a later system may
// have taken the slot.
AudioSystem::~AudioSystem() {
  if (deviceOpen_) {
    mixer_->HaltChannel(-1);
    mixer_->HaltMusic();
    ReleaseAllClipDeviceData();
    mixer_->CloseAudio();
  }
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (Installed() == this) Installed() = nullptr;
}

AudioSystem* AudioSystem::Current() { return Installed(); }

void AudioSystem::SetOutputPaused(bool paused) {
  if (paused == away_) return;
  away_ = paused;
  if (deviceOpen_) {
    if (paused) {
      mixer_->Pause(-1);
    } else {
      mixer_->Resume(-1);
    }
  }
  ApplyMusicPause();
}

void AudioSystem::SetMusicPaused(bool paused) {
  musicHeld_ = paused;
  ApplyMusicPause();
}

void AudioSystem::ApplyMusicPause() {
  const bool pause = MusicPaused();
  // Example: the game goes away during an advert, so both flags are set. Coming back clears away_,
  // but musicHeld_ keeps `pause` true, equal to mixerMusicPaused_, and the music stays held until
  // SetMusicPaused(false).
  if (!deviceOpen_ || pause == mixerMusicPaused_) return;
  mixerMusicPaused_ = pause;
  if (pause) {
    mixer_->PauseMusic();
  } else {
    mixer_->ResumeMusic();
  }
}

void AudioSystem::RecordPlay(const std::string& clipPath) {
  played_.push_back(clipPath);
  while (played_.size() > kPlayedLimit) played_.pop_front();
}

}  // namespace engine
