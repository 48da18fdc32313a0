/*
 * Runs the real text layout in whole pixels at the current screen's scale and divides the block's
 * size back into canvas units. Nothing is rasterised, so measuring leaves the label raster count
 * alone.
 */
#include "engine/render/TextMeasure.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/Gui.h"
#include "engine/render/LabelDraw.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

Vec2 MeasureText(const Text& label, float widthUnits) {
  if (label.text.empty() || label.fontSize <= 0) return {0, 0};
  const int screenHeight = Screen::Height();
  const float s = screenHeight > 0 ? static_cast<float>(screenHeight) / UiGeometry::CanvasSize().y : 1.0f;
  std::shared_ptr<FontLibrary> fonts = SharedFonts();
  if (!fonts->Available()) return {0, 0};
  const int fontPx = std::max(1, static_cast<int>(std::lround(label.fontSize * s)));
  std::vector<TextSpan> spans = ParseRichText(label.text, label.richText, label.color, label.bold, fontPx, s);
  // The 0.01 absorbs float error before the floor: a product of 329.9999 still gives 330 pixels.
  const int wrapPx = label.wrap ? static_cast<int>(std::floor(widthUnits * s + 0.01f)) : 0;
  TextLayout layout = LayoutText(*fonts, spans, wrapPx, AlignX(label.alignment));
  return {static_cast<float>(layout.width) / s, static_cast<float>(layout.height) / s};
}

}  // namespace engine
