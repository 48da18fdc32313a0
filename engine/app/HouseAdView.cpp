#include "engine/app/HouseAdView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/LabelDraw.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteData.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

constexpr Color kVermilion = Color::Hex(0xE8503A);
constexpr Color kVermilionDark = Color::Hex(0xC43D2A);
constexpr Color kGold = Color::Hex(0xF5B83D);
constexpr Color kCream = Color::Hex(0xFFF8EC);
constexpr Color kNight = Color::Hex(0x17202E);
constexpr double kSlideSeconds = 1.6;

// Label cache keys: one per place a text is drawn.
const char kBannerTitle = 0, kBannerLine = 0, kBannerBadge = 0, kVideoTitle = 0, kVideoLine = 0, kVideoCount = 0,
           kVideoClose = 0, kVideoBadge = 0, kVideoAction = 0;

// Draws the text, or makes its label for the frame that draws it.
void DrawText(RenderDevice& device, const char* owner, const std::string& text, Rect box, int px, Color color, bool bold,
          TextAnchor alignment = TextAnchor::MiddleLeft, AdvertPass pass = AdvertPass::Draw) {
  LabelParams params;
  params.text = text;
  params.color = color;
  params.bold = bold;
  params.fontPx = std::max(8, px);
  params.minFontPx = std::max(8, px / 2);
  params.bestFit = true;
  params.alignment = alignment;
  if (pass == AdvertPass::Ahead) {
    PrepareLabelAhead(device, params, static_cast<int>(box.w), static_cast<int>(box.h));
    return;
  }
  if (pass == AdvertPass::Now) {
    // Made without an owner, it waits under its key for the owner that draws it.
    PrepareLabel(device, nullptr, params, static_cast<int>(box.w), static_cast<int>(box.h));
    return;
  }
  const CachedLabel* label =
      PrepareLabel(device, owner, params, static_cast<int>(box.w), static_cast<int>(box.h));
  if (label) DrawLabelInBox(device, *label, box, alignment, color.a);
}

// The part of the sprite that fills `box` keeping its shape (cropped to fill).
Rect CropToFill(const SpriteData& sprite, Rect box) {
  const float spriteAspect = static_cast<float>(sprite.Width()) / static_cast<float>(std::max(1, sprite.Height()));
  const float boxAspect = box.w / std::max(1.0f, box.h);
  Rect uv{0, 0, 1, 1};
  if (spriteAspect > boxAspect) {
    uv.w = boxAspect / spriteAspect;
    uv.x = (1 - uv.w) / 2;
  } else {
    uv.h = spriteAspect / boxAspect;
    uv.y = (1 - uv.h) / 2;
  }
  return uv;
}

}  // namespace

// At unit 1 on a 400 px wide screen this gives x = 344, y = 12 and a 44 px square. DrawHouseVideo
// paints the control from this same rectangle, so a change here moves the drawing too.
Rect HouseVideoCloseRect(int width, int height) {
  const float unit = HouseAdService::UnitScale(width, height);
  const float size = 44 * unit;
  return {static_cast<float>(width) - size - 12 * unit, 12 * unit, size, size};
}

void HouseAdView::Draw(SDL_Renderer* renderer, const HouseAdService& ads, int width, int height) {
  std::swap(held_, heldBefore_);
  held_.clear();
  const bool strip = ads.BannerHeight(width, height) > 0;
  const bool stripNew = strip && !stripShown_;
  stripShown_ = strip;
  if (strip || ads.VideoShowing()) {
    RenderDevice& device = *RenderDevice::For(renderer);
    device.SetTargetSize(width, height);
    DrawBanner(device, ads, width, height, stripNew);
    DrawVideo(device, ads, width, height);
  }
  heldBefore_.clear();
}

const SpriteData* HouseAdView::Held(const std::string& path) {
  for (const Sprite& sprite : held_)
    if (sprite.Path() == path) return sprite.Data();
  auto kept = std::find_if(heldBefore_.begin(), heldBefore_.end(), [&](const Sprite& s) { return s.Path() == path; });
  held_.push_back(kept != heldBefore_.end() ? std::move(*kept) : Resources::LoadSprite(path));
  return held_.back().Data();
}

void HouseAdView::Picture(RenderDevice& device, const std::string& path, Rect box, float alpha) {
  const SpriteData* sprite = Held(path);
  if (!sprite) {
    device.FillRect(box, {1, 1, 1, 0.15f * alpha});
    return;
  }
  device.DrawSprite(*sprite, CropToFill(*sprite, box), box, {1, 1, 1, alpha});
}

void HouseAdView::DrawBanner(RenderDevice& device, const HouseAdService& ads, int width, int height, bool stripNew) {
  const int strip = ads.BannerHeight(width, height);
  if (strip <= 0) return;
  const float unit = HouseAdService::UnitScale(width, height);
  const float h = static_cast<float>(strip);
  const float y = static_cast<float>(height) - h;
  const float w = std::min(static_cast<float>(width), HouseAdService::kBannerUnitsWide * unit);
  const float x = (static_cast<float>(width) - w) / 2;
  device.FillRect({0, y, static_cast<float>(width), h}, kVermilionDark);
  device.FillRect({x, y, w, h}, kVermilion);
  const HouseAdvert* advert = ads.BannerAdvert();
  if (!advert) return;
  const Rect area{x, y, w, h};
  // While it loads the strip shows the banner's empty backdrop, and its advert is made
  // ready to come in over it; in a turn's last two seconds the next turn's advert is made
  // ready in quiet frames. A scene creates its banner as it starts: the frame the strip
  // first shows in is that scene's first, slow anyway, and the advert's labels are made in
  // it (a long line tries a dozen sizes and more before one fits).
  if (!ads.BannerVisible()) {
    DrawBannerAdvert(device, *advert, area, unit, stripNew ? AdvertPass::Now : AdvertPass::Ahead);
    return;
  }
  DrawBannerAdvert(device, *advert, area, unit, AdvertPass::Draw);
  const double now = std::max(0.0, ads.Now());
  const double turnLeft = HouseAdService::kBannerTurnSeconds - std::fmod(now, HouseAdService::kBannerTurnSeconds);
  if (turnLeft < 2) DrawBannerAdvert(device, *ads.BannerAdvert(1), area, unit, AdvertPass::Ahead);
}

void HouseAdView::DrawBannerAdvert(RenderDevice& device, const HouseAdvert& advert, Rect area, float unit,
                                   AdvertPass pass) {
  const bool draw = pass == AdvertPass::Draw;
  const float pad = 4 * unit;
  const Rect thumb{area.x + pad, area.y + pad, (area.h - 2 * pad) * 4 / 3, area.h - 2 * pad};
  if (const std::string& picture = advert.bannerPicture; !picture.empty()) {
    if (draw) {
      Picture(device, picture, thumb, 1);
    } else if (const SpriteData* sprite = Held(picture)) {
      // A small picture, decoded now if the background has not got to it yet; its upload
      // and scaling wait for quiet frames. The upload lets the decoded pixels go: asked
      // for again they would be decoded again.
      if (!device.HoldsTextureOf(sprite->id)) sprite->Pixels();
      device.PrepareSprite(*sprite, CropToFill(*sprite, thumb), thumb);
    }
  }
  const float textX = thumb.x + thumb.w + 6 * unit;
  const float textW = area.x + area.w - textX - 34 * unit;
  DrawText(device, &kBannerTitle, advert.title, {textX, area.y + 4 * unit, textW, 22 * unit}, static_cast<int>(17 * unit),
           Color::White(), true, TextAnchor::MiddleLeft, pass);
  DrawText(device, &kBannerLine, advert.line, {textX, area.y + 26 * unit, textW, 18 * unit}, static_cast<int>(12 * unit),
           kCream, false, TextAnchor::MiddleLeft, pass);
  const Rect badge{area.x + area.w - 30 * unit, area.y + 4 * unit, 26 * unit, 14 * unit};
  if (draw) device.FillRoundedRect(badge, 4 * unit, kGold);
  DrawText(device, &kBannerBadge, "AD", badge, static_cast<int>(10 * unit), kNight, true, TextAnchor::MiddleCenter, pass);
}

void HouseAdView::DrawVideo(RenderDevice& device, const HouseAdService& ads, int width, int height) {
  if (!ads.VideoShowing()) return;
  const float W = static_cast<float>(width), H = static_cast<float>(height);
  const float unit = HouseAdService::UnitScale(width, height);
  const double elapsed = ads.VideoElapsed();
  const double length = std::max(0.001, ads.VideoSeconds());
  device.FillRect({0, 0, W, H}, kNight);

  // Drifting lights behind the pictures.
  for (int i = 0; i < 14; ++i) {
    const double t = elapsed * (0.25 + 0.03 * i) + i * 1.7;
    const float cx = W * static_cast<float>(0.5 + 0.45 * std::sin(t + i));
    const float cy = H * static_cast<float>(0.5 + 0.45 * std::cos(t * 0.7 + i * 2.1));
    const float r = (30 + 6 * (i % 5)) * unit;
    const Color c = i % 3 == 0 ? kGold : (i % 3 == 1 ? kVermilion : Color::Hex(0x2F7DD1));
    device.DrawSoftDot({cx, cy}, 2 * r, {c.r, c.g, c.b, 0.35f});
  }

  const HouseAdvert* advert = ads.VideoAdvert();
  const float frameW = W * 0.86f;
  const Rect frame{(W - frameW) / 2, H * 0.16f, frameW, frameW * 3 / 4};
  device.FillRoundedRect({frame.x - 8 * unit, frame.y - 8 * unit, frame.w + 16 * unit, frame.h + 16 * unit}, 10 * unit,
                         kCream);
  if (advert && !advert->pictures.empty()) {
    const std::size_t count = advert->pictures.size();
    const auto slide = static_cast<std::size_t>(elapsed / kSlideSeconds);
    const double within = elapsed - static_cast<double>(slide) * kSlideSeconds;
    Picture(device, advert->pictures[slide % count], frame, 1);
    // The next picture fades in over the last quarter of a slide; it is asked for before.
    const std::string& next = advert->pictures[(slide + 1) % count];
    Held(next);
    const double fade = (within - kSlideSeconds * 0.75) / (kSlideSeconds * 0.25);
    if (count > 1 && fade > 0) Picture(device, next, frame, static_cast<float>(fade));
  }
  // Progress of the video under the picture.
  const float barY = frame.y + frame.h + 16 * unit;
  device.FillRoundedRect({frame.x, barY, frame.w, 6 * unit}, 3 * unit, Color{1, 1, 1, 0.25f});
  const float done = static_cast<float>(std::clamp(elapsed / length, 0.0, 1.0));
  if (done > 0) device.FillRoundedRect({frame.x, barY, frame.w * done, 6 * unit}, 3 * unit, kGold);

  if (advert) {
    DrawText(device, &kVideoTitle, advert->title, {frame.x, barY + 20 * unit, frame.w, 44 * unit}, static_cast<int>(30 * unit),
         kGold, true, TextAnchor::MiddleCenter);
    DrawText(device, &kVideoLine, advert->line, {frame.x, barY + 66 * unit, frame.w, 60 * unit}, static_cast<int>(18 * unit),
         Color::White(), false, TextAnchor::UpperCenter);
  }

  // A call to play that breathes.
  const float pulse = 1 + 0.04f * static_cast<float>(std::sin(elapsed * 4));
  const float actionW = 220 * unit, actionH = 56 * unit;
  const Rect action{(W - actionW) / 2, H * 0.8f - actionH / 2, actionW, actionH};
  const Rect actionPill{(W - actionW * pulse) / 2, H * 0.8f - actionH * pulse / 2, actionW * pulse, actionH * pulse};
  device.FillRoundedRect(actionPill, actionPill.h / 2, kVermilion);
  // The text keeps its box, so it is not drawn anew every frame.
  DrawText(device, &kVideoAction, "Play now  ·  马上玩", action, static_cast<int>(22 * unit), Color::White(), true,
           TextAnchor::MiddleCenter);

  // The countdown to the reward, top left; the close control, top right.
  const int left = static_cast<int>(std::ceil(length - elapsed - 1e-6));
  const Rect pill{12 * unit, 12 * unit, 150 * unit, 44 * unit};
  device.FillRoundedRect(pill, 22 * unit, Color{0, 0, 0, 0.45f});
  DrawText(device, &kVideoCount, left > 0 ? "Reward in " + std::to_string(left) + " s" : "Reward earned",
       {pill.x + 14 * unit, pill.y, pill.w - 28 * unit, pill.h}, static_cast<int>(17 * unit), Color::White(), true,
       TextAnchor::MiddleCenter);
  const Rect close = HouseVideoCloseRect(width, height);
  device.FillRoundedRect(close, close.w / 2, Color{1, 1, 1, 0.9f});
  DrawText(device, &kVideoClose, "×", close, static_cast<int>(26 * unit), kNight, true, TextAnchor::MiddleCenter);
  const Rect badge{12 * unit, H - 30 * unit, 120 * unit, 20 * unit};
  DrawText(device, &kVideoBadge, "Sights Quiz · house advert", badge, static_cast<int>(11 * unit), {1, 1, 1, 0.6f}, false);
}

}  // namespace engine
