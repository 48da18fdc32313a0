#pragma once
// A sprite in the world. Its size in world units is its pixel size / pixelsPerUnit, times
// the object's scale (and its ancestors'). Sprites draw in sortingOrder order (lower
// first), hierarchy order within one order. A TouchArea on the object makes it touchable.

#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"

namespace engine {

class SpriteRenderer : public Component {
  ENGINE_COMPONENT(SpriteRenderer)
 public:
  Sprite sprite;
  // The picture this renderer will likely show next, drawn nowhere: once its pixels are
  // decoded, quiet frames make it ready to draw as `sprite` is drawn now, so the frame
  // that changes to it has no picture to upload or scale.
  Sprite upcoming;
  Color color = Color::White();
  int sortingOrder = 0;
  float pixelsPerUnit = 100;
  unsigned layer = 1;  // bit tested against Camera::cullingMask
};

// Touches on world objects, independent of the UI: a UI element over the sprite does not
// block it. Touch-ended goes to the object where the touch began, wherever it is released.
// The area is the sprite's rectangle (or `size` in world units when set).
class TouchArea : public Component {
  ENGINE_COMPONENT(TouchArea)
 public:
  Vec2 size{0, 0};  // world units; 0: the sprite's size
  virtual void OnTouchBegan() {}
  virtual void OnTouchEnded() {}
};

}  // namespace engine
