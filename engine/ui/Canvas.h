#pragma once
// The UI canvas. The object carrying Canvas is the root of a scene's UI: it covers the
// screen and holds at least the 1080 x 1920 reference layout, scaled by the smaller of
// width / 1080 and height / 1920. A taller screen gives it more height (1080 x 2340 on a
// 1080 x 2340 screen), a wider one more width (1440 x 1920). Descendants are laid out by
// their RectTransform.
// Draw order is hierarchy order (later siblings on top).

#include "engine/core/GameObject.h"

namespace engine {

class Canvas : public Component {
  ENGINE_COMPONENT(Canvas)
 public:
  static constexpr float kReferenceHeight = 1920;
  static constexpr float kReferenceWidth = 1080;
  // Canvas units per screen pixel is Height() / screen height (and Width() / width).
  float Width() const;
  float Height() const;
};

namespace Ui {
// The object's rectangle in canvas units (x, y bottom-left, y up) of its canvas.
Rect CanvasRect(const GameObject& object);
// The object's rectangle in screen pixels (x, y top-left, y down); rotation and scale of
// the object and its ancestors applied to the size around the pivot.
Rect ScreenRect(const GameObject& object);
// Canvas width and height for the current screen (1080 x 1920 on a 9:16 screen).
float CanvasWidth();
float CanvasHeight();
}  // namespace Ui

}  // namespace engine
