#pragma once
// How much room a label's text takes, for layouts that grow with their text (a dialog
// panel). Measured as the label is drawn on the current screen: the same font size in
// pixels, the same wrapping, no shrinking to fit.

#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace engine {

// Width and height in canvas units of `label`'s text wrapped at `widthUnits` (when the
// label wraps). {0, 0} for empty text or when no font is available.
Vec2 MeasureText(const Text& label, float widthUnits);

}  // namespace engine
