#pragma once
// The UI canvas. The object carrying Canvas is the root of a scene's UI: its rectangle is
// always 1920 canvas units high and as wide as the screen's aspect gives (1080 on a 9:16
// screen), scaled to the screen. Descendants are laid out by their RectTransform.
// Draw order is hierarchy order (later siblings on top).

#include "engine/core/GameObject.h"

namespace engine {

class Canvas : public Component {
  ENGINE_COMPONENT(Canvas)
 public:
  static constexpr float kReferenceHeight = 1920;
  static constexpr float kReferenceWidth = 1080;
  // Canvas units per screen pixel is ReferenceHeight / screen height.
  float Width() const;
  float Height() const { return kReferenceHeight; }
};

namespace Ui {
// The object's rectangle in canvas units (x, y bottom-left, y up) of its canvas.
Rect CanvasRect(const GameObject& object);
// The object's rectangle in screen pixels (x, y top-left, y down); rotation and scale of
// the object and its ancestors applied to the size around the pivot.
Rect ScreenRect(const GameObject& object);
// Canvas width of the current scene (1080 on a 9:16 screen).
float CanvasWidth();
}  // namespace Ui

}  // namespace engine
