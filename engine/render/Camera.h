#pragma once
// Cameras draw the world sprites (SpriteRenderer) in depth order, each into its viewport
// rectangle (normalised x, y, width, height of the screen; y from the bottom), cleared to
// its background colour or painted with its gradient backdrop. The view is orthographic:
// orthographicSize is half the view height in world units; the camera object's transform
// position is the view centre. After a camera renders, its post-process effects run on
// what it drew (PostProcessEffect components on the camera object, in component order,
// then those elsewhere that name the camera as their target, in hierarchy order).
// The UI canvas is drawn after all cameras.

#include <cstdint>
#include <optional>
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
  // False while applying would change nothing: no pixel work at all this frame.
  virtual bool Active() const { return true; }
  // False when the result depends only on the picture and the settings; while every
  // effect of a camera is still, the renderer applies them once and reuses the result.
  virtual bool Animated() const { return true; }
  // For an animated effect that cycles through a few looks: which one it shows at `time`
  // (equal keys, equal results for the same picture and settings), so a frame that shows
  // the look of the one before is not made again. None: each frame may look different.
  virtual std::optional<std::uint64_t> LookAt(double /*time*/) const { return std::nullopt; }
  // Changes whenever a setting that changes the result changes.
  virtual std::uint64_t Revision() const { return 0; }
  // The camera whose picture this effect changes; null: the camera on the same object.
  virtual const Camera* TargetCamera() const { return nullptr; }
};

}  // namespace engine
