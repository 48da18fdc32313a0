/*
 * Runs GridLayout over a table of child counts and alignments and compares the children's places
 * with positions worked out by hand. Each case builds a fresh scene, sets the grid's fields, adds
 * the children and only then calls Layout itself, since no frame runs here.
 */
#include <gtest/gtest.h>

#include "engine/ui/GridLayout.h"
#include "tests/engine/RenderTestSupport.h"

using namespace engine;

namespace {

struct Cell {
  float x, top;  // from the grid's top-left corner, canvas units
};

TEST(UiLayout, GridPlacesActiveChildrenRowByRow) {
  // Three columns take 3 * 100 + 2 * 10 = 320 units. Centred in the 390 between the side paddings
  // they leave 35 on either side, so the first cell starts at 5 + 35 = 40. Two cells centred on
  // their own take 210 and start at 5 + 90 = 95.
  const struct {
    const char* name;
    GridLayout::Alignment alignment;
    int children;
    int inactive;  // -1: all active
    bool centerPartialRow;
    std::vector<Cell> cells;
    // The grid's own height after Layout: two rows give 7 + 100 + 20 + 100 = 227.
    float height;
  } cases[] = {
      {"upper left, a switched-off child leaves no gap", GridLayout::Alignment::UpperLeft, 6, 1, false,
       {{5, 7}, {115, 7}, {225, 7}, {5, 127}, {115, 127}}, 227},
      {"upper centre", GridLayout::Alignment::UpperCenter, 4, -1, false, {{40, 7}, {150, 7}, {260, 7}, {40, 127}}, 227},
      {"upper centre, the short last row centred", GridLayout::Alignment::UpperCenter, 5, -1, true,
       {{40, 7}, {150, 7}, {260, 7}, {95, 127}, {205, 127}}, 227},
      {"upper left ignores the centring of the last row", GridLayout::Alignment::UpperLeft, 4, -1, true,
       {{5, 7}, {115, 7}, {225, 7}, {5, 127}}, 227},
      {"upper centre, a short first row", GridLayout::Alignment::UpperCenter, 2, -1, true, {{95, 7}, {205, 7}}, 107},
      {"no children", GridLayout::Alignment::UpperLeft, 0, -1, false, {}, 7},
  };
  for (const auto& c : cases) {
    Screen::SetSize(1080, 1920);
    Scene scene("Layout");
    GameObject& canvas = engine::UiBuild::AddCanvas(scene);
    // Anchor and pivot at the top-left put the grid's corner on the canvas corner, so canvas x is
    // also x within the grid. Layout must replace the height of 50.
    GameObject& gridObject = engine::UiBuild::AddUi(canvas, "Grid", {400, 50}, {0, 0}, {0, 1});
    gridObject.Rect().pivot = {0, 1};
    auto& grid = gridObject.AddComponent<GridLayout>();
    grid.cellSize = {100, 100};
    grid.spacing = {10, 20};
    grid.constraintCount = 3;
    grid.paddingLeft = 5;
    grid.paddingRight = 5;
    grid.paddingTop = 7;
    grid.childAlignment = c.alignment;
    grid.centerPartialRow = c.centerPartialRow;
    std::vector<GameObject*> active;
    for (int i = 0; i < c.children; ++i) {
      GameObject& child = gridObject.AddChild("Cell" + std::to_string(i));
      child.Rect().pivot = i % 2 ? Vec2{0.5f, 0.5f} : Vec2{0, 1};  // any pivot lands the same
      if (i == c.inactive) child.SetActive(false);
      else active.push_back(&child);
    }
    grid.Layout();
    // A fatal check, because the loop below indexes both lists with the same i.
    ASSERT_EQ(active.size(), c.cells.size()) << c.name;
    for (std::size_t i = 0; i < active.size(); ++i) {
      Rect r = Ui::CanvasRect(*active[i]);
      EXPECT_NEAR(r.x, c.cells[i].x, 0.01f) << c.name << " cell " << i;
      EXPECT_NEAR(1920 - (r.y + r.h), c.cells[i].top, 0.01f) << c.name << " cell " << i;
      EXPECT_NEAR(r.w, 100, 0.01f);
      EXPECT_NEAR(r.h, 100, 0.01f);
    }
    EXPECT_NEAR(Ui::CanvasRect(gridObject).h, c.height, 0.01f) << c.name;
  }
}

}  // namespace
