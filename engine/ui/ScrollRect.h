#pragma once
// A scroll view. Structure (by name): the ScrollRect's object, its child "Viewport"
// (clips what it shows to its rectangle), and "Viewport/Content" (moved by scrolling).
// Scrolls by dragging (with inertia after release), and by the mouse wheel over it.
// Normalised position: 0 is the bottom (vertical) or left (horizontal) end, 1 the top or
// right end; a content no larger than the viewport is at 1 (vertical) / 0 (horizontal).
// A drag that moves more than a few units is no click on the buttons inside.

#include "engine/core/GameObject.h"

namespace engine {

class ScrollRect : public Component {
  ENGINE_COMPONENT(ScrollRect)
 public:
  // Elastic: the content may be dragged past its ends and springs back; Clamped: it stops
  // at the ends. The wheel never scrolls past the ends.
  enum class MovementType { Elastic, Clamped };
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds the spring takes to bring the content back
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the velocity left after one second
  float scrollSensitivity = 60;      // canvas units per wheel step

  float VerticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value);
  float HorizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value);
  GameObject* Viewport() const;
  GameObject* Content() const;
  Vec2 Velocity() const { return velocity_; }

  // Engine input.
  void BeginDrag(Vec2 canvasPoint);
  void Drag(Vec2 canvasPoint);
  void EndDrag();
  void Scroll(float wheelSteps);
  bool Dragging() const { return dragging_; }
  void Update() override;

 private:
  void SetNormalizedPosition(float Vec2::*coord, float value);

  bool dragging_ = false;
  Vec2 lastPoint_{};
  Vec2 velocity_{};
  Vec2 pointerStart_{};   // canvas units, where the drag began
  Vec2 contentStart_{};   // the content's anchored position then
  Vec2 previousContent_{};
};

// True for the "Viewport" of an enabled ScrollRect: it clips itself and everything inside
// it, for drawing and for taps alike.
bool ClipsAsViewport(const GameObject& object);

// Gives `view` the structure a ScrollRect works on: a "Viewport" over the whole view
// (less `viewportInset` on every side) and in it a "Content" as wide as the viewport,
// hanging from its top edge, no height yet (a GridLayout fits it). Returns the content.
GameObject& AddScrollContent(GameObject& view, float viewportInset = 0);

}  // namespace engine
