#pragma once
// Cameras draw the world sprites (SpriteRenderer) in depth order, each into its viewport
// rectangle (normalised x, y, width, height of the screen; y from the bottom), cleared to
// its background colour or painted with its gradient backdrop. The view is orthographic:
// orthographicSize is half the view height in world units; the camera object's transform
// position is the view centre. After a camera renders, its post-process effects run on
// what it drew (PostProcessEffect components on the camera object, in component order).
// The UI canvas is drawn after all cameras.

#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class RenderTarget;  // the camera's pixels, defined by the renderer

class Camera : public Component {
  ENGINE_COMPONENT(Camera)
 public:
  Rect viewport{0, 0, 1, 1};  // normalised
  Color backgroundColor = Color::Hex(0x1E2A3A);
  float depth = 0;
  float orthographicSize = 5;  // half the view height, world units
  // Only sprites whose object's layer bit is in the mask are drawn.
  unsigned cullingMask = ~0u;
  bool clearColor = true;
};

// A gradient painted behind a camera's view (the sky), top to bottom unless vertical is
// false. Keys are positions 0..1 with colours; position 0 is the bottom of the view.
class GradientBackdrop : public Component {
  ENGINE_COMPONENT(GradientBackdrop)
 public:
  struct Key {
    Color color;
    float position = 0;
  };
  std::vector<Key> keys;
  bool vertical = true;  // false: position 0 is the left edge
  // Colour of the gradient at t (0..1) by linear interpolation between keys; clamps
  // beyond the first and last key.
  Color Evaluate(float t) const;
};

// A full-screen effect applied to a camera's pixels after it drew. Implementations read
// and write the target's RGBA pixels (software) in Apply.
class PostProcessEffect : public Component {
 public:
  virtual void Apply(RenderTarget& target, double time) = 0;
};

}  // namespace engine
