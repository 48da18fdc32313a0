#include "engine/render/FrameRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <utility>

#include "engine/core/Context.h"
#include "engine/core/Guard.h"
#include "engine/core/Scene.h"
#include "engine/core/Sort.h"
#include "engine/gui/Gui.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SpriteData.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UiRenderer.h"
#include "engine/render/WorldView.h"
#include "engine/render/postprocess/Pixel.h"
#include "engine/ui/GridLayout.h"

namespace engine {

struct FrameRenderer::Impl {
  explicit Impl(SDL_Renderer* r) : device(r), ui(device) {}
  RenderDevice device;
  UiRenderer ui;
  // Post-processed picture of each camera: its pixels, the texture last drawn and, while
  // every effect is still, the key it was made under, so an unchanged picture is not
  // processed again. A view whose drawing list is unchanged is not even drawn again.
  struct PostEntry {
    RenderTarget target{0, 0};
    TexturePtr texture;  // streaming, the viewport's size
    int width = 0;
    int height = 0;
    std::optional<std::uint64_t> viewKey;  // the drawing list the target's source shows
    std::optional<std::uint64_t> stillKey;
    std::uint64_t lastUsed = 0;  // frame number
    // While the effects change a few boxes alone, the texture shows the picture as drawn
    // (this key) and the boxes are drawn over it from the second texture, so the frame is
    // drawn again only there.
    std::optional<std::uint64_t> textureShows;
    TexturePtr patches;
    std::vector<SDL_Rect> patchRects;
  };
  std::unordered_map<const Camera*, PostEntry> post;
  std::uint64_t frame = 0;
  // Kept from frame to frame, so that a frame allocates nothing for them.
  std::vector<CameraView> views;
  std::vector<const SpriteRenderer*> sprites;
  std::vector<PostProcessEffect*> effects;
  // One sprite of a camera's view, where it lands on the screen.
  struct SpriteDraw {
    const SpriteRenderer* sprite = nullptr;
    Vec2 corners[4];
    bool axisAligned = false;
    Vec2 upcoming[4];  // where the renderer's upcoming sprite would be drawn, when it has one
  };

  std::vector<SpriteDraw> draws;

  void DrawCamera(const Scene& scene, const CameraView& view, double time);
  void CollectSprites(const Scene& scene, const CameraView& view);
  void DrawBackground(const Camera& camera, SDL_Rect area);
  void DrawSprites();
  // Readies the sprites the renderers will show next, where they would be drawn.
  void PrepareUpcoming();
  // `viewKey`: the view's drawing list, when it alone decides the area's pixels.
  void PostProcess(const Camera& camera, SDL_Rect area, double time,
                   std::optional<std::uint64_t> viewKey);
  // Draws the picture as drawn with the boxes the effects changed over it, when they
  // changed boxes alone: false, and nothing drawn, when they did not.
  bool DrawPatches(PostEntry& entry, Rect areaF);
};

namespace {

constexpr std::uint64_t kPostKeepFrames = 300;

// A texture an effect's pixels are written into, drawn over what is under it.
TexturePtr EffectTexture(SDL_Renderer* renderer, int w, int h) {
  TexturePtr texture(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h));
  if (texture) SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE);
  return texture;
}

// The enabled effects with work to do on the camera's picture: its own, then those that
// name it as their target.
void EffectsOf(const Scene& scene, const Camera& camera, std::vector<PostProcessEffect*>& effects) {
  effects.clear();
  auto take = [&](GameObject& object, bool own) {
    for (auto& c : object.Components()) {
      auto* e = dynamic_cast<PostProcessEffect*>(c.get());
      if (!e || !e->Enabled() || !e->Active()) continue;
      const Camera* target = e->TargetCamera();
      if (own ? (target == nullptr || target == &camera) : target == &camera) effects.push_back(e);
    }
  };
  take(camera.Owner(), true);
  scene.ForEachObject([&](GameObject& object) {
    if (&object != &camera.Owner() && object.ActiveInHierarchy()) take(object, false);
  });
}

// Equal pixels, equal key; four lanes keep the multiplies independent.
std::uint64_t PixelsKey(const std::vector<std::uint32_t>& pixels) {
  std::uint64_t h[4] = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull, 0x082EFA98EC4E6C89ull};
  const std::size_t n = pixels.size();
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4)
    for (int k = 0; k < 4; ++k) h[k] = (h[k] ^ pixels[i + static_cast<std::size_t>(k)]) * 0x100000001B3ull;
  for (; i < n; ++i) h[0] = (h[0] ^ pixels[i]) * 0x100000001B3ull;
  std::uint64_t key = n;
  for (std::uint64_t v : h) key = pixel::HashMix(key, v);
  return key;
}

std::uint64_t Bits(float v) { return std::bit_cast<std::uint32_t>(v); }
std::uint64_t HashColor(std::uint64_t h, Color c) {
  return pixel::HashMix(pixel::HashMix(h, Bits(c.r) << 32 | Bits(c.g)), Bits(c.b) << 32 | Bits(c.a));
}

}  // namespace

FrameRenderer::FrameRenderer(SDL_Renderer* renderer) : impl_(std::make_unique<Impl>(renderer)) {}
FrameRenderer::~FrameRenderer() = default;

void FrameRenderer::Render(Scene& scene, int width, int height, double time) {
  Screen::SetSize(width, height);
  RenderDevice& device = impl_->device;
  RenderDevice::Recording recording(device);
  device.SetTargetSize(width, height);
  device.BeginFrame();
  std::vector<CameraView>& views = impl_->views;
  WorldView::Cameras(scene, width, height, views);
  // Every pixel written costs in the software renderer: no black under a camera that
  // paints the whole screen anyway.
  bool painted = std::any_of(views.begin(), views.end(), [&](const CameraView& v) {
    return v.camera->clearColor && v.pixels.x <= 0.5f && v.pixels.y <= 0.5f && v.pixels.x + v.pixels.w >= width - 0.5f &&
           v.pixels.y + v.pixels.h >= height - 0.5f;
  });
  if (!painted) device.FillRect({0, 0, float(width), float(height)}, {0, 0, 0, 1});
  Ui::LayoutAll(scene);
  ++impl_->frame;
  for (const CameraView& view : views) impl_->DrawCamera(scene, view, time);
  // A camera's effects come and go with the pictures: its buffers stay while it draws at
  // all, and go a while after it stops (its scene has gone).
  std::erase_if(impl_->post, [&](const auto& item) { return impl_->frame - item.second.lastUsed > kPostKeepFrames; });
  impl_->ui.Render(scene, width, height);
}

RenderDevice& FrameRenderer::Device() { return impl_->device; }

void FrameRenderer::Impl::DrawCamera(const Scene& scene, const CameraView& view, double time) {
  const Camera& camera = *view.camera;
  if (auto kept = post.find(&camera); kept != post.end()) kept->second.lastUsed = frame;
  SDL_Rect area{static_cast<int>(std::lround(view.pixels.x)), static_cast<int>(std::lround(view.pixels.y)),
                static_cast<int>(std::lround(view.pixels.x + view.pixels.w)) - static_cast<int>(std::lround(view.pixels.x)),
                static_cast<int>(std::lround(view.pixels.y + view.pixels.h)) - static_cast<int>(std::lround(view.pixels.y))};
  if (area.w <= 0 || area.h <= 0) return;
  Rect areaF{float(area.x), float(area.y), float(area.w), float(area.h)};
  device.PushClip(areaF);
  CollectSprites(scene, view);
  EffectsOf(scene, camera, effects);
  if (effects.empty()) {
    DrawBackground(camera, area);
    DrawSprites();
    PrepareUpcoming();
    device.PopClip();
    return;
  }
  // A camera that clears its area decides every pixel of it: the drawing list is the
  // picture's key, and an unchanged list needs no drawing at all.
  std::optional<std::uint64_t> viewKey;
  if (camera.clearColor) {
    std::uint64_t h = pixel::HashMix(static_cast<std::uint64_t>(area.x) << 32 | static_cast<std::uint32_t>(area.y),
                                     static_cast<std::uint64_t>(area.w) << 32 | static_cast<std::uint32_t>(area.h));
    h = HashColor(h, camera.backgroundColor);
    if (const auto* backdrop = camera.Owner().GetComponent<GradientBackdrop>(); backdrop && backdrop->Enabled()) {
      h = pixel::HashMix(h, backdrop->vertical ? 2 : 1);
      for (const auto& k : backdrop->keys) h = pixel::HashMix(HashColor(h, k.color), Bits(k.position));
    }
    for (const SpriteDraw& d : draws) {
      const SpriteData& data = *d.sprite->sprite.Data();
      h = pixel::HashMix(pixel::HashMix(h, data.id), data.version);
      for (Vec2 c : d.corners) h = pixel::HashMix(h, Bits(c.x) << 32 | Bits(c.y));
      h = HashColor(h, d.sprite->color);
    }
    viewKey = h;
  }
  auto found = post.find(&camera);
  bool unchanged = viewKey && found != post.end() && found->second.viewKey == viewKey;
  if (!unchanged) {
    DrawBackground(camera, area);
    DrawSprites();
  }
  PostProcess(camera, area, time, viewKey);
  PrepareUpcoming();
  device.PopClip();
}

void FrameRenderer::Impl::DrawBackground(const Camera& camera, SDL_Rect area) {
  if (!camera.clearColor) return;
  Rect areaF{float(area.x), float(area.y), float(area.w), float(area.h)};
  const auto* backdrop = camera.Owner().GetComponent<GradientBackdrop>();
  bool sky = backdrop && backdrop->Enabled() && !backdrop->keys.empty();
  bool opaqueSky = sky && std::all_of(backdrop->keys.begin(), backdrop->keys.end(), [](auto& k) { return k.color.a >= 1; });
  if (!opaqueSky) {
    Color bg = camera.backgroundColor;
    bg.a = 1;
    device.FillRect(areaF, bg);
  }
  if (sky) device.FillGradient(*backdrop, areaF);
}

void FrameRenderer::Impl::CollectSprites(const Scene& scene, const CameraView& view) {
  sprites.clear();
  draws.clear();
  scene.ForEachObject([&](GameObject& object) {
    auto* s = object.GetComponent<SpriteRenderer>();
    if (s && s->IsActiveAndEnabled() && !s->sprite.Empty() && view.Sees(s->layer)) sprites.push_back(s);
  });
  StableSortInPlace(sprites.begin(), sprites.end(), [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
  for (const SpriteRenderer* s : sprites) {
    if (s->pixelsPerUnit <= 0) continue;
    // The sprite's own size, not a touch area's.
    Affine m = WorldView::WorldMatrix(s->Owner());
    auto place = [&](const Sprite& sprite, Vec2 corners[4]) {
      float w = sprite.Width() / s->pixelsPerUnit, h = sprite.Height() / s->pixelsPerUnit;
      corners[0] = view.WorldToScreen(m.Apply({-w / 2, -h / 2}));
      corners[1] = view.WorldToScreen(m.Apply({w / 2, -h / 2}));
      corners[2] = view.WorldToScreen(m.Apply({w / 2, h / 2}));
      corners[3] = view.WorldToScreen(m.Apply({-w / 2, h / 2}));
    };
    SpriteDraw d;
    d.sprite = s;
    place(s->sprite, d.corners);
    if (!s->upcoming.Empty() && s->upcoming.Data() != s->sprite.Data()) place(s->upcoming, d.upcoming);
    d.axisAligned = m.AxisAligned() && m.a > 0 && m.d > 0;
    draws.push_back(d);
  }
}

void FrameRenderer::Impl::DrawSprites() {
  for (const SpriteDraw& d : draws) {
    const SpriteRenderer* s = d.sprite;
    SDL_Texture* texture = device.SpriteTexture(*s->sprite.Data());
    if (!texture) continue;
    const Vec2* corners = d.corners;
    if (d.axisAligned) {
      device.DrawSprite(*s->sprite.Data(), {0, 0, 1, 1},
                        {corners[3].x, corners[3].y, corners[1].x - corners[3].x, corners[1].y - corners[3].y}, s->color);
    } else {
      device.DrawTurnedSprite(*s->sprite.Data(), {0, 0, 1, 1}, corners, s->color);
    }
  }
}

void FrameRenderer::Impl::PrepareUpcoming() {
  for (const SpriteDraw& d : draws) {
    const SpriteRenderer* s = d.sprite;
    if (!d.axisAligned || s->upcoming.Empty() || s->upcoming.Data() == s->sprite.Data()) continue;
    const Vec2* c = d.upcoming;
    device.PrepareSprite(*s->upcoming.Data(), {0, 0, 1, 1}, {c[3].x, c[3].y, c[1].x - c[3].x, c[1].y - c[3].y});
  }
}

void FrameRenderer::Impl::PostProcess(const Camera& camera, SDL_Rect area, double time, std::optional<std::uint64_t> viewKey) {
  SDL_Renderer* r = device.Renderer();
  PostEntry& entry = post[&camera];
  entry.lastUsed = frame;
  RenderTarget& target = entry.target;
  bool kept = viewKey && entry.viewKey == viewKey && target.Width() == area.w && target.Height() == area.h &&
              target.Source().size() == static_cast<std::size_t>(area.w) * area.h;
  if (!kept) {
    entry.viewKey.reset();
    entry.stillKey.reset();
    target.Resize(area.w, area.h);
    device.Flush(area);
    // ARGB8888 reads each pixel as one 0xAARRGGBB word, the target's layout.
    if (SDL_RenderReadPixels(r, &area, SDL_PIXELFORMAT_ARGB8888, target.Pixels().data(), area.w * 4) < 0) {
      struct ReadBackWarning {
        bool given = false;
      };
      if (bool& given = Context::Current().Get<ReadBackWarning>().given; !given) {
        given = true;
        LogException("post-processing", std::make_exception_ptr(SdlError("SDL_RenderReadPixels")));
      }
      return;
    }
    target.SetSource(viewKey ? *viewKey : PixelsKey(target.Pixels()));
    entry.viewKey = viewKey;
  }
  bool animated = false;
  std::uint64_t key = pixel::HashMix(target.SourceKey(), static_cast<std::uint64_t>(area.w) << 32 | static_cast<std::uint32_t>(area.h));
  for (PostProcessEffect* effect : effects) {
    key = pixel::HashMix(pixel::HashMix(key, reinterpret_cast<std::uintptr_t>(effect)), effect->Revision());
    if (!effect->Animated()) continue;
    // An effect showing one of a few looks is still for as long as the look stays.
    const std::optional<std::uint64_t> look = effect->LookAt(time);
    animated = animated || !look;
    if (look) key = pixel::HashMix(key, *look);
  }
  bool sameSize = entry.texture && entry.width == area.w && entry.height == area.h;
  const Rect areaF{float(area.x), float(area.y), float(area.w), float(area.h)};
  if (!animated && sameSize && entry.stillKey == key) {
    device.DrawTexture(entry.texture.get(), {0, 0, 1, 1}, areaF, Color::White());
    return;
  }
  entry.stillKey.reset();
  if (kept) target.LeaveToSource();
  for (PostProcessEffect* effect : effects)
    Guarded([effect] { return std::string(effect->TypeName()) + ".Apply"; }, [&] { effect->Apply(target, time); });
  const std::vector<std::uint32_t>& pixels = std::as_const(target).Pixels();
  // An effect that resized the pixel buffer left nothing safe to draw back.
  if (pixels.size() != static_cast<std::size_t>(area.w) * area.h) {
    entry.viewKey.reset();
    return;
  }
  if (!sameSize) {
    entry.texture = EffectTexture(r, area.w, area.h);
    entry.patches.reset();
    entry.textureShows.reset();
    entry.width = area.w;
    entry.height = area.h;
    if (!entry.texture) return;
  }
  if (animated && DrawPatches(entry, areaF)) return;
  SDL_UpdateTexture(entry.texture.get(), nullptr, pixels.data(), area.w * 4);
  RenderDevice::MarkChanged(entry.texture.get());
  entry.textureShows.reset();
  device.DrawTexture(entry.texture.get(), {0, 0, 1, 1}, areaF, Color::White());
  if (!animated) entry.stillKey = key;
}

bool FrameRenderer::Impl::DrawPatches(PostEntry& entry, Rect areaF) {
  const RenderTarget& target = entry.target;
  const std::vector<PixelBox>* boxes = target.Differing();
  if (!boxes) return false;
  // Each box is a draw of its own, and the frame is drawn again box by box: many boxes, or
  // boxes over much of the picture, cost more than the picture drawn whole.
  constexpr std::size_t kMostPatches = 12;
  if (boxes->size() > 2 * kMostPatches) return false;
  std::vector<SDL_Rect>& rects = entry.patchRects;
  rects.clear();
  for (const PixelBox& b : *boxes) rects.push_back({b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
  // Overlapping boxes merged: outside the boxes the pixels are the picture's, so a box may
  // grow.
  SettleDamage(rects, {});
  const int width = target.Width(), height = target.Height();
  std::size_t area = 0;
  for (const SDL_Rect& rect : rects) area += static_cast<std::size_t>(rect.w) * rect.h;
  if (rects.size() > kMostPatches || 3 * area > static_cast<std::size_t>(width) * height) return false;
  if (!entry.patches) {
    entry.patches = EffectTexture(device.Renderer(), width, height);
    if (!entry.patches) return false;
  }
  if (entry.textureShows != target.SourceKey()) {
    SDL_UpdateTexture(entry.texture.get(), nullptr, target.Source().data(), width * 4);
    RenderDevice::MarkChanged(entry.texture.get());
    entry.textureShows = target.SourceKey();
  }
  device.DrawTexture(entry.texture.get(), {0, 0, 1, 1}, areaF, Color::White());
  if (rects.empty()) return true;
  const std::uint32_t* pixels = target.Pixels().data();
  for (const SDL_Rect& rect : rects)
    SDL_UpdateTexture(entry.patches.get(), &rect, pixels + static_cast<std::size_t>(rect.y) * width + rect.x, width * 4);
  RenderDevice::MarkChanged(entry.patches.get());
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  for (const SDL_Rect& rect : rects) {
    const Rect box{float(rect.x), float(rect.y), float(rect.w), float(rect.h)};
    device.DrawTexture(entry.patches.get(), {box.x / w, box.y / h, box.w / w, box.h / h},
                       {areaF.x + box.x, areaF.y + box.y, box.w, box.h}, Color::White());
  }
  return true;
}

}  // namespace engine
