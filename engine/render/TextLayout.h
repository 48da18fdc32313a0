#pragma once
// Internal: lays out and rasterises label text, in pixels.
//
// Layout breaks lines at "\n" and, with a wrap width, between words or between any two
// CJK characters (closing punctuation stays with the character before it, opening
// punctuation with the one after). A word longer than the line is broken between its
// characters. Spaces where a line wraps are dropped. Mixed sizes on a line share one
// baseline. Lines are aligned inside the block (as wide as the widest line).
//
// Rasterising draws the laid-out text into an RGBA surface: glyph colours baked in, the
// outline under them; or, when glyph quads are asked for, the fill in white (coloured per
// vertex when drawn) with the outline in a surface of its own.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SdlHandles.h"
#include "engine/ui/RichText.h"

namespace engine {

struct LayoutRun {
  int span = 0;  // index into the spans laid out
  std::string text;
  int x = 0;     // from the line's left edge
  int width = 0;
};

struct LayoutLine {
  std::vector<LayoutRun> runs;
  int x = 0;  // left edge inside the block (alignment)
  int top = 0;
  int ascent = 0;
  int height = 0;
  int width = 0;
};

struct TextLayout {
  std::vector<LayoutLine> lines;
  int width = 0;
  int height = 0;
};

// `spans` sizes are pixels. wrapWidth <= 0: no wrapping. align: 0 left, 0.5 centre, 1 right.
TextLayout LayoutText(FontLibrary& fonts, const std::vector<TextSpan>& spans, int wrapWidth, float align);

// Shrinks every span's size by the same factor, one pixel of the base size at a time, until
// the layout fits `maxWidth` x `maxHeight` or the base size reaches minSize. Returns the
// base size used; `spans` are changed to it.
int FitText(FontLibrary& fonts, std::vector<TextSpan>& spans, int baseSize, int minSize, int wrapWidth, int maxWidth,
            int maxHeight, float align, TextLayout& layout);

// FitText a few sizes at a time, for a label made over quiet frames: tries at most `count`
// sizes from `from` (at most baseSize) down. Returns the size FitText chooses, with `spans`
// and `layout` as FitText leaves them, or 0 when it is none of these (go on from
// from - count).
int FitTextFrom(FontLibrary& fonts, std::vector<TextSpan>& spans, int baseSize, int minSize, int from, int count,
                int wrapWidth, int maxWidth, int maxHeight, float align, TextLayout& layout);

// The layout FitText gives where it chooses `size`: every span's size scaled as FitText
// scales it (`spans` are changed to it), laid out without a limit. For a size found before.
TextLayout LayoutTextAt(FontLibrary& fonts, std::vector<TextSpan>& spans, int baseSize, int size, int wrapWidth,
                        float align);

struct LabelGlyph {
  Rect box;     // pixels in the label surface (top-left, y down): the glyph's advance by its ink height
  Color color;  // the span's colour
};

struct LabelImage {
  SurfacePtr fill;     // null for empty text
  SurfacePtr outline;  // only with glyph quads and an outline
  int width = 0;       // pixels, outline padding included
  int height = 0;
  int padding = 0;     // the outline width on each side
  std::vector<LabelGlyph> glyphs;  // only when asked for
};

struct LabelStyle {
  int outline = 0;  // pixels
  Color outlineColor = Color::Black();
  bool wantGlyphs = false;
};

LabelImage RasterizeLabel(FontLibrary& fonts, const std::vector<TextSpan>& spans, const TextLayout& layout,
                          const LabelStyle& style);

// How many labels were rasterised in this process (text caches are judged by it).
std::uint64_t LabelRasterCount();

}  // namespace engine
