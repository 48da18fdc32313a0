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
    b.content.y = b.content.y + b.content.h - b.view.h;
    b.content.h = b.view.h;
  }
  if (b.content.w < b.view.w) b.content.w = b.view.w;
  b.valid = true;
  return b;
}

constexpr float kSlack = 0.001f;

// How far the content, moved by `delta`, must move back to sit within the view.
Vec2 Offset(const Bounds& b, Vec2 delta, bool horizontal, bool vertical) {
  Vec2 offset{0, 0};
  if (horizontal) {
    float min = b.content.x + delta.x, max = min + b.content.w;
    float viewMin = b.view.x, viewMax = b.view.x + b.view.w;
    if (min > viewMin + kSlack) offset.x = viewMin - min;
    else if (max < viewMax - kSlack) offset.x = viewMax - max;
  }
  if (vertical) {
    float min = b.content.y + delta.y, max = min + b.content.h;
    float viewMin = b.view.y, viewMax = b.view.y + b.view.h;
    if (max < viewMax - kSlack) offset.y = viewMax - max;
    else if (min > viewMin + kSlack) offset.y = viewMin - min;
  }
  return offset;
}

float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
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
  return inverse ? inverse->ApplyVector(canvasDelta) : canvasDelta;
}

}  // namespace

GameObject& AddScrollContent(GameObject& view, float viewportInset) {
  GameObject& viewport = view.AddChild("Viewport");
  RectTransform& port = viewport.Rect();
  port.anchorMin = {0, 0};
  port.anchorMax = {1, 1};
  port.anchoredPosition = {0, 0};
  port.sizeDelta = {-2 * viewportInset, -2 * viewportInset};
  GameObject& content = viewport.AddChild("Content");
  RectTransform& r = content.Rect();
  r.anchorMin = {0, 1};
  r.anchorMax = {1, 1};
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

float ScrollRect::VerticalNormalizedPosition() const {
  Bounds b = Measure(*this);
  if (!b.valid || b.content.h <= b.view.h + 0.001f) return 1;
  return (b.view.y - b.content.y) / (b.content.h - b.view.h);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
  Bounds b = Measure(*this);
  if (!b.valid || b.content.h <= b.view.h + 0.001f) return;
  value = std::clamp(value, 0.0f, 1.0f);
  float desired = b.view.y - value * (b.content.h - b.view.h);
  Content()->Rect().anchoredPosition.y += desired - b.content.y;
  velocity_.y = 0;
  previousContent_ = Content()->Rect().anchoredPosition;
}

float ScrollRect::HorizontalNormalizedPosition() const {
  Bounds b = Measure(*this);
  if (!b.valid || b.content.w <= b.view.w + 0.001f) return 0;
  return (b.view.x - b.content.x) / (b.content.w - b.view.w);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
  Bounds b = Measure(*this);
  if (!b.valid || b.content.w <= b.view.w + 0.001f) return;
  value = std::clamp(value, 0.0f, 1.0f);
  float desired = b.view.x - value * (b.content.w - b.view.w);
  Content()->Rect().anchoredPosition.x += desired - b.content.x;
  velocity_.x = 0;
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
  Vec2 position = contentStart_ + delta;
  Bounds b = Measure(*this);
  if (b.valid) {
    Vec2 offset = Offset(b, position - current, horizontal, vertical);
    position = position + offset;
    if (movementType == MovementType::Elastic) {
      if (offset.x != 0) position.x -= RubberDelta(offset.x, b.view.w);
      if (offset.y != 0) position.y -= RubberDelta(offset.y, b.view.h);
    }
  }
  current = position;
}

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
    Vec2 before = Offset(b, {0, 0}, horizontal, vertical);
    Vec2 offset = Offset(b, delta, horizontal, vertical);
    // Never past an end; a content already out of bounds (elastic) is not pushed further.
    if (offset.x != 0 && std::fabs(offset.x) > std::fabs(before.x)) delta.x += offset.x - before.x;
    if (offset.y != 0 && std::fabs(offset.y) > std::fabs(before.y)) delta.y += offset.y - before.y;
  }
  position = position + delta;
  velocity_ = {0, 0};
  previousContent_ = position;
}

void ScrollRect::Update() {
  GameObject* content = Content();
  if (!content) return;
  float dt = Time::Delta();
  if (dt <= 0) return;
  Vec2& position = content->Rect().anchoredPosition;
  Bounds b = Measure(*this);
  if (!b.valid) return;
  Vec2 offset = Offset(b, {0, 0}, horizontal, vertical);
  if (!dragging_ && (offset.x != 0 || offset.y != 0 || velocity_.x != 0 || velocity_.y != 0)) {
    Vec2 next = position;
    float* axes[2] = {&next.x, &next.y};
    float* speeds[2] = {&velocity_.x, &velocity_.y};
    float offsets[2] = {offset.x, offset.y};
    bool enabled[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
      float& p = *axes[axis];
      float& v = *speeds[axis];
      if (!enabled[axis]) {
        v = 0;
        continue;
      }
      if (movementType == MovementType::Elastic && offsets[axis] != 0) {
        p = SmoothDamp(p, p + offsets[axis], v, elasticity, dt);
        if (std::fabs(v) < 1) v = 0;
      } else if (inertia) {
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1) v = 0;
        p += v * dt;
      } else {
        v = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      Vec2 back = Offset(b, next - position, horizontal, vertical);
      next = next + back;
      if (back.x != 0) velocity_.x = 0;
      if (back.y != 0) velocity_.y = 0;
    }
    position = next;
  }
  if (dragging_ && inertia) {
    Vec2 fresh = (position - previousContent_) * (1 / dt);
    float k = std::min(1.0f, dt * 10);
    velocity_ = velocity_ + (fresh - velocity_) * k;
  }
  previousContent_ = position;
}

}  // namespace engine
