#include "src/common/ScrollViewLayout.h"

GridFit FitGridToWidth(float canvasWidth, float cellWidth, int currentColumns, bool countColumns, bool spread,
                       int gapMin, int margin) {
  const float usable = canvasWidth - 2.0f * static_cast<float>(margin);
  GridFit fit;
  fit.columns = currentColumns;
  if (countColumns) {
    int k = 0;
    // A cell and gap of no width would fit forever; one column is all that can be said.
    if (cellWidth + static_cast<float>(gapMin) > 0) {
      while (static_cast<float>(k + 1) * cellWidth + static_cast<float>(k) * static_cast<float>(gapMin) < usable) ++k;
    }
    fit.columns = k < 1 ? 1 : k;
  }
  if (fit.columns >= 2 && spread) {
    float spacing = (usable - static_cast<float>(fit.columns) * cellWidth) / static_cast<float>(fit.columns);
    fit.spacingX = spacing < 0 ? 0.0f : spacing;
  }
  return fit;
}
