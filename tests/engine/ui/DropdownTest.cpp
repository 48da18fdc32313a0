/*
 * Works a drop-down through real pointer events and checks its list, value, caption and change
 * event. Each test starts with a closed drop-down of three options in the upper half of the
 * screen. Taps go through the dispatcher at positions taken from the current screen rectangles, so
 * an option can be tapped only while the list is open. Every change event adds its value to one
 * list, which the tests compare with the whole history they expect.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/gui/GuiPass.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerDispatch.h"
#include "engine/ui/Text.h"
#include "tests/engine/RenderTestSupport.h"

using namespace engine;

namespace {

using Type = PointerEvent::Type;

class UiDropdown : public ::testing::Test {
 protected:
  void SetUp() override {
    // The size must match the one given to each Dispatch call, or rectangles and taps would not
    // line up.
    Screen::SetSize(1080, 1920);
    GuiPass::Begin(nullptr, 1080, 1920, {}, false, false, {});
    GuiPass::End();
    GameObject& o = engine::UiBuild::AddUi(canvas, "Language", {500, 120}, {0, 400});
    o.AddComponent<Image>();
    dropdown = &o.AddComponent<Dropdown>();
    GameObject& label = o.AddChild("Label");
    engine::UiBuild::Stretch(label);
    label.AddComponent<Text>();
    dropdown->options = {"English", "简体中文", "繁體中文"};
    // The handler captures this fixture, which outlives the scene because the scene is one of its
    // members.
    dropdown->onValueChanged.Add("Test.Changed", o, [this](GameObject&, int v) { changes.push_back(v); });
  }
  // Press and release at one point in a single batch; returns the name the dispatcher reports for
  // the tap.
  std::string TapScreen(Vec2 p) { return dispatcher.Dispatch(scene, {{Type::Down, p}, {Type::Up, p}}, 1080, 1920); }
  Vec2 Centre(Rect r) const { return {r.x + r.w / 2, r.y + r.h / 2}; }
  // Fails the test if the option has no rectangle, for instance when the list is closed. Asking
  // may scroll a long list to bring the option into view.
  Vec2 OptionCentre(int index) {
    Rect r;
    EXPECT_TRUE(dropdown->OptionScreenRect(index, r)) << index;
    return Centre(r);
  }
  std::string Caption() { return scene.Find("Language/Label")->GetComponent<Text>()->text; }

  Scene scene{"Dropdown"};
  GameObject& canvas = engine::UiBuild::AddCanvas(scene);
  Dropdown* dropdown = nullptr;
  PointerDispatcher dispatcher;
  std::vector<int> changes;
};

TEST_F(UiDropdown, TapOpensTheListAndChoosingAnOptionFiresOnceAndCloses) {
  Vec2 self = Centre(Ui::ScreenRect(*scene.Find("Language")));
  EXPECT_EQ(TapScreen(self), "Language");
  ASSERT_TRUE(dropdown->IsOpen());
  // Options count from 0, so this is the third one.
  Vec2 second = OptionCentre(2);
  EXPECT_GT(second.y, self.y);  // below the drop-down, where there is room
  TapScreen(second);
  EXPECT_FALSE(dropdown->IsOpen());
  EXPECT_EQ(dropdown->Value(), 2);
  EXPECT_EQ(changes, std::vector<int>{2});
  EXPECT_EQ(Caption(), "繁體中文");

  // Choosing the current option again closes the list without an event.
  TapScreen(self);
  TapScreen(OptionCentre(2));
  EXPECT_FALSE(dropdown->IsOpen());
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(UiDropdown, TapOutsideClosesWithoutAChangeAndReachesNothingElse) {
  // Far below the drop-down, clear of its three-option list, so the tap lands outside.
  GameObject& other = engine::UiBuild::AddUi(canvas, "Other", {300, 150}, {0, -700});
  other.AddComponent<Image>();
  int clicks = 0;
  other.AddComponent<Button>().onClick.Add("Test.Click", other, [&](GameObject&) { ++clicks; });
  dropdown->Open();
  // The open list uses this tap up to close itself, so the button under it must not hear of it.
  TapScreen(Centre(Ui::ScreenRect(other)));
  EXPECT_FALSE(dropdown->IsOpen());
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(changes.empty());
  // Closed, the same tap reaches the button.
  TapScreen(Centre(Ui::ScreenRect(other)));
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiDropdown, ALongListScrollsToShowAnyOption) {
  dropdown->options.clear();
  for (int i = 0; i < 40; ++i) dropdown->options.push_back("Option " + std::to_string(i));
  dropdown->Open();
  Rect last;
  // The value is still 0, so the last of 40 options is out of view until this call scrolls to it.
  ASSERT_TRUE(dropdown->OptionScreenRect(39, last));
  EXPECT_GT(dropdown->ListScroll(), 0);
  // The list stays on the screen.
  EXPECT_GE(last.y, 0);
  EXPECT_LE(last.y + last.h, 1920);
  TapScreen(Centre(last));
  EXPECT_EQ(dropdown->Value(), 39);
  EXPECT_EQ(changes, std::vector<int>{39});

  // Dragging the open list scrolls it and chooses nothing.
  dropdown->Open();
  // Read before the next line asks for option 35. The sum below holds because that option is
  // already in view near the end of the list, so asking for it does not scroll.
  float before = dropdown->ListScroll();
  Vec2 start = OptionCentre(35);
  dispatcher.Dispatch(scene,
                      {{Type::Down, start}, {Type::Move, {start.x, start.y + 200}}, {Type::Up, {start.x, start.y + 200}}},
                      1080, 1920);
  EXPECT_TRUE(dropdown->IsOpen());
  // The list follows the finger: 200 pixels down the screen takes 200 off the scroll.
  EXPECT_NEAR(dropdown->ListScroll(), before - 200, 0.5f);
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(UiDropdown, SetValueClampsAndNotifiesOnlyOnChange) {
  const struct {
    int set;
    bool notify;
    int value;
    std::vector<int> events;
  } cases[] = {{1, true, 1, {1}}, {1, true, 1, {1}}, {9, true, 2, {1, 2}}, {-3, false, 0, {1, 2}}};
  for (const auto& c : cases) {
    dropdown->SetValue(c.set, c.notify);
    EXPECT_EQ(dropdown->Value(), c.value) << c.set;
    EXPECT_EQ(changes, c.events) << c.set;
  }
  // A drop-down that is not interactable does not open.
  dropdown->interactable = false;
  TapScreen(Centre(Ui::ScreenRect(*scene.Find("Language"))));
  EXPECT_FALSE(dropdown->IsOpen());
}

}  // namespace
