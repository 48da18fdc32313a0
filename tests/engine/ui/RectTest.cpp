/*
 * Checks how anchors, pivots, sizes, scale and rotation become rectangles on the canvas and on the
 * screen. The tests set a screen size, build a canvas and its children, and compare the results
 * with numbers worked out by hand. Canvas rectangles have their origin at the bottom-left with y
 * up, screen rectangles at the top-left with y down. The screen size is global state, so each test
 * sets it before it builds its canvas.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/UiGeometry.h"
#include "tests/engine/RenderTestSupport.h"

using namespace engine;

namespace {

struct RectCase {
  const char* name;
  int screenWidth;
  // In the order in which the test fills the object's Rect from them.
  Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
  Rect canvas;  // expected, bottom-left origin, y up
};

// A failure is reported at these lines and not at the caller's, so what has to tell which case it
// was.
void ExpectRect(Rect got, Rect want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 0.01f) << what;
  EXPECT_NEAR(got.y, want.y, 0.01f) << what;
  EXPECT_NEAR(got.w, want.w, 0.01f) << what;
  EXPECT_NEAR(got.h, want.h, 0.01f) << what;
}

// Size is the anchor span times the parent's size plus sizeDelta, and the pivot point sits at the
// same fraction of the anchor span, moved by position. For the bottom bar at 1080: width 1080 - 40
// = 1040, pivot at x 540, left edge 540 - 520 = 20.
TEST(UiRect, AnchorsPivotAndStretchOnNarrowAndWideScreens) {
  const RectCase cases[] = {
      {"centred", 1080, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
      {"centred wide", 1440, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {620, 910, 200, 100}},
      {"top-left corner", 1080, {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}, {20, 1840, 100, 50}},
      {"top-left corner wide", 1440, {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}, {20, 1840, 100, 50}},
      {"bottom-right corner wide", 1440, {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 50}, {1380, 10, 50, 50}},
      {"bottom bar stretched", 1080, {0, 0}, {1, 0}, {.5f, 0}, {0, 10}, {-40, 120}, {20, 10, 1040, 120}},
      {"bottom bar stretched wide", 1440, {0, 0}, {1, 0}, {.5f, 0}, {0, 10}, {-40, 120}, {20, 10, 1400, 120}},
      {"inset on all sides", 1440, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-100, -200}, {50, 100, 1340, 1720}},
      {"pivot off centre", 1080, {.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0}, {200, 100}, {540, 960, 200, 100}},
  };
  for (const auto& c : cases) {
    Screen::SetSize(c.screenWidth, 1920);
    Scene scene("UiRect");
    GameObject& canvas = engine::UiBuild::AddCanvas(scene);
    GameObject& o = canvas.AddChild("O");
    o.Rect() = {c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta};
    ExpectRect(Ui::CanvasRect(o), c.canvas, c.name);
    Rect screen = Ui::ScreenRect(o);
    // At these sizes one canvas unit is one pixel, so only y changes: the top-left corner case
    // gives 1920 - 1840 - 50 = 30.
    ExpectRect(screen, {c.canvas.x, 1920 - c.canvas.y - c.canvas.h, c.canvas.w, c.canvas.h}, c.name);
  }
}

// The reference layout fits by the smaller factor: a tall screen adds height, a wide one
// width, and neither ever cuts the 1080 x 1920 layout.
TEST(UiRect, CanvasHoldsTheReferenceLayoutOnEveryShape) {
  // For 1440 x 3200 the factors are 1440 / 1080 = 1.33 and 3200 / 1920 = 1.67. The smaller one
  // wins, so the canvas is 1080 wide and 3200 / 1.33 = 2400 high.
  const struct {
    int w, h;
    float canvasWidth, canvasHeight;
  } cases[] = {{1080, 1920, 1080, 1920}, {1440, 1920, 1440, 1920}, {540, 960, 1080, 1920},
               {720, 1280, 1080, 1920},  {1080, 2340, 1080, 2340}, {1440, 3200, 1080, 2400},
               {720, 1920, 1080, 2880}};
  for (const auto& c : cases) {
    Screen::SetSize(c.w, c.h);
    Scene scene("UiRect");
    GameObject& canvas = engine::UiBuild::AddCanvas(scene);
    EXPECT_FLOAT_EQ(canvas.GetComponent<Canvas>()->Width(), c.canvasWidth) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(Ui::CanvasWidth(), c.canvasWidth);
    EXPECT_FLOAT_EQ(canvas.GetComponent<Canvas>()->Height(), c.canvasHeight) << c.w << "x" << c.h;
    // The whole canvas covers the whole screen.
    ExpectRect(Ui::ScreenRect(canvas), {0, 0, float(c.w), float(c.h)}, "canvas");
  }
}

TEST(UiRect, NestingScaleAndRotationAndAHalfSizeScreen) {
  Screen::SetSize(540, 960);
  Scene scene("UiRect");
  GameObject& canvas = engine::UiBuild::AddCanvas(scene);
  GameObject& panel = engine::UiBuild::AddUi(canvas, "Panel", {400, 400});
  GameObject& corner = engine::UiBuild::AddUi(panel, "Corner", {100, 100}, {0, 0}, {1, 1});
  corner.Rect().pivot = {1, 1};
  // The panel spans x 340..740 and y 760..1160, and the corner's top-right point is pinned to
  // (740, 1160).
  ExpectRect(Ui::CanvasRect(corner), {640, 1060, 100, 100}, "child at the parent's top-right");
  // Screen pixels are half the canvas units here.
  ExpectRect(Ui::ScreenRect(corner), {320, 380, 50, 50}, "half-size screen");

  // Doubling around the centre moves the panel's top-right to (940, 1360). The corner stays pinned
  // there and grows to 200, so it starts at (740, 1160).
  panel.GetTransform().localScale = {2, 2};
  ExpectRect(Ui::CanvasRect(panel), {140, 560, 800, 800}, "scaled around its pivot");
  ExpectRect(Ui::CanvasRect(corner), {740, 1160, 200, 200}, "a child scales with its parent");

  panel.GetTransform().localScale = {1, 1};
  GameObject& bar = engine::UiBuild::AddUi(canvas, "Bar", {200, 100});
  bar.GetTransform().localRotation = 90;
  // The rectangle is the upright box around the turned bar, so width and height change places
  // about the same centre.
  ExpectRect(Ui::CanvasRect(bar), {490, 860, 100, 200}, "rotated a quarter turn");
}

TEST(UiRect, HitTestFollowsRotation) {
  Screen::SetSize(1080, 1920);
  Scene scene("UiRect");
  GameObject& canvas = engine::UiBuild::AddCanvas(scene);
  GameObject& bar = engine::UiBuild::AddUi(canvas, "Bar", {400, 40});
  bar.GetTransform().localRotation = 45;
  UiNode node = UiGeometry::NodeOf(bar, UiGeometry::CanvasSize());
  // Along the diagonal the bar is there; at the bounding box's corner it is not.
  EXPECT_TRUE(UiGeometry::Contains(node, {540 + 100, 960 + 100}));
  // The box around the bar reaches (200 + 20) * 0.707 = 155 units from the centre, so this point
  // is inside it. It is 184 units off the bar's long axis, though, and the bar is only 20 to
  // either side.
  EXPECT_FALSE(UiGeometry::Contains(node, {540 + 130, 960 - 130}));
}

}  // namespace
