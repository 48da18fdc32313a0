#pragma once
// Test support for drawing without a window: a software renderer on an RGBA surface whose
// pixels can be read back. UI objects are built with engine/ui/UiBuild.h.

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>

#include "engine/core/Scene.h"
#include "engine/gui/Gui.h"
#include "engine/render/SdlHandles.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiBuild.h"

namespace rendertest {

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
};

// An RGBA32 picture whose pixel (x, y) is `colour(x, y)`, an SDL_Color.
template <class Colour>
engine::SurfacePtr PatternSurface(int width, int height, Colour colour) {
  engine::SurfacePtr s = engine::MakeRgbaSurface(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const SDL_Color c = colour(x, y);
      auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  return s;
}

inline bool Near(Rgba p, int r, int g, int b, int tolerance = 6) {
  return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

class SoftwareTarget {
 public:
  SoftwareTarget(int width, int height)
      : surface_(engine::MakeRenderSurface(width, height)),
        renderer_(engine::SdlCheck(SDL_CreateSoftwareRenderer(surface_.get()), "SDL_CreateSoftwareRenderer")) {
    engine::Screen::SetSize(width, height);
  }
  SDL_Renderer* Renderer() const { return renderer_.get(); }
  SDL_Surface* Surface() const { return surface_.get(); }
  int Width() const { return surface_->w; }
  int Height() const { return surface_->h; }
  Rgba Pixel(int x, int y) const {
    Uint32 value = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(value, surface_->format, &r, &g, &b, &a);
    return {r, g, b, a};
  }
  // Saves the picture for a look by eye, under the build folder's render-shots/.
  void Save(const std::string& name) const {
    std::filesystem::path dir = std::filesystem::path(SQ_BINARY_DIR) / "render-shots";
    std::filesystem::create_directories(dir);
    IMG_SavePNG(surface_.get(), (dir / (name + ".png")).string().c_str());
  }
  void Clear(Uint8 r, Uint8 g, Uint8 b) {
    SDL_SetRenderDrawColor(renderer_.get(), r, g, b, 255);
    SDL_RenderClear(renderer_.get());
  }

 private:
  engine::SurfacePtr surface_;      // outlives the renderer drawing into it
  engine::RendererPtr renderer_;
};

}  // namespace rendertest
