#pragma once
// Internal: where UI objects are. Each UI object has a local frame with its pivot at the
// origin (canvas units, y up) and an affine map from that frame to canvas space, whose
// origin is the canvas's bottom-left corner. The map composes, from the canvas down, each
// object's pivot position in its parent's frame, its rotation and its scale.
//
// Screen pixels have y down; canvas units per pixel are canvas height / screen height.

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

struct Affine {
  // x' = a x + c y + tx, y' = b x + d y + ty
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  friend Affine operator*(const Affine& m, const Affine& n) {
    return {m.a * n.a + m.c * n.b,         m.b * n.a + m.d * n.b,
            m.a * n.c + m.c * n.d,         m.b * n.c + m.d * n.d,
            m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
  }
  // None when the map is singular: an object scaled to 0 covers nothing.
  std::optional<Affine> Inverse() const;
  // No rotation or shear: rectangles stay axis-aligned.
  bool AxisAligned() const { return b == 0 && c == 0; }
  static Affine Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  static Affine Rotate(float degrees);
};

struct UiNode {
  Affine toCanvas;  // local frame -> canvas units
  Rect local;       // the object's rectangle in its local frame (x, y bottom-left)
};

namespace UiGeometry {
// The size of the canvas for a screen: the screen at the smaller of width / 1080 and
// height / 1920 pixels per unit.
Vec2 CanvasSize(int screenWidth, int screenHeight);
// For the current Screen size.
Vec2 CanvasSize();
// The object itself or its nearest ancestor carrying a Canvas; null for world objects.
const GameObject* CanvasOf(const GameObject& object);
// The canvas object's node: its rectangle is the whole canvas.
UiNode CanvasNode(const GameObject& canvasObject, Vec2 canvasSize);
// The node of `child` inside its parent's node. `extraScale` multiplies its own scale
// (a pressed button is drawn smaller).
UiNode ChildNode(const UiNode& parent, const GameObject& child, float extraScale = 1);
// The node of any UI object, walking up to its canvas (or the whole canvas above a root).
UiNode NodeOf(const GameObject& object, Vec2 canvasSize);
// Axis-aligned bounds in canvas units of the node's rectangle.
Rect Bounds(const UiNode& node);
// The four corners in canvas units: bottom-left, bottom-right, top-right, top-left.
void Corners(const UiNode& node, Vec2 out[4]);
bool Contains(const UiNode& node, Vec2 canvasPoint);
// The size of the object's rectangle in its parent's node, before scale and rotation.
Vec2 LocalSize(const UiNode& parent, const GameObject& child);

Vec2 ScreenToCanvas(Vec2 screen, int screenWidth, int screenHeight);
Vec2 CanvasToScreen(Vec2 canvas, int screenWidth, int screenHeight);
// A canvas rectangle (bottom-left, y up) as a screen rectangle (top-left, y down).
Rect CanvasToScreen(Rect canvas, int screenWidth, int screenHeight);
}  // namespace UiGeometry

}  // namespace engine
