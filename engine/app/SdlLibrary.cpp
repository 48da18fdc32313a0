/*
 * Starts the SDL subsystems for one Application and quits the same set when it is destroyed, while
 * SDL_ttf is started through a call that succeeds once per process.
 */
#include "engine/app/SdlLibrary.h"

#include <SDL_ttf.h>

#include <mutex>
#include <string>

#include "engine/app/Application.h"
#include "engine/render/SdlHandles.h"

namespace engine {
namespace {

void InitLibrariesOnce() {
  static std::once_flag once;
  // If the lambda throws, call_once leaves the flag unset, so the next SdlLibrary tries again.
  std::call_once(once, [] {
    if (!TTF_WasInit() && TTF_Init() != 0) throw SdlError("TTF_Init");
  });
}

}  // namespace

SdlLibrary::SdlLibrary(bool video) {
  Uint32 base = SDL_INIT_EVENTS | SDL_INIT_TIMER;
  SdlCheck(SDL_InitSubSystem(base), "SDL_InitSubSystem");
  subsystems_ = base;
  if (video) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      // Copied before the quit below, since SDL_GetError points into SDL's own buffer, which later
      // calls may overwrite.
      std::string error = SDL_GetError();
      SDL_QuitSubSystem(subsystems_);
      throw NoDisplayError("no display (" + error + ")");
    }
    subsystems_ |= SDL_INIT_VIDEO;
  }
  try {
    InitLibrariesOnce();
  } catch (...) {
    // A constructor that throws gets no destructor call, so the subsystems must be given back
    // here.
    SDL_QuitSubSystem(subsystems_);
    throw;
  }
}

SdlLibrary::~SdlLibrary() { SDL_QuitSubSystem(subsystems_); }

}  // namespace engine
