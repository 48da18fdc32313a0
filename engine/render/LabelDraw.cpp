#include "engine/render/LabelDraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "engine/core/Context.h"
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

// Appends the raw bytes, so T must be a plain value without padding or pointers.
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

// How far each best-fit label's search for its size has got, by label key: a label made
// ahead tries a few sizes a frame (each new size measures every glyph afresh), and a label
// made again finds its size at once.
struct FitSearch {
  int next = 0;  // the size to try next; 0: the top
  bool found = false;
};

FitSearch& FitSearchFor(const std::string& key) {
  constexpr std::size_t kKept = 512;
  auto& searches = Context::Current().Get<std::unordered_map<std::string, FitSearch>>();
  if (searches.size() >= kKept && !searches.contains(key)) searches.clear();
  return searches[key];
}

// Sizes a label made ahead tries in a frame, each a fifth of a millisecond or so.
constexpr int kFitSizesAhead = 2;

struct LabelInputs {
  RenderDevice& device;
  const LabelParams& p;
  const std::string& key;
  int wrapWidth, boxWidth, boxHeight;

  std::vector<TextSpan> Spans() const {
    // Span colours keep their own alpha; the label's alpha is applied when drawing.
    Color base{p.color.r, p.color.g, p.color.b, 1};
    return ParseRichText(p.text, p.richText, base, p.bold, p.fontPx, p.sizeTagScale);
  }

  // The best-fit search, at most `count` sizes on from where it got to: false while the
  // size is still to be found.
  bool Fit(FitSearch& search, int count, std::vector<TextSpan>& spans, TextLayout& layout) const {
    const int from = search.next > 0 ? search.next : p.fontPx;
    const int size = FitTextFrom(device.Fonts(), spans, p.fontPx, p.minFontPx, from, count, wrapWidth, boxWidth,
                                 boxHeight, AlignX(p.alignment), layout);
    search = size > 0 ? FitSearch{size, true} : FitSearch{from - count, false};
    return size > 0;
  }

  // Tries a few more sizes of a best-fit label; true once its size was known before this
  // frame: a frame that tries sizes makes no label too.
  bool FitAhead() const {
    FitSearch& search = FitSearchFor(key);
    if (search.found) return true;
    std::vector<TextSpan> spans = Spans();
    TextLayout layout;
    Fit(search, kFitSizesAhead, spans, layout);
    return false;
  }

  LabelImage Build() const {
    FontLibrary& fonts = device.Fonts();
    std::vector<TextSpan> spans = Spans();
    TextLayout layout;
    if (p.bestFit) {
      FitSearch& search = FitSearchFor(key);
      if (search.found) {
        layout = LayoutTextAt(fonts, spans, p.fontPx, search.next, wrapWidth, AlignX(p.alignment));
      } else {
        Fit(search, std::numeric_limits<int>::max(), spans, layout);
      }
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
  const LabelInputs in{device, p, key, wraps ? boxWidth : 0, boxWidth, boxHeight};
  // One pointer captured: small enough for std::function to hold without allocating.
  return device.Label(owner, key, [at = &in]() { return at->Build(); });
}

void PrepareLabelAhead(RenderDevice& device, const LabelParams& p, int boxWidth, int boxHeight) {
  if (p.text.empty() || p.fontPx <= 0) return;
  bool wraps = p.wrap && boxWidth > 0;
  const std::string& key = LabelKey(device, p, boxWidth, wraps, boxHeight);
  const LabelInputs in{device, p, key, wraps ? boxWidth : 0, boxWidth, boxHeight};
  // A long search for the size is spread over frames; the label is made once it is known.
  if (p.bestFit && !in.FitAhead()) return;
  device.LabelAhead(key, [at = &in]() { return at->Build(); });
}

void DrawLabelInBox(RenderDevice& device, const CachedLabel& label, Rect box, TextAnchor alignment, float alpha) {
  // Padding is left out so that the text itself is aligned. With box.x 100, box.w 200, width 64
  // and padding 2, centred text is 60 wide and starts at 170, so the picture goes to 168.
  float textW = static_cast<float>(label.width - 2 * label.padding);
  float textH = static_cast<float>(label.height - 2 * label.padding);
  float x = box.x + (box.w - textW) * AlignX(alignment) - label.padding;
  float y = box.y + (box.h - textH) * AlignY(alignment) - label.padding;
  Rect dst{std::round(x), std::round(y), static_cast<float>(label.width), static_cast<float>(label.height)};
  Color tint{1, 1, 1, alpha};
  // Outline first, so that the fill lies over it.
  if (label.outline) device.DrawTexture(label.outline.get(), {0, 0, 1, 1}, dst, tint);
  device.DrawTexture(label.fill.get(), {0, 0, 1, 1}, dst, tint);
}

}  // namespace engine
