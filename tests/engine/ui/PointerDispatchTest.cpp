/*
 * Sends synthetic pointer events through a PointerDispatcher and checks which object takes them
 * and which callbacks run. A shared fixture holds one scene, its canvas and the dispatcher; the
 * tests add UI objects or world sprites, then send presses in canvas units that a helper flips to
 * screen coordinates. Dispatch answers with the name of the object hit, "GUI" for an
 * immediate-mode box, or an empty string, and the tests compare that name as well as click and
 * touch counters. A press may span several calls, because the dispatcher lives as long as the
 * fixture.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/gui/GuiPass.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerDispatch.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/RenderTestSupport.h"

using namespace engine;
using engine::UiBuild::AddUi;

namespace {

// Counts the two touch callbacks, so a test can tell a missing call from a repeated one.
class CountingTouch : public TouchArea {
  ENGINE_COMPONENT(CountingTouch)
 public:
  int began = 0;
  int ended = 0;
  void OnTouchBegan() override { ++began; }
  void OnTouchEnded() override { ++ended; }
};

using Type = PointerEvent::Type;

// 1080 x 1920: canvas units are pixels, with y flipped.
Vec2 Screen(Vec2 canvas) { return {canvas.x, 1920 - canvas.y}; }

class UiPointer : public ::testing::Test {
 protected:
  // The empty GUI pass replaces whatever boxes an earlier test left behind; a leftover box would
  // take the presses before the canvas sees them.
  void SetUp() override {
    Log::SetStderrEnabled(false);
    Screen::SetSize(1080, 1920);
    GuiPass::Begin(nullptr, 1080, 1920, {}, false, false, {});
    GuiPass::End();
  }
  void TearDown() override { Log::SetStderrEnabled(true); }

  // The Image is what a tap hits; the Button only reacts to it. The binding keeps a reference to
  // clicks, so that counter must outlive the last tap sent to the button.
  GameObject& AddButton(GameObject& parent, std::string name, Vec2 size, Vec2 position, int& clicks) {
    GameObject& o = AddUi(parent, std::move(name), size, position);
    o.AddComponent<Image>();
    auto& b = o.AddComponent<Button>();
    b.onClick.Add("Test.Click", o, [&clicks](GameObject&) { ++clicks; });
    return o;
  }
  // One call is one batch of input. A test that needs to look at the state in mid-press sends its
  // events in separate calls.
  std::string Send(std::vector<PointerEvent> events) { return dispatcher.Dispatch(scene, events, 1080, 1920); }
  std::string Tap(Vec2 at) { return Send({{Type::Down, Screen(at)}, {Type::Up, Screen(at)}}); }

  // The order of these members matters: canvas is created inside scene while the fixture is
  // constructed, so scene must come first.
  Scene scene{"Pointer"};
  GameObject& canvas = engine::UiBuild::AddCanvas(scene);
  PointerDispatcher dispatcher;
};

TEST_F(UiPointer, TopmostEnabledRaycastTargetTakesTheTapButNeverBlocksATouchableSprite) {
  int clicks = 0;
  AddButton(canvas, "Ok", {300, 150}, {0, 0}, clicks);
  // Added after the button, so it lies on top of it, and stretched over the whole canvas.
  GameObject& backdrop = canvas.AddChild("Backdrop");
  engine::UiBuild::Stretch(backdrop);
  Image& shade = backdrop.AddComponent<Image>();
  shade.color = {0, 0, 0, 0.55f};

  GameObject& cam = scene.CreateRoot("Camera");
  cam.AddComponent<Camera>();
  // Left at the world origin, which the camera shows at the centre of the screen, right under the
  // button and the tap.
  GameObject& stone = scene.CreateRoot("Stone");
  auto& touch = stone.AddComponent<CountingTouch>();
  touch.size = {1, 1};

  const struct {
    const char* name;
    bool backdropEnabled;
    bool backdropRaycast;
    const char* hit;
    int clicks;
  } cases[] = {
      {"backdrop blocks", true, true, "Backdrop", 0},
      {"disabled backdrop is no target", false, true, "Ok", 1},
      {"backdrop that is no raycast target", true, false, "Ok", 1},
  };
  // The cases share one set of objects, so the counters and both backdrop switches are set anew
  // each time.
  for (const auto& c : cases) {
    clicks = 0;
    touch.began = touch.ended = 0;
    shade.SetEnabled(c.backdropEnabled);
    shade.raycastTarget = c.backdropRaycast;
    EXPECT_EQ(Tap({540, 960}), c.hit) << c.name;
    EXPECT_EQ(clicks, c.clicks) << c.name;
    EXPECT_EQ(touch.began, 1) << c.name << ": the sprite under the UI still hears the touch";
    EXPECT_EQ(touch.ended, 1) << c.name;
  }
}

// A spans x 190..490 and B 590..890, both y 885..1035, on a panel that reaches from 40 to 1040
// across. The icon covers x 210..290 inside A and has no Button of its own, so a press on it must
// count for its parent.
TEST_F(UiPointer, ClickOnlyWhenPressAndReleaseLandOnTheSameButton) {
  int clicksA = 0, clicksB = 0;
  GameObject& panel = AddUi(canvas, "Panel", {1000, 1000});
  panel.AddComponent<Image>();
  GameObject& a = AddButton(panel, "A", {300, 150}, {-200, 0}, clicksA);
  AddButton(panel, "B", {300, 150}, {200, 0}, clicksB);
  GameObject& icon = AddUi(a, "Icon", {80, 80}, {-90, 0});
  icon.AddComponent<Image>();
  Vec2 onA{340, 960}, onB{740, 960}, onIcon{250, 960}, onPanel{540, 700};

  struct Step {
    Type type;
    Vec2 at;
  };
  const struct {
    const char* name;
    std::vector<Step> steps;
    int clicksA;
  } cases[] = {
      {"press and release on A", {{Type::Down, onA}, {Type::Up, onA}}, 1},
      {"released on B", {{Type::Down, onA}, {Type::Up, onB}}, 0},
      {"released on the panel", {{Type::Down, onA}, {Type::Up, onPanel}}, 0},
      {"slid off and back", {{Type::Down, onA}, {Type::Move, onB}, {Type::Move, onA}, {Type::Up, onA}}, 1},
      {"pressed on B, released on A", {{Type::Down, onB}, {Type::Up, onA}}, 0},
      {"a child of the button", {{Type::Down, onIcon}, {Type::Up, onA}}, 1},
  };
  for (const auto& c : cases) {
    clicksA = clicksB = 0;
    std::vector<PointerEvent> events;
    for (const auto& s : c.steps) events.push_back({s.type, Screen(s.at)});
    Send(events);
    EXPECT_EQ(clicksA, c.clicksA) << c.name;
    // B must stay silent even in the case that presses on it, since the release comes elsewhere.
    EXPECT_EQ(clicksB, 0) << c.name;
  }

  // Not interactable: it still takes the tap (nothing under it clicks) but does not click.
  a.GetComponent<Button>()->interactable = false;
  clicksA = 0;
  EXPECT_EQ(Tap(onA), "A");
  EXPECT_EQ(clicksA, 0);
  // A button whose image is disabled takes no taps: they fall through to the panel.
  a.GetComponent<Button>()->interactable = true;
  a.GetComponent<Image>()->SetEnabled(false);
  // 440 is inside A but clear of the icon, whose own image is still enabled and could take the tap
  // instead.
  EXPECT_EQ(Tap({440, 960}), "Panel");
  EXPECT_EQ(clicksA, 0);
}

// The button lives on after the object its binding calls was freed: the tap calls nothing
// and reads nothing of the freed object.
TEST_F(UiPointer, AButtonThatOutlivesItsTargetCallsNothing) {
  int clicks = 0;
  GameObject& button = AddButton(canvas, "Lonely", {300, 150}, {0, 0}, clicks);
  GameObject& target = scene.CreateRoot("Target");
  int calls = 0;
  // A second binding on the same button, with a target other than the button itself.
  button.GetComponent<Button>()->onClick.Add("Target.Call", target, [&calls](GameObject&) { ++calls; });
  EXPECT_EQ(Tap({540, 960}), "Lonely");
  EXPECT_EQ(calls, 1);
  Destroy(target);
  // Nothing here removes the binding from onClick, so the button has to notice by itself that the
  // target is gone.
  scene.ReapDestroyed();
  EXPECT_EQ(Tap({540, 960}), "Lonely");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(clicks, 2) << "the button's other bindings still run";
}

// The button covers y 885..1035, so the move to 400 leaves it and the move to 960 returns. Pressed
// follows the pointer while the press is held, and the release inside still counts as one click.
TEST_F(UiPointer, PressedButtonShowsItWhileHeldOverIt) {
  int clicks = 0;
  GameObject& a = AddButton(canvas, "A", {300, 150}, {0, 0}, clicks);
  auto* button = a.GetComponent<Button>();
  Send({{Type::Down, Screen({540, 960})}});
  EXPECT_TRUE(button->Pressed());
  Send({{Type::Move, Screen({540, 400})}});
  EXPECT_FALSE(button->Pressed());
  Send({{Type::Move, Screen({540, 960})}});
  EXPECT_TRUE(button->Pressed());
  Send({{Type::Up, Screen({540, 960})}});
  EXPECT_FALSE(button->Pressed());
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointer, DraggingAScrollViewScrollsAndIsNoClick) {
  GameObject& view = AddUi(canvas, "Scroll View", {600, 600});
  view.AddComponent<Image>();
  auto& scroll = view.AddComponent<ScrollRect>();
  scroll.movementType = ScrollRect::MovementType::Clamped;
  GameObject& content = AddScrollContent(view);
  // 1800 units of content in a 600-high view leave 1200 to scroll, so neither the drag to 300 nor
  // the later 700 meets the end.
  content.Rect().sizeDelta = {0, 1800};
  int clicks = 0;
  GameObject& item = AddButton(content, "Item", {400, 150}, {0, -400}, clicks);
  // Anchored to the content's top edge, so that the -400 counts down from there: 1260 - 400 = 860.
  item.Rect().anchorMin = item.Rect().anchorMax = {0.5f, 1};

  // The viewport spans y 660..1260; the item's centre starts at 860.
  Vec2 itemCentre{540, 860};
  std::string hit = Send({{Type::Down, Screen(itemCentre)},
                          {Type::Move, Screen({540, itemCentre.y + 50})},
                          {Type::Move, Screen({540, itemCentre.y + 300})},
                          {Type::Up, Screen({540, itemCentre.y + 300})}});
  // The name is that of the object pressed, even though the scroll view then took over the gesture
  // and the click was dropped.
  EXPECT_EQ(hit, "Item");
  EXPECT_EQ(clicks, 0);
  // The whole 300 counts from the press point; the distance that turned the press into a drag is
  // not lost.
  EXPECT_NEAR(content.Rect().anchoredPosition.y, 300, 0.01f);

  // The item followed the finger; a small wobble on it is still a tap.
  Send({{Type::Down, Screen({540, itemCentre.y + 300})},
        {Type::Move, Screen({545, itemCentre.y + 304})},
        {Type::Up, Screen({545, itemCentre.y + 304})}});
  EXPECT_EQ(clicks, 1);

  // The wheel over the view scrolls it back up (away from the user), not past the top.
  Send({{Type::Wheel, Screen({540, 960}), 100}});
  EXPECT_NEAR(content.Rect().anchoredPosition.y, 0, 0.01f);
  // Content scrolled out of the viewport takes no taps there.
  clicks = 0;
  content.Rect().anchoredPosition.y = 700;  // the item's centre at 1560, above the view
  // The view's own image ends at y 1260, so no other target answers here either and the name is
  // empty.
  EXPECT_EQ(Tap({540, 1560}), "");
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiPointer, TouchEndedReachesTheObjectWhereTheTouchBegan) {
  GameObject& cam = scene.CreateRoot("Camera");
  cam.AddComponent<Camera>();  // 10 units high: 192 pixels a unit
  GameObject& a = scene.CreateRoot("A");
  a.GetTransform().localPosition = {-1.5f, 0};
  auto& ta = a.AddComponent<CountingTouch>();
  ta.size = {1, 1};
  GameObject& b = scene.CreateRoot("B");
  b.GetTransform().localPosition = {1.5f, 0};
  auto& tb = b.AddComponent<CountingTouch>();
  tb.size = {1, 1};

  // 288 pixels are 1.5 units, the centres of A and B. At y 960, half the screen height, flipping
  // changes nothing, so the points go in without the helper.
  std::string hit = Send({{Type::Down, {540 - 288, 960}}, {Type::Move, {540 + 288, 960}}, {Type::Up, {540 + 288, 960}}});
  EXPECT_EQ(hit, "A");
  EXPECT_EQ(ta.began, 1);
  EXPECT_EQ(ta.ended, 1);
  EXPECT_EQ(tb.began, 0);
  EXPECT_EQ(tb.ended, 0);
  // Between the two: nothing.
  EXPECT_EQ(Tap({540, 960}), "");
}

// A scale of zero has no inverse, so a point cannot be carried back into the object's own frame;
// such an object must be passed over rather than matched by accident.
TEST_F(UiPointer, AnObjectScaledToNothingTakesNoTouch) {
  GameObject& panel = canvas.AddChild("Panel");
  engine::UiBuild::Stretch(panel);
  panel.AddComponent<Image>();
  int clicks = 0;
  // Lies above the panel, so a tap that names the panel shows that this button was passed over.
  GameObject& gone = AddButton(canvas, "Gone", {300, 150}, {0, 0}, clicks);
  gone.GetTransform().localScale = {0, 0};
  GameObject& cam = scene.CreateRoot("Camera");
  cam.AddComponent<Camera>();
  GameObject& stone = scene.CreateRoot("Stone");
  stone.GetTransform().localPosition = {2, 0};
  stone.GetTransform().localScale = {0, 0};
  auto& touch = stone.AddComponent<CountingTouch>();
  touch.size = {1, 1};

  // Near the canvas origin and the world origin, where an unscaled frame would put them.
  for (Vec2 at : {Vec2{20, 20}, Vec2{540, 960}}) {
    EXPECT_EQ(Tap(at), "Panel") << at.x << ", " << at.y;
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(touch.began, 0);
  }
}

TEST_F(UiPointer, AGuiBoxTakesThePressBeforeTheCanvas) {
  int clicks = 0;
  AddButton(canvas, "Ok", {300, 150}, {0, 0}, clicks);
  // The box is recorded between Begin and End and stays in force after End, until another pass
  // replaces it. It spans x 400..700 and y 900..1020, around the tap.
  GuiPass::Begin(nullptr, 1080, 1920, {}, false, false, {});
  Gui::Box({400, 900, 300, 120}, "dialog");
  GuiPass::End();
  EXPECT_TRUE(GuiPass::CoversPoint({540, 960}));
  EXPECT_EQ(Tap({540, 960}), "GUI");
  EXPECT_EQ(clicks, 0);
  // A pass without boxes gives the point back to the canvas.
  GuiPass::Begin(nullptr, 1080, 1920, {}, false, false, {});
  GuiPass::End();
  EXPECT_EQ(Tap({540, 960}), "Ok");
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointer, TapFlipsAToggleAndShowsItsCheckmark) {
  GameObject& o = AddUi(canvas, "Music", {200, 200});
  o.AddComponent<Image>();
  auto& toggle = o.AddComponent<Toggle>();
  GameObject& mark = AddUi(o, "Checkmark", {100, 100});
  // Matches the toggle's starting state, off. The test never hands the mark to the toggle, which
  // has to find it among its children.
  mark.SetActive(false);
  std::vector<bool> changes;
  toggle.onValueChanged.Add("Test.Changed", o, [&](GameObject&, bool on) { changes.push_back(on); });
  Tap({540, 960});
  Tap({540, 960});
  Tap({540, 960});
  EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(toggle.IsOn());
  EXPECT_TRUE(mark.ActiveSelf());
  toggle.SetIsOn(true);  // no change, no event
  toggle.interactable = false;
  Tap({540, 960});
  // Covers both steps above: setting the value it already has and tapping while not interactable
  // leave the three recorded changes as they were.
  EXPECT_EQ(changes.size(), 3u);
}

// The exception must not escape from Dispatch. Log::Recent still holds the message although stderr
// output is off, and the release is completed, so the button does not stay pressed.
TEST_F(UiPointer, AnExceptionInAClickHandlerIsLoggedAndInputGoesOn) {
  GameObject& o = AddUi(canvas, "Bad", {300, 150});
  o.AddComponent<Image>();
  o.AddComponent<Button>().onClick.Add("Test.Throw", o, [](GameObject&) { throw std::runtime_error("broken handler"); });
  EXPECT_EQ(Tap({540, 960}), "Bad");
  bool logged = false;
  for (const auto& line : Log::Recent()) logged = logged || line.find("broken handler") != std::string::npos;
  EXPECT_TRUE(logged);
  EXPECT_FALSE(o.GetComponent<Button>()->Pressed());
}

}  // namespace
