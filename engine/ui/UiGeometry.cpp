/*
 * Turns anchors, pivots, rotation and scale into nodes, each a rectangle plus a map straight to
 * canvas units. A child's node is built from its parent's, so NodeOf climbs to the canvas and
 * composes on the way back down. Corners, Bounds and Contains read a finished node, and the last
 * functions convert between canvas units and screen pixels. Nothing is cached here, so a node held
 * by a caller goes stale when an ancestor moves or the canvas size changes.
 */
#include "engine/ui/UiGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

std::optional<Affine> Affine::Inverse() const {
  float det = a * d - b * c;
  if (det == 0) return std::nullopt;
  float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  // The new offset is the old one sent through the inverted linear part and negated: with scale 2
  // and tx 10, ia is 0.5 and the offset -5, so 10 maps back to 0.
  return Affine{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine Affine::Rotate(float degrees) {
  // Only an exact 0 skips the trigonometry; 360 degrees leaves rounding residue in b and c, so
  // AxisAligned is then false.
  if (degrees == 0) return {};
  float r = degrees * 3.14159265358979f / 180.0f;
  float cs = std::cos(r), sn = std::sin(r);
  return {cs, sn, -sn, cs, 0, 0};
}

namespace UiGeometry {

Vec2 CanvasSize(int screenWidth, int screenHeight) {
  if (screenWidth <= 0 || screenHeight <= 0) return {Canvas::kReferenceWidth, Canvas::kReferenceHeight};
  const auto w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
  // The smaller factor, so the reference layout fits both ways; the longer side gets more
  // canvas units, never fewer.
  const float pixelsPerUnit = std::min(w / Canvas::kReferenceWidth, h / Canvas::kReferenceHeight);
  // A 1080 x 2400 screen gives min(1, 1.25) = 1, hence a 1080 x 2400 canvas.
  return {w / pixelsPerUnit, h / pixelsPerUnit};
}

Vec2 CanvasSize() { return CanvasSize(Screen::Width(), Screen::Height()); }

const GameObject* CanvasOf(const GameObject& object) {
  for (const GameObject* p = &object; p; p = p->Parent())
    if (p->GetComponent<Canvas>()) return p;
  return nullptr;
}

UiNode CanvasNode(const GameObject& canvasObject, Vec2 canvasSize) {
  Vec2 pivot = canvasObject.Rect().pivot;
  // The shift by origin cancels the rectangle's negative start, so the canvas spans 0 to its size
  // whatever its pivot.
  Vec2 origin{pivot.x * canvasSize.x, pivot.y * canvasSize.y};
  return {Affine::Translate(origin), {-origin.x, -origin.y, canvasSize.x, canvasSize.y}};
}

namespace {
struct Placement {
  Vec2 size;
  Vec2 pivotPosition;
};
Placement Place(const Rect& p, const RectTransform& rt) {
  float ax0 = p.x + rt.anchorMin.x * p.w, ax1 = p.x + rt.anchorMax.x * p.w;
  float ay0 = p.y + rt.anchorMin.y * p.h, ay1 = p.y + rt.anchorMax.y * p.h;
  // sizeDelta adds to the anchor span: equal anchors make it the whole size, while anchors 0 and 1
  // in a 1080 wide parent with -40 give 1040.
  Vec2 size{ax1 - ax0 + rt.sizeDelta.x, ay1 - ay0 + rt.sizeDelta.y};
  Vec2 pivotPosition{ax0 + rt.pivot.x * (ax1 - ax0) + rt.anchoredPosition.x,
                     ay0 + rt.pivot.y * (ay1 - ay0) + rt.anchoredPosition.y};
  return {size, pivotPosition};
}
}  // namespace

Vec2 LocalSize(const UiNode& parent, const GameObject& child) { return Place(parent.local, child.Rect()).size; }

UiNode ChildNode(const UiNode& parent, const GameObject& child, float extraScale) {
  const RectTransform& rt = child.Rect();
  Placement place = Place(parent.local, rt);
  const Transform& t = child.GetTransform();
  // Read right to left: scale and rotate about the pivot, then move it into place. Another order
  // would shift the pivot.
  Affine local = Affine::Translate(place.pivotPosition) * Affine::Rotate(t.localRotation) *
                 Affine::Scale({t.localScale.x * extraScale, t.localScale.y * extraScale});
  return {parent.toCanvas * local,
          {-rt.pivot.x * place.size.x, -rt.pivot.y * place.size.y, place.size.x, place.size.y}};
}

UiNode NodeOf(const GameObject& object, Vec2 canvasSize) {
  // The nearest canvas ends the climb, so nothing above it affects the result.
  if (object.GetComponent<Canvas>()) return CanvasNode(object, canvasSize);
  const GameObject* parent = object.Parent();
  // A root without a canvas is laid out in a whole-canvas parent, bottom-left at origin.
  UiNode parentNode = parent ? NodeOf(*parent, canvasSize) : UiNode{{}, {0, 0, canvasSize.x, canvasSize.y}};
  return ChildNode(parentNode, object);
}

void Corners(const UiNode& node, Vec2 out[4]) {
  const Rect& r = node.local;
  out[0] = node.toCanvas.Apply({r.x, r.y});
  out[1] = node.toCanvas.Apply({r.x + r.w, r.y});
  out[2] = node.toCanvas.Apply({r.x + r.w, r.y + r.h});
  out[3] = node.toCanvas.Apply({r.x, r.y + r.h});
}

Rect Bounds(const UiNode& node) {
  Vec2 c[4];
  Corners(node, c);
  return ExtentOf(c).AsRect();
}

bool Contains(const UiNode& node, Vec2 canvasPoint) {
  std::optional<Affine> inverse = node.toCanvas.Inverse();
  if (!inverse) return false;
  Vec2 p = inverse->Apply(canvasPoint);
  const Rect& r = node.local;
  // Right and top edges are excluded, so a point on an edge shared by two abutting rectangles hits
  // one.
  return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h;
}

Vec2 ScreenToCanvas(Vec2 screen, int screenWidth, int screenHeight) {
  // One factor serves both axes because CanvasSize divides width and height by the same number.
  float unitsPerPixel = CanvasSize(screenWidth, screenHeight).y / static_cast<float>(std::max(1, screenHeight));
  return {screen.x * unitsPerPixel, (static_cast<float>(screenHeight) - screen.y) * unitsPerPixel};
}

Vec2 CanvasToScreen(Vec2 canvas, int screenWidth, int screenHeight) {
  float pixelsPerUnit = static_cast<float>(screenHeight) / CanvasSize(screenWidth, screenHeight).y;
  return {canvas.x * pixelsPerUnit, static_cast<float>(screenHeight) - canvas.y * pixelsPerUnit};
}

Rect CanvasToScreen(Rect canvas, int screenWidth, int screenHeight) {
  float pixelsPerUnit = static_cast<float>(screenHeight) / CanvasSize(screenWidth, screenHeight).y;
  // The top edge becomes the screen y: at 1080 x 1920, y 100 and height 50 give 1770.
  return {canvas.x * pixelsPerUnit, static_cast<float>(screenHeight) - (canvas.y + canvas.h) * pixelsPerUnit,
          canvas.w * pixelsPerUnit, canvas.h * pixelsPerUnit};
}

}  // namespace UiGeometry

}  // namespace engine
