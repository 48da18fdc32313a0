/*
 * Answers size and rectangle queries for UI objects by passing them to UiGeometry with the current
 * canvas size. Screen rectangles take a second path for objects outside a canvas, which are looked
 * up through WorldView first.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/render/WorldView.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

float Canvas::Width() const { return UiGeometry::CanvasSize().x; }
float Canvas::Height() const { return UiGeometry::CanvasSize().y; }

namespace Ui {

Rect CanvasRect(const GameObject& object) {
  return UiGeometry::Bounds(UiGeometry::NodeOf(object, UiGeometry::CanvasSize()));
}

Rect ScreenRect(const GameObject& object) {
  int w = Screen::Width(), h = Screen::Height();
  // World objects (sprites) have no canvas: they are where a camera shows them.
  if (!UiGeometry::CanvasOf(object) && object.OwnerScene()) {
    if (auto rect = WorldView::ScreenRect(*object.OwnerScene(), object, w, h)) return *rect;
  }
  // Also reached by an object without a canvas when it has no scene or WorldView yields no
  // rectangle.
  return UiGeometry::CanvasToScreen(CanvasRect(object), w, h);
}

float CanvasWidth() { return UiGeometry::CanvasSize().x; }
float CanvasHeight() { return UiGeometry::CanvasSize().y; }

}  // namespace Ui

}  // namespace engine
