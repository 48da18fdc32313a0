#pragma once
// The arithmetic of CommonLib::ScrollViewItemsAutoAdjust, apart from the scene objects.

#include <optional>

struct GridFit {
  int columns = 1;
  // The new horizontal spacing; none when the spacing stays as it was.
  std::optional<float> spacingX;
};

// canvasWidth and cellWidth in canvas units. countColumns: the "ColumnCnt" mode, which
// takes the largest n whose n cells and n - 1 minimum gaps are narrower (strictly) than
// the usable width, at least 1; otherwise currentColumns stays. spread: with 2 or more
// columns, the spacing becomes (usable - n * cell) / n, or 0 when that is negative.
GridFit FitGridToWidth(float canvasWidth, float cellWidth, int currentColumns, bool countColumns, bool spread,
                       int gapMin, int margin);
