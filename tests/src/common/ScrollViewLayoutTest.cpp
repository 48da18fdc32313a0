/*
 * Runs a table of canvas, cell and gap sizes through the grid fitting and checks the column count
 * and the spacing it gives back.
 */
#include <gtest/gtest.h>

#include "src/common/ScrollViewLayout.h"

namespace {

struct FitCase {
  const char* label;
  float canvas, cell;
  int columns;
  bool countColumns, spread;
  int gapMin, margin;
  int expectedColumns;
  // Empty means that the fit must give no spacing at all, which is different from a spacing of 0.
  std::optional<float> expectedSpacing;
};

TEST(ScrollViewLayout, FitsTheGridToTheCanvasWidth) {
  // Worked example: 1080 less two margins of 20 leaves 1040. Three cells need 3 * 300 + 2 * 140 =
  // 1180, so two fit, and the spacing is (1040 - 600) / 2 = 220, divided by the columns and not by
  // the gaps between them.
  const std::vector<FitCase> cases = {
      {"worked example", 1080, 300, 1, true, true, 140, 20, 2, 220.0f},
      {"cell wider than the usable width", 1080, 1100, 3, true, true, 140, 20, 1, std::nullopt},
      {"exact fit of n cells and gaps gives n - 1", 1080, 300, 1, true, true, 70, 20, 2, 220.0f},
      {"just over the exact fit gives n", 1080, 300, 1, true, true, 69, 20, 3, 46.6666679f},
      {"no spreading leaves the spacing", 1080, 300, 1, true, false, 140, 20, 2, std::nullopt},
      {"SpaceWidth keeps the scene's column count", 1080, 120, 6, false, true, 20, 20, 6, 53.3333321f},
      {"a negative spacing becomes 0", 1080, 200, 6, false, true, 20, 20, 6, 0.0f},
      {"one column never changes the spacing", 1080, 120, 1, false, true, 20, 20, 1, std::nullopt},
      {"a wider canvas counts more columns", 1440, 300, 1, true, true, 140, 20, 3, 166.666672f},
      {"cells and gaps of no width", 1080, 0, 4, true, true, 0, 20, 1, std::nullopt},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.label);
    GridFit fit = FitGridToWidth(c.canvas, c.cell, c.columns, c.countColumns, c.spread, c.gapMin, c.margin);
    EXPECT_EQ(fit.columns, c.expectedColumns);
    // Stops the test on a mismatch, so that the dereference below finds a value.
    ASSERT_EQ(fit.spacingX.has_value(), c.expectedSpacing.has_value());
    if (c.expectedSpacing) {
      EXPECT_FLOAT_EQ(*fit.spacingX, *c.expectedSpacing);
    }
  }
}

}  // namespace
