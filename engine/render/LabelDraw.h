#pragma once
// Internal: preparing and placing labels, shared by UI texts, the GUI and drop-down lists.
// Sizes are pixels. A label is rasterised only when something in its key changes: text,
// markup, size, bold, base colour, outline, alignment across lines, and the box width
// (when wrapping) or box size (when shrinking to fit).

#include <string>
#include <string_view>

#include "engine/render/RenderDevice.h"
#include "engine/ui/Text.h"

namespace engine {

struct LabelParams {
  std::string_view text;
  bool richText = true;
  Color color = Color::Black();  // alpha is applied when drawing, not baked
  bool bold = false;
  int fontPx = 32;
  // Pixels per unit of a <size=N> tag: the canvas scale for UI labels, 1 for the GUI.
  float sizeTagScale = 1;
  bool wrap = true;
  bool bestFit = false;
  int minFontPx = 10;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  int outlinePx = 0;
  Color outlineColor = Color::Black();
  bool wantGlyphs = false;  // per-glyph quads for vertex colour modifiers
};

// 0, 0.5 or 1 across (left, centre, right) and down (upper, middle, lower).
float AlignX(TextAnchor anchor);
float AlignY(TextAnchor anchor);

// The cached label for a box of boxWidth x boxHeight pixels (null for empty text).
const CachedLabel* PrepareLabel(RenderDevice& device, const void* owner, const LabelParams& params, int boxWidth,
                                int boxHeight);

// Rasterises, in a quiet frame, the label PrepareLabel would make for `params` with no
// owner yet, so that the owner that shows it next finds it made; a few labels a frame.
// A best-fit label first looks for its size, a few sizes a frame.
void PrepareLabelAhead(RenderDevice& device, const LabelParams& params, int boxWidth, int boxHeight);

// Draws an axis-aligned label into a screen box (pixels, y down), snapped to whole pixels.
void DrawLabelInBox(RenderDevice& device, const CachedLabel& label, Rect box, TextAnchor alignment, float alpha);

}  // namespace engine
