/*
 * Moves a content object inside its viewport by changing its anchoredPosition, in answer to drags,
 * wheel steps, inertia and direct setting. Measure puts both rectangles into the viewport's frame
 * and Offset tells how far a planned move would leave the ends; Drag, Scroll and Update correct
 * their moves with it. velocity_ links the frames: Update derives it from the content's movement
 * during a drag and uses it up after EndDrag. previousContent_ must follow every jump made
 * elsewhere, or Update would take the jump for speed.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

namespace {

struct Bounds {
  Rect view;     // the viewport's rectangle in its own frame
  Rect content;  // the content's rectangle in the viewport's frame, at least as large as the view
  bool valid = false;
};

// Stays invalid when the viewport or content is missing. The content is placed under a node
// without the viewport's own transform, so the viewport's position and scale on the canvas drop
// out.
Bounds Measure(const ScrollRect& scroll) {
  Bounds b;
  GameObject* viewport = scroll.Viewport();
  GameObject* content = scroll.Content();
  if (!viewport || !content) return b;
  UiNode vp = UiGeometry::NodeOf(*viewport, UiGeometry::CanvasSize());
  b.view = vp.local;
  b.content = UiGeometry::Bounds(UiGeometry::ChildNode(UiNode{{}, vp.local}, *content));
  // A content smaller than the view behaves as if it filled the view from its top-left.
  if (b.content.h < b.view.h) {
    // y points up here, so keeping the top edge means lowering the start: a view of 0..100 with
    // content at 60..100 gives y = 0 and h = 100.
    b.content.y = b.content.y + b.content.h - b.view.h;
    b.content.h = b.view.h;
  }
  if (b.content.w < b.view.w) b.content.w = b.view.w;
  b.valid = true;
  return b;
}

// Tolerance in viewport units, so that rounding errors count neither as being out of bounds nor as
// room to scroll.
constexpr float kSlack = 0.001f;

// One scroll direction: which coordinates of points and rectangles it reads, and the
// normalised position of a content that fits the view (top for vertical, left for
// horizontal). Scrolling is written once for both.
struct Axis {
  float Vec2::*coord;
  float Rect::*start;
  float Rect::*size;
  float whenFits;
};
constexpr Axis kHorizontal{&Vec2::x, &Rect::x, &Rect::w, 0};
constexpr Axis kVertical{&Vec2::y, &Rect::y, &Rect::h, 1};
constexpr Axis kAxes[] = {kHorizontal, kVertical};

bool Scrolls(const ScrollRect& scroll, const Axis& axis) { return axis.coord == kHorizontal.coord ? scroll.horizontal : scroll.vertical; }

// How far the content, moved by `delta` along the axis, must move back to sit within the view.
float AxisOffset(const Bounds& b, float delta, const Axis& a) {
  // With a view of 0..100 and content of 0..300, a delta of 20 leaves a gap at the start and
  // returns -20; a delta of -250 puts the end at 50 and returns 50.
  float min = b.content.*a.start + delta, max = min + b.content.*a.size;
  float viewMin = b.view.*a.start, viewMax = viewMin + b.view.*a.size;
  if (min > viewMin + kSlack) return viewMin - min;
  if (max < viewMax - kSlack) return viewMax - max;
  return 0;
}

// A direction that is switched off keeps an offset of 0, so nothing pulls the content back along
// it.
Vec2 Offset(const Bounds& b, Vec2 delta, const ScrollRect& scroll) {
  Vec2 offset{0, 0};
  for (const Axis& a : kAxes)
    if (Scrolls(scroll, a)) offset.*a.coord = AxisOffset(b, delta.*a.coord, a);
  return offset;
}

// Turns the distance pulled past an end into the smaller distance shown, which approaches viewSize
// but never reaches it. In a view of 400, a pull of 100 shows about 48.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring: it approaches the target without swinging, and `velocity` carries
// its speed from one frame to the next. `decay` approximates exp(-x).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // A step that would pass the target ends exactly on it, with no speed left.
  if ((target - current > 0) == (output > target)) {
    output = target;
    velocity = 0;
  }
  return output;
}

// The viewport frame's units per canvas unit (the viewport or its ancestors may be scaled).
Vec2 ToViewportFrame(const ScrollRect& scroll, Vec2 canvasDelta) {
  GameObject* viewport = scroll.Viewport();
  if (!viewport) return canvasDelta;
  std::optional<Affine> inverse = UiGeometry::NodeOf(*viewport, UiGeometry::CanvasSize()).toCanvas.Inverse();
  // With a viewport scaled by 2, a pointer movement of 10 canvas units is 5 units here. A viewport
  // scaled to zero has no inverse, and the movement is used unchanged.
  return inverse ? inverse->ApplyVector(canvasDelta) : canvasDelta;
}

}  // namespace

GameObject& AddScrollContent(GameObject& view, float viewportInset) {
  // The names matter: Viewport(), Content() and ClipsAsViewport() find these objects by name.
  GameObject& viewport = view.AddChild("Viewport");
  RectTransform& port = viewport.Rect();
  port.anchorMin = {0, 0};
  port.anchorMax = {1, 1};
  port.anchoredPosition = {0, 0};
  // The anchors stretch with the view, so this is relative to its size: an inset of 8 makes it 16
  // smaller each way.
  port.sizeDelta = {-2 * viewportInset, -2 * viewportInset};
  GameObject& content = viewport.AddChild("Content");
  RectTransform& r = content.Rect();
  r.anchorMin = {0, 1};
  r.anchorMax = {1, 1};
  // With the pivot on the top edge, a growing height extends downwards.
  r.pivot = {0.5f, 1};
  r.sizeDelta = {0, 0};
  return content;
}

bool ClipsAsViewport(const GameObject& object) {
  const GameObject* parent = object.Parent();
  if (!parent || object.Name() != "Viewport") return false;
  auto* scroll = parent->GetComponent<ScrollRect>();
  return scroll && scroll->Enabled();
}

GameObject* ScrollRect::Viewport() const { return Owner().FindChild("Viewport"); }
GameObject* ScrollRect::Content() const { return Owner().FindChild("Viewport/Content"); }

namespace {

float NormalizedPosition(const ScrollRect& scroll, const Axis& a) {
  Bounds b = Measure(scroll);
  const float room = b.content.*a.size - b.view.*a.size;
  if (!b.valid || room <= kSlack) return a.whenFits;
  // A view starting at 0 with size 100 and a content starting at -50 with size 300 have a room of
  // 200 and give 0.25. The result is not clamped, so content pulled past an end reads below 0 or
  // above 1.
  return (b.view.*a.start - b.content.*a.start) / room;
}

// Moves the content to `value` along the axis; false when there is nowhere to move.
bool MoveToNormalized(const ScrollRect& scroll, const Axis& a, float value) {
  Bounds b = Measure(scroll);
  const float room = b.content.*a.size - b.view.*a.size;
  if (!b.valid || room <= kSlack) return false;
  float desired = b.view.*a.start - std::clamp(value, 0.0f, 1.0f) * room;
  // Shifts by the difference, because anchoredPosition and the rectangle's start have different
  // origins.
  scroll.Content()->Rect().anchoredPosition.*a.coord += desired - b.content.*a.start;
  return true;
}

}  // namespace

float ScrollRect::VerticalNormalizedPosition() const { return NormalizedPosition(*this, kVertical); }
float ScrollRect::HorizontalNormalizedPosition() const { return NormalizedPosition(*this, kHorizontal); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(kVertical.coord, value); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(kHorizontal.coord, value); }

void ScrollRect::SetNormalizedPosition(float Vec2::*coord, float value) {
  const Axis& axis = coord == kHorizontal.coord ? kHorizontal : kVertical;
  // When the content fits the view, the velocity is left alone too.
  if (!MoveToNormalized(*this, axis, value)) return;
  // Stops inertia along this axis, which would otherwise carry the content away from the position
  // just set.
  velocity_.*coord = 0;
  previousContent_ = Content()->Rect().anchoredPosition;
}

void ScrollRect::BeginDrag(Vec2 canvasPoint) {
  GameObject* content = Content();
  if (!content) return;
  dragging_ = true;
  pointerStart_ = canvasPoint;
  lastPoint_ = canvasPoint;
  contentStart_ = content->Rect().anchoredPosition;
  previousContent_ = contentStart_;
  velocity_ = {0, 0};
}

void ScrollRect::Drag(Vec2 canvasPoint) {
  GameObject* content = Content();
  if (!dragging_ || !content) return;
  lastPoint_ = canvasPoint;
  Vec2 delta = ToViewportFrame(*this, canvasPoint - pointerStart_);
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  Vec2& current = content->Rect().anchoredPosition;
  // Computed from where the drag began, not added up move by move, so bringing the pointer back
  // brings the content back too.
  Vec2 position = contentStart_ + delta;
  Bounds b = Measure(*this);
  if (b.valid) {
    // The bounds were measured at the current position, so the offset is asked for the step from
    // there.
    Vec2 offset = Offset(b, position - current, *this);
    position = position + offset;
    if (movementType == MovementType::Elastic)
      for (const Axis& a : kAxes)
        if (offset.*a.coord != 0) position.*a.coord -= RubberDelta(offset.*a.coord, b.view.*a.size);
  }
  current = position;
}

// The velocity is kept, for Update to carry on with.
void ScrollRect::EndDrag() { dragging_ = false; }

void ScrollRect::Scroll(float wheelSteps) {
  GameObject* content = Content();
  if (!content || wheelSteps == 0) return;
  Vec2 delta{0, 0};
  // Away from the user shows what lies above (vertical) or to the left (horizontal only).
  if (vertical) delta.y = -wheelSteps * scrollSensitivity;
  else if (horizontal) delta.x = wheelSteps * scrollSensitivity;
  Vec2& position = content->Rect().anchoredPosition;
  Bounds b = Measure(*this);
  if (b.valid) {
    Vec2 before = Offset(b, {0, 0}, *this);
    Vec2 offset = Offset(b, delta, *this);
    // Never past an end; a content already out of bounds (elastic) is not pushed further.
    for (const Axis& a : kAxes)
      if (offset.*a.coord != 0 && std::fabs(offset.*a.coord) > std::fabs(before.*a.coord))
        delta.*a.coord += offset.*a.coord - before.*a.coord;
  }
  position = position + delta;
  velocity_ = {0, 0};
  previousContent_ = position;
}

void ScrollRect::Update() {
  GameObject* content = Content();
  if (!content) return;
  float dt = Time::Delta();
  // No time has passed, so nothing moves; the division by dt below also needs this.
  if (dt <= 0) return;
  Vec2& position = content->Rect().anchoredPosition;
  Bounds b = Measure(*this);
  if (!b.valid) return;
  Vec2 offset = Offset(b, {0, 0}, *this);
  if (!dragging_ && (offset.x != 0 || offset.y != 0 || velocity_.x != 0 || velocity_.y != 0)) {
    Vec2 next = position;
    for (const Axis& a : kAxes) {
      float& p = next.*a.coord;
      float& v = velocity_.*a.coord;
      if (!Scrolls(*this, a)) {
        v = 0;
        continue;
      }
      if (movementType == MovementType::Elastic && offset.*a.coord != 0) {
        // The target is the nearest in-bounds position, worked out anew each frame.
        p = SmoothDamp(p, p + offset.*a.coord, v, elasticity, dt);
        if (std::fabs(v) < 1) v = 0;
      } else if (inertia) {
        // Scaled by elapsed time, so the slowdown does not depend on the frame rate: at 0.135,
        // half a second turns 1000 into about 367.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1) v = 0;
        p += v * dt;
      } else {
        v = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      // Checks the whole step at once and stops the motion on an axis that reached its end.
      Vec2 back = Offset(b, next - position, *this);
      next = next + back;
      for (const Axis& a : kAxes)
        if (back.*a.coord != 0) velocity_.*a.coord = 0;
    }
    position = next;
  }
  if (dragging_ && inertia) {
    Vec2 fresh = (position - previousContent_) * (1 / dt);
    // Blends in the newest speed gradually: at dt = 0.02 a fifth of the difference, from 0.1 on
    // all of it. Holding still before letting go therefore fades the speed out.
    float k = std::min(1.0f, dt * 10);
    velocity_ = velocity_ + (fresh - velocity_) * k;
  }
  previousContent_ = position;
}

}  // namespace engine
