#pragma once
// Internal: SDL and SDL_ttf for one Application, and the window. Created first and
// destroyed last. SDL_ttf is set up once per process and left to the process's end, since
// the font cache lives for the process too. Pictures are read by engine/render/PngFile.

#include <SDL.h>

#include <memory>

namespace engine {

class SdlLibrary {
 public:
  // `video`: also the video subsystem (window mode); throws NoDisplayError when it fails.
  explicit SdlLibrary(bool video);
  ~SdlLibrary();
  SdlLibrary(const SdlLibrary&) = delete;
  SdlLibrary& operator=(const SdlLibrary&) = delete;

 private:
  Uint32 subsystems_ = 0;
};

struct WindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;

}  // namespace engine
