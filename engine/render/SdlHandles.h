#pragma once
// RAII for SDL handles and one way to turn SDL failures into exceptions.
//
// SdlError carries the failing call and SDL_GetError(). Textures belong to a renderer: a
// TexturePtr must be released before its SDL_Renderer is destroyed (RenderDevice does this
// for every texture it caches).

#include <SDL.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class SdlError : public std::runtime_error {
 public:
  explicit SdlError(std::string_view call) : std::runtime_error(std::string(call) + ": " + SDL_GetError()) {}
};

// Throws SdlError naming `call` when an SDL result code is negative.
inline int SdlCheck(int result, std::string_view call) {
  if (result < 0) throw SdlError(call);
  return result;
}
// Throws SdlError naming `call` when an SDL constructor returned null.
template <class T>
T* SdlCheck(T* handle, std::string_view call) {
  if (!handle) throw SdlError(call);
  return handle;
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct TextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;

// A new RGBA surface (bytes R, G, B, A in memory), cleared to transparent.
inline SurfacePtr MakeRgbaSurface(int width, int height) {
  return SurfacePtr(SdlCheck(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32),
                             "SDL_CreateRGBSurfaceWithFormat"));
}

// The surface for a headless software renderer: ARGB8888, the layout SDL's software
// blitters have fast paths for (an RGBA32 target falls back to slow generic blending).
inline SurfacePtr MakeRenderSurface(int width, int height) {
  return SurfacePtr(SdlCheck(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888),
                             "SDL_CreateRGBSurfaceWithFormat"));
}

}  // namespace engine
