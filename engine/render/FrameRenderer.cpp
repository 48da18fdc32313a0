#include "engine/render/FrameRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Guard.h"
#include "engine/core/Scene.h"
#include "engine/gui/Gui.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SpriteData.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UiRenderer.h"
#include "engine/render/WorldView.h"
#include "engine/ui/GridLayout.h"

namespace engine {

struct FrameRenderer::Impl {
  explicit Impl(SDL_Renderer* r) : device(r), ui(device) {}
  RenderDevice device;
  UiRenderer ui;
  TexturePtr postTexture;  // streaming, the size of the last post-processed viewport
  int postWidth = 0;
  int postHeight = 0;

  void DrawCamera(const Scene& scene, const CameraView& view, double time);
  void DrawSprites(const Scene& scene, const CameraView& view);
  void PostProcess(const CameraView& view, const std::vector<PostProcessEffect*>& effects, SDL_Rect area, double time);
};

FrameRenderer::FrameRenderer(SDL_Renderer* renderer) : impl_(std::make_unique<Impl>(renderer)) {}
FrameRenderer::~FrameRenderer() = default;

void FrameRenderer::Render(Scene& scene, int width, int height, double time) {
  Screen::SetSize(width, height);
  RenderDevice& device = impl_->device;
  device.SetTargetSize(width, height);
  device.BeginFrame();
  SDL_Renderer* r = device.Renderer();
  SDL_RenderSetClipRect(r, nullptr);
  std::vector<CameraView> views = WorldView::Cameras(scene, width, height);
  // Every pixel written costs in the software renderer: no black under a camera that
  // paints the whole screen anyway.
  bool painted = std::any_of(views.begin(), views.end(), [&](const CameraView& v) {
    return v.camera->clearColor && v.pixels.x <= 0.5f && v.pixels.y <= 0.5f && v.pixels.x + v.pixels.w >= width - 0.5f &&
           v.pixels.y + v.pixels.h >= height - 0.5f;
  });
  if (!painted) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
  }
  Ui::LayoutAll(scene);
  for (const CameraView& view : views) impl_->DrawCamera(scene, view, time);
  impl_->ui.Render(scene, width, height);
  SDL_RenderSetClipRect(r, nullptr);
}

void FrameRenderer::Impl::DrawCamera(const Scene& scene, const CameraView& view, double time) {
  const Camera& camera = *view.camera;
  SDL_Rect area{static_cast<int>(std::lround(view.pixels.x)), static_cast<int>(std::lround(view.pixels.y)),
                static_cast<int>(std::lround(view.pixels.x + view.pixels.w)) - static_cast<int>(std::lround(view.pixels.x)),
                static_cast<int>(std::lround(view.pixels.y + view.pixels.h)) - static_cast<int>(std::lround(view.pixels.y))};
  if (area.w <= 0 || area.h <= 0) return;
  Rect areaF{float(area.x), float(area.y), float(area.w), float(area.h)};
  device.PushClip(areaF);
  if (camera.clearColor) {
    const auto* backdrop = camera.Owner().GetComponent<GradientBackdrop>();
    bool sky = backdrop && backdrop->Enabled() && !backdrop->keys.empty();
    bool opaqueSky =
        sky && std::all_of(backdrop->keys.begin(), backdrop->keys.end(), [](auto& k) { return k.color.a >= 1; });
    if (!opaqueSky) {
      SDL_Renderer* r = device.Renderer();
      SDL_Color bg = ToSdl(camera.backgroundColor);
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(r, bg.r, bg.g, bg.b, 255);
      SDL_RenderFillRect(r, &area);
    }
    if (sky) device.FillGradient(*backdrop, areaF);
  }
  DrawSprites(scene, view);
  std::vector<PostProcessEffect*> effects;
  for (auto& c : camera.Owner().Components())
    if (auto* e = dynamic_cast<PostProcessEffect*>(c.get()); e && e->Enabled()) effects.push_back(e);
  if (!effects.empty()) PostProcess(view, effects, area, time);
  device.PopClip();
}

void FrameRenderer::Impl::DrawSprites(const Scene& scene, const CameraView& view) {
  std::vector<const SpriteRenderer*> sprites;
  scene.ForEachObject([&](GameObject& object) {
    auto* s = object.GetComponent<SpriteRenderer>();
    if (s && s->IsActiveAndEnabled() && !s->sprite.Empty() && view.Sees(s->layer)) sprites.push_back(s);
  });
  std::stable_sort(sprites.begin(), sprites.end(), [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
  for (const SpriteRenderer* s : sprites) {
    if (s->pixelsPerUnit <= 0) continue;
    // The sprite's own size, not a touch area's.
    float w = s->sprite.Width() / s->pixelsPerUnit, h = s->sprite.Height() / s->pixelsPerUnit;
    Affine m = WorldView::WorldMatrix(s->Owner());
    Vec2 corners[4] = {view.WorldToScreen(m.Apply({-w / 2, -h / 2})), view.WorldToScreen(m.Apply({w / 2, -h / 2})),
                       view.WorldToScreen(m.Apply({w / 2, h / 2})), view.WorldToScreen(m.Apply({-w / 2, h / 2}))};
    SDL_Texture* texture = device.SpriteTexture(*s->sprite.Data());
    if (!texture) continue;
    if (m.AxisAligned() && m.a > 0 && m.d > 0) {
      device.DrawSprite(*s->sprite.Data(), {0, 0, 1, 1},
                        {corners[3].x, corners[3].y, corners[1].x - corners[3].x, corners[1].y - corners[3].y}, s->color);
    } else {
      device.DrawQuad(texture, {0, 0, 1, 1}, corners, QuadColors{{s->color, s->color, s->color, s->color}});
    }
  }
}

void FrameRenderer::Impl::PostProcess(const CameraView&, const std::vector<PostProcessEffect*>& effects, SDL_Rect area,
                                      double time) {
  SDL_Renderer* r = device.Renderer();
  RenderTarget target(area.w, area.h);
  // RGBA8888 reads each pixel as one 0xRRGGBBAA word, the target's layout.
  if (SDL_RenderReadPixels(r, &area, SDL_PIXELFORMAT_RGBA8888, target.Pixels().data(), area.w * 4) < 0) {
    static bool warned = false;
    if (!warned) {
      warned = true;
      LogException("post-processing", std::make_exception_ptr(SdlError("SDL_RenderReadPixels")));
    }
    return;
  }
  for (PostProcessEffect* effect : effects)
    Guarded(std::string(effect->TypeName()) + ".Apply", [&] { effect->Apply(target, time); });
  // An effect that resized the pixel buffer left nothing safe to draw back.
  if (target.Pixels().size() != static_cast<std::size_t>(area.w) * area.h) return;
  if (!postTexture || postWidth != area.w || postHeight != area.h) {
    postTexture.reset(SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STREAMING, area.w, area.h));
    postWidth = area.w;
    postHeight = area.h;
    if (!postTexture) return;
    SDL_SetTextureBlendMode(postTexture.get(), SDL_BLENDMODE_NONE);
  }
  SDL_UpdateTexture(postTexture.get(), nullptr, target.Pixels().data(), area.w * 4);
  SDL_SetTextureColorMod(postTexture.get(), 255, 255, 255);
  SDL_SetTextureAlphaMod(postTexture.get(), 255);
  SDL_RenderCopy(r, postTexture.get(), nullptr, &area);
}

}  // namespace engine
