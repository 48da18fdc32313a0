// A long scrolling list costs only what shows of it: labels and pictures that the
// viewport's clip hides wholly are not prepared at all.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/FrameRenderer.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/engine/RenderTestSupport.h"

using namespace engine;

namespace {

TEST(RenderClip, LabelsOutsideTheViewportAreRasterisedOnlyOnceScrolledIntoView) {
  rendertest::SoftwareTarget target(540, 960);
  Scene scene("Clip");
  GameObject& canvas = UiBuild::AddCanvas(scene);
  GameObject& view = UiBuild::AddUi(canvas, "View", {600, 300});
  // Ten rows of 200 in a view of 300: rows 0 and 1 show at the top, 8 and 9 at the end.
  GridLayout& grid = UiBuild::AddScrollGrid(view, {600, 200}, {0, 0}, 1);
  for (int i = 0; i < 10; ++i) {
    GameObject& row = grid.Owner().AddChild("Row" + std::to_string(i));
    UiBuild::AddLabel(row, "第 " + std::to_string(i) + " 行", 40, Color::Black());
  }
  auto* scroll = view.GetComponent<ScrollRect>();
  FrameRenderer renderer(target.Renderer());
  auto rastersOfFrame = [&] {
    Ui::LayoutAll(scene);
    std::uint64_t before = LabelRasterCount();
    renderer.Render(scene, 540, 960, 0);
    return LabelRasterCount() - before;
  };

  EXPECT_EQ(rastersOfFrame(), 2u);
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_EQ(rastersOfFrame(), 2u);
  EXPECT_EQ(rastersOfFrame(), 0u) << "nothing new came into view";
}

}  // namespace
