#include "engine/render/LabelDraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/ui/RichText.h"

namespace engine {

float AlignX(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft: case TextAnchor::MiddleLeft: case TextAnchor::LowerLeft: return 0;
    case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter: return 0.5f;
    default: return 1;
  }
}

float AlignY(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft: case TextAnchor::UpperCenter: case TextAnchor::UpperRight: return 0;
    case TextAnchor::MiddleLeft: case TextAnchor::MiddleCenter: case TextAnchor::MiddleRight: return 0.5f;
    default: return 1;
  }
}

namespace {

template <class T>
void Put(std::string& key, const T& value) {
  key.append(reinterpret_cast<const char*>(&value), sizeof(value));
}

void PutColor(std::string& key, Color c, bool withAlpha) {
  SDL_Color s = ToSdl(c);
  Put(key, s.r);
  Put(key, s.g);
  Put(key, s.b);
  if (withAlpha) Put(key, s.a);
}

// The cache key of a label: everything its pixels depend on. Built every frame for every
// label: into the device's buffer, which keeps its capacity.
const std::string& LabelKey(RenderDevice& device, const LabelParams& p, int boxWidth, bool wraps, int boxHeight) {
  std::string& key = device.ScratchKey();
  Put(key, p.fontPx);
  Put(key, p.bold);
  Put(key, p.richText);
  Put(key, wraps ? boxWidth : -1);
  Put(key, p.bestFit ? boxWidth : -1);
  Put(key, p.bestFit ? boxHeight : -1);
  Put(key, p.bestFit ? p.minFontPx : -1);
  Put(key, AlignX(p.alignment));
  Put(key, p.outlinePx);
  if (p.outlinePx > 0) PutColor(key, p.outlineColor, true);
  PutColor(key, p.color, false);
  Put(key, p.wantGlyphs);
  Put(key, static_cast<int>(std::lround(p.sizeTagScale * 1000)));
  key.append(p.text);
  return key;
}

struct LabelInputs {
  RenderDevice& device;
  const LabelParams& p;
  int wrapWidth, boxWidth, boxHeight;

  LabelImage Build() const {
    FontLibrary& fonts = device.Fonts();
    // Span colours keep their own alpha; the label's alpha is applied when drawing.
    Color base{p.color.r, p.color.g, p.color.b, 1};
    std::vector<TextSpan> spans = ParseRichText(p.text, p.richText, base, p.bold, p.fontPx, p.sizeTagScale);
    TextLayout layout;
    if (p.bestFit) {
      FitText(fonts, spans, p.fontPx, p.minFontPx, wrapWidth, boxWidth, boxHeight, AlignX(p.alignment), layout);
    } else {
      layout = LayoutText(fonts, spans, wrapWidth, AlignX(p.alignment));
    }
    LabelStyle style{p.outlinePx, p.outlineColor, p.wantGlyphs};
    return RasterizeLabel(fonts, spans, layout, style);
  }
};

}  // namespace

const CachedLabel* PrepareLabel(RenderDevice& device, const void* owner, const LabelParams& p, int boxWidth, int boxHeight) {
  if (p.text.empty() || p.fontPx <= 0) return nullptr;
  bool wraps = p.wrap && boxWidth > 0;
  const std::string& key = LabelKey(device, p, boxWidth, wraps, boxHeight);
  const LabelInputs in{device, p, wraps ? boxWidth : 0, boxWidth, boxHeight};
  // One pointer captured: small enough for std::function to hold without allocating.
  return device.Label(owner, key, [at = &in]() { return at->Build(); });
}

void PrepareLabelAhead(RenderDevice& device, const LabelParams& p, int boxWidth, int boxHeight) {
  if (p.text.empty() || p.fontPx <= 0) return;
  bool wraps = p.wrap && boxWidth > 0;
  const std::string& key = LabelKey(device, p, boxWidth, wraps, boxHeight);
  const LabelInputs in{device, p, wraps ? boxWidth : 0, boxWidth, boxHeight};
  device.LabelAhead(key, [at = &in]() { return at->Build(); });
}

void DrawLabelInBox(RenderDevice& device, const CachedLabel& label, Rect box, TextAnchor alignment, float alpha) {
  float textW = static_cast<float>(label.width - 2 * label.padding);
  float textH = static_cast<float>(label.height - 2 * label.padding);
  float x = box.x + (box.w - textW) * AlignX(alignment) - label.padding;
  float y = box.y + (box.h - textH) * AlignY(alignment) - label.padding;
  Rect dst{std::round(x), std::round(y), static_cast<float>(label.width), static_cast<float>(label.height)};
  Color tint{1, 1, 1, alpha};
  if (label.outline) device.DrawTexture(label.outline.get(), {0, 0, 1, 1}, dst, tint);
  device.DrawTexture(label.fill.get(), {0, 0, 1, 1}, dst, tint);
}

}  // namespace engine
