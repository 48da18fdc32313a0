#pragma once
// Internal (used by the Application, frame step 5): draws a scene into an SDL renderer:
// cameras in depth order with their viewports, backdrops, sprites and post-processing,
// then the UI canvas (images, texts, particles, open drop-down lists) with clipping of
// scroll viewports. The GUI pass comes after, through GuiPass.

#include <SDL.h>

#include <memory>

namespace engine {

class Scene;
class RenderDevice;

class FrameRenderer {
 public:
  explicit FrameRenderer(SDL_Renderer* renderer);  // non-owning
  ~FrameRenderer();
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  // Draws everything but the GUI pass into the current render target, width x height
  // pixels.
  // The frame is recorded and drawn where it changed when Render ends, unless a
  // RenderDevice::Recording of Device() spans more (the GUI pass, overlays).
  void Render(Scene& scene, int width, int height, double time);
  RenderDevice& Device();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
