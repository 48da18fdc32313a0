/*
 * Arranges a grid object's cells by overwriting each one's anchors, size and anchored position, so
 * values set on them elsewhere last only until the next pass. The grid's own height is settled
 * first if it is to fit, then its width is measured and the cells are placed.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

void GridLayout::Layout() {
  GameObject& self = Owner();
  // Runs several times a frame: the cells are counted and then placed in a second walk
  // rather than gathered into a list.
  auto isCell = [](const GameObject& child) { return child.ActiveSelf() && !child.IsDestroyed(); };
  int count = 0;
  for (GameObject* child : self.Children()) count += isCell(*child);
  int columns = std::max(1, constraintCount);
  // Rounds up: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows, and no cells give 0.
  int rows = (count + columns - 1) / columns;

  if (fitContentHeight) {
    float height = paddingTop + paddingBottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    // The rectangle's height is its anchors' span plus sizeDelta.y; only sizeDelta changes.
    UiNode parentNode = self.Parent() ? UiGeometry::NodeOf(*self.Parent(), UiGeometry::CanvasSize()) : UiNode{};
    float anchorSpan = self.Parent() ? (self.Rect().anchorMax.y - self.Rect().anchorMin.y) * parentNode.local.h : 0;
    // A grid whose anchors span 500 units of its parent and whose rows need 620 gets a sizeDelta.y
    // of 120.
    self.Rect().sizeDelta.y = height - anchorSpan;
  }

  float width = UiGeometry::NodeOf(self, UiGeometry::CanvasSize()).local.w;
  int usedColumns = std::min(columns, count);
  float rowWidth = usedColumns * cellSize.x + std::max(0, usedColumns - 1) * spacing.x;
  float startX = paddingLeft;
  if (childAlignment == Alignment::UpperCenter)
    startX = paddingLeft + (width - paddingLeft - paddingRight - rowWidth) / 2;

  const int lastRowCount = count - (rows - 1) * columns;
  float lastRowStartX = startX;
  // A single short row is not shifted twice: usedColumns then equals its cell count, and startX
  // has already centred it.
  if (centerPartialRow && childAlignment == Alignment::UpperCenter && lastRowCount < usedColumns)
    lastRowStartX = startX + (usedColumns - lastRowCount) * (cellSize.x + spacing.x) / 2;

  int i = 0;
  for (GameObject* child : self.Children()) {
    if (!isCell(*child)) continue;
    RectTransform& rt = child->Rect();
    int row = i / columns, column = i % columns;
    float left = (row == rows - 1 ? lastRowStartX : startX) + column * (cellSize.x + spacing.x);
    float top = paddingTop + row * (cellSize.y + spacing.y);
    rt.anchorMin = rt.anchorMax = {0, 1};
    rt.sizeDelta = cellSize;
    // Offsets run from the grid's top-left corner to the cell's pivot, with y negative downwards:
    // a 100 x 100 cell at left 0, top 0 with a centred pivot gets (50, -50).
    rt.anchoredPosition = {left + rt.pivot.x * cellSize.x, -(top + (1 - rt.pivot.y) * cellSize.y)};
    ++i;
  }
}

namespace Ui {

void LayoutAll(const Scene& scene) {
  scene.ForEachObject([](GameObject& object) {
    if (auto* grid = object.GetComponent<GridLayout>(); grid && grid->IsActiveAndEnabled()) grid->Layout();
  });
}

}  // namespace Ui

}  // namespace engine
