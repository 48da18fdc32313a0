#pragma once
// Test support for drawing without a window: a software renderer on an RGBA surface, a
// scene with a canvas, and helpers to build UI objects and read pixels back.

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>

#include "engine/core/Scene.h"
#include "engine/gui/Gui.h"
#include "engine/render/SdlHandles.h"
#include "engine/ui/Canvas.h"

namespace rendertest {

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
};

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

// A UI object under `parent` with fixed anchors at the parent's centre (or as given).
inline engine::GameObject& AddUi(engine::GameObject& parent, std::string name, engine::Vec2 size,
                                 engine::Vec2 position = {0, 0}, engine::Vec2 anchor = {0.5f, 0.5f}) {
  engine::GameObject& o = parent.AddChild(std::move(name));
  o.Rect().anchorMin = o.Rect().anchorMax = anchor;
  o.Rect().sizeDelta = size;
  o.Rect().anchoredPosition = position;
  return o;
}

// Stretches the object over its whole parent.
inline void Stretch(engine::GameObject& o) {
  o.Rect().anchorMin = {0, 0};
  o.Rect().anchorMax = {1, 1};
  o.Rect().sizeDelta = {0, 0};
  o.Rect().anchoredPosition = {0, 0};
}

inline engine::GameObject& AddCanvas(engine::Scene& scene) {
  engine::GameObject& canvas = scene.CreateRoot("Canvas");
  canvas.AddComponent<engine::Canvas>();
  return canvas;
}

}  // namespace rendertest
