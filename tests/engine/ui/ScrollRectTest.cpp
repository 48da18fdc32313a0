/*
 * Drives a ScrollRect directly, without pointer events: the tests set normalised positions, scroll
 * or drag it, and read the content's anchored position. Make has to come first, because it builds
 * the view and sets the content pointer that the position is read from. Motion after a drag needs
 * time to pass, so those tests step the clock and the component together, one frame at a time.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/RenderTestSupport.h"

using namespace engine;
using engine::UiBuild::AddUi;

namespace {

// A 600 x 600 scroll view in the middle of a 1080 x 1920 canvas; its content is anchored
// at the viewport's top-left.
class UiScroll : public ::testing::Test {
 protected:
  void SetUp() override { Screen::SetSize(1080, 1920); }
  // Just one axis is enabled, chosen by the flag. A second call in the same test leaves the first
  // view in the scene and points content at the new one.
  ScrollRect& Make(Vec2 contentSize, bool horizontal = false) {
    GameObject& view = AddUi(canvas, "Scroll View", {600, 600});
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    scroll.horizontal = horizontal;
    scroll.vertical = !horizontal;
    GameObject& viewport = view.AddChild("Viewport");
    engine::UiBuild::Stretch(viewport);
    content = &viewport.AddChild("Content");
    // With anchors and pivot at the top-left the start position is {0, 0}. Scrolling down makes y
    // grow, and scrolling right makes x negative.
    content->Rect().anchorMin = content->Rect().anchorMax = {0, 1};
    content->Rect().pivot = {0, 1};
    content->Rect().sizeDelta = contentSize;
    return scroll;
  }
  // The clock moves first, so that Update works with this frame's step. No scene update runs here,
  // hence the direct call.
  void Frame(ScrollRect& scroll) {
    FrameLoop::BeginFrame(Time::Now() + 1.0 / 60, 1.0f / 60, false);
    scroll.Update();
  }
  Vec2 Position() const { return content->Rect().anchoredPosition; }

  Scene scene{"Scroll"};
  GameObject& canvas = engine::UiBuild::AddCanvas(scene);
  GameObject* content = nullptr;
};

TEST_F(UiScroll, NormalisedPositionRoundTripsAndClamps) {
  ScrollRect& scroll = Make({600, 1800});
  EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1);  // starts at the top
  const struct {
    float set, got, contentY;
  } cases[] = {{0, 0, 1200}, {0.25f, 0.25f, 900}, {1, 1, 0}, {1.5f, 1, 0}, {-1, 0, 1200}};
  for (const auto& c : cases) {
    scroll.SetVerticalNormalizedPosition(c.set);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), c.got, 1e-4f) << c.set;
    EXPECT_NEAR(Position().y, c.contentY, 0.01f) << c.set;
  }
}

// 400 units in a 600-high view leave no range to divide by. The position reads as 1, the start,
// whatever was set, and scrolling moves nothing.
TEST_F(UiScroll, ContentNoLargerThanTheViewSitsAtTheStart) {
  ScrollRect& vertical = Make({600, 400});
  vertical.SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(vertical.VerticalNormalizedPosition(), 1);
  EXPECT_FLOAT_EQ(Position().y, 0);
  vertical.Scroll(-5);
  EXPECT_FLOAT_EQ(Position().y, 0);
}

TEST_F(UiScroll, HorizontalPositionRunsFromTheLeftEnd) {
  ScrollRect& scroll = Make({2000, 600}, true);
  EXPECT_FLOAT_EQ(scroll.HorizontalNormalizedPosition(), 0);
  scroll.SetHorizontalNormalizedPosition(0.5f);
  // The range is 2000 - 600 = 1400, and half of it lies to the left of the start.
  EXPECT_NEAR(Position().x, -700, 0.01f);
  EXPECT_NEAR(scroll.HorizontalNormalizedPosition(), 0.5f, 1e-4f);
  scroll.SetHorizontalNormalizedPosition(1);
  EXPECT_NEAR(Position().x, -1400, 0.01f);
}

TEST_F(UiScroll, DragPastTheEndClampsOrSpringsBack) {
  for (auto type : {ScrollRect::MovementType::Clamped, ScrollRect::MovementType::Elastic}) {
    ScrollRect& scroll = Make({600, 1800});
    scroll.movementType = type;
    // Pull the top of the content 200 units down: past its end.
    scroll.BeginDrag({540, 960});
    scroll.Drag({540, 760});
    if (type == ScrollRect::MovementType::Clamped) {
      EXPECT_FLOAT_EQ(Position().y, 0);
    } else {
      EXPECT_LT(Position().y, -20);   // it gave way...
      EXPECT_GT(Position().y, -200);  // ...less than the finger moved
    }
    scroll.EndDrag();
    // One second of frames, enough for the elastic case to return. The velocity must then be
    // exactly zero, so the content rests and does not creep on.
    for (int i = 0; i < 60; ++i) Frame(scroll);
    EXPECT_NEAR(Position().y, 0, 0.5f);
    EXPECT_FLOAT_EQ(scroll.Velocity().y, 0);
  }
}

TEST_F(UiScroll, AFlickGlidesOnAndComesToRestInsideTheEnds) {
  ScrollRect& scroll = Make({600, 6000});
  scroll.BeginDrag({540, 700});
  for (int i = 1; i <= 6; ++i) {
    scroll.Drag({540, 700.0f + 40 * i});
    // A frame after each drag step gives the movement a duration: 40 units in 1/60 s, from which
    // the release speed comes.
    Frame(scroll);
  }
  scroll.EndDrag();
  float released = Position().y;
  EXPECT_NEAR(released, 240, 0.01f);
  EXPECT_GT(scroll.Velocity().y, 500);
  for (int i = 0; i < 30; ++i) Frame(scroll);
  float glided = Position().y;
  EXPECT_GT(glided, released + 100);
  // Ten more seconds, long enough for the glide to die out.
  for (int i = 0; i < 600; ++i) Frame(scroll);
  EXPECT_FLOAT_EQ(scroll.Velocity().y, 0);
  // The last position is 6000 - 600 = 5400, with half a unit of tolerance.
  EXPECT_LE(Position().y, 5400.5f);
}

}  // namespace
