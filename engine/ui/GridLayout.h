#pragma once
// Lays out the object's active children in order as fixed-size cells, row by row, in
// `constraintCount` columns (FixedColumnCount), with spacing between cells and padding.
// The first cell sits at the top-left (after padding). The object's own height (vertical
// content) is set to fit all rows. Layout runs every frame before rendering, so a child
// that is switched off leaves no gap.

#include "engine/core/GameObject.h"

namespace engine {

class Scene;

class GridLayout : public Component {
  ENGINE_COMPONENT(GridLayout)
 public:
  enum class Alignment { UpperLeft, UpperCenter };
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  int constraintCount = 1;  // columns
  float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
  Alignment childAlignment = Alignment::UpperLeft;
  bool fitContentHeight = true;
  // UpperCenter only: a last row with fewer cells is centred by its own width.
  bool centerPartialRow = false;

  // Positions every active child now.
  void Layout();
  void Update() override { Layout(); }
};

namespace Ui {
// Lays out every active GridLayout of the scene (parents before children).
void LayoutAll(const Scene& scene);
}  // namespace Ui

}  // namespace engine
