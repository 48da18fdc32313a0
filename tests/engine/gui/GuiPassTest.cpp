/*
 * Checks the immediate-mode GUI, where a component's OnGUI both draws its widgets and asks whether
 * they were clicked. Each pass goes through Begin with the pointer state, Run over the scene and
 * then End, and the tests feed in made-up pointers. Button presses depend on state kept from one
 * pass to the next, so the order of passes matters. The last test draws into a software target and
 * reads pixels back.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiPass.h"
#include "engine/render/FrameRenderer.h"
#include "tests/engine/RenderTestSupport.h"

using namespace engine;

namespace {

class Dialog : public Component {
  ENGINE_COMPONENT(Dialog)
 public:
  // Spans x 100 to 300 and y 100 to 180, so the test's inside point (200, 140) is its centre.
  Rect button{100, 100, 200, 80};
  int clicks = 0;
  bool tinted = false;
  void OnGUI() override {
    if (tinted) Gui::SetBackgroundColor({1, 0, 0, 1});
    // A copy, so the changes below leave the shared skin alone.
    GuiStyle style = Gui::Skin().box;
    // White shows the tint unchanged, and square corners keep the pixel at (5, 305) filled, close
    // to the box's corner at (0, 300).
    style.background = Color::White();
    style.cornerRadius = 0;
    Gui::Box({0, 300, 200, 100}, "框 Box", style);
    if (Gui::Button(button, "OK")) ++clicks;
  }
};

class Thrower : public Component {
  ENGINE_COMPONENT(Thrower)
 public:
  void OnGUI() override { throw std::runtime_error("broken gui"); }
};

// The pointer as one pass sees it. A click needs both ends on the button: `pressedAt` says where
// the press began, `at` where the pointer is now.
struct Pointer {
  Vec2 at;
  bool down;
  bool released;
  Vec2 pressedAt;
};

TEST(GuiPassTest, ButtonIsTrueInThePassInWhichAClickOnItCompletes) {
  Log::SetStderrEnabled(false);
  // Built directly and never run by the frame loop, so OnGUI is driven only by the passes below.
  Scene scene("Gui");
  Dialog& dialog = scene.CreateRoot("Dialog").AddComponent<Dialog>();
  scene.CreateRoot("Broken").AddComponent<Thrower>();
  Vec2 inside{200, 140}, outside{500, 500};
  const struct {
    const char* name;
    Pointer pointer;
    int clicks;
  } cases[] = {
      {"hovering", {inside, false, false, inside}, 0},
      {"held down", {inside, true, false, inside}, 0},
      {"released inside after pressing inside", {inside, false, true, inside}, 1},
      {"pressed outside, released inside", {inside, false, true, outside}, 0},
      {"pressed inside, released outside", {outside, false, true, inside}, 0},
  };
  for (const auto& c : cases) {
    dialog.clicks = 0;
    // With a null renderer the pass handles input without drawing.
    GuiPass::Begin(nullptr, 1080, 1920, c.pointer.at, c.pointer.down, c.pointer.released, c.pointer.pressedAt);
    GuiPass::Run(scene);  // the thrower's error ends only its own call
    GuiPass::End();
    EXPECT_EQ(dialog.clicks, c.clicks) << c.name;
  }
  bool logged = false;
  for (const auto& line : Log::Recent()) logged = logged || line.find("Thrower.OnGUI") != std::string::npos;
  EXPECT_TRUE(logged) << "the error names the hook that threw";
  // The covered areas can still be asked for after End: this point lies in the button, the next
  // one in the box.
  EXPECT_TRUE(GuiPass::CoversPoint({150, 120}));
  EXPECT_TRUE(GuiPass::CoversPoint({10, 350}));
  EXPECT_FALSE(GuiPass::CoversPoint({600, 600}));
  // Outside a pass nothing is drawn and no button answers.
  EXPECT_FALSE(Gui::Button({0, 0, 1080, 1920}, "x"));
  Log::SetStderrEnabled(true);
}

// Two buttons drawn one over the other: a click goes to the top one alone, the one a
// press on that spot claimed, however the press and release fall into passes.
class Overlapping : public Component {
  ENGINE_COMPONENT(Overlapping)
 public:
  int under = 0, over = 0;
  void OnGUI() override {
    // The two buttons share x 300 to 500. This one is asked first, before the pass has come to the
    // one on top, so it can decline the click only through what an earlier pass recorded.
    if (Gui::Button({100, 100, 400, 200}, "Under")) ++under;
    if (Gui::Button({300, 100, 400, 200}, "Over")) ++over;
  }
};

TEST(GuiPassTest, APressClaimsTheTopmostButtonAndOnlyItReportsTheRelease) {
  Scene scene("Gui");
  Overlapping& gui = scene.CreateRoot("Gui").AddComponent<Overlapping>();
  auto pass = [&](Vec2 at, bool down, bool released, Vec2 pressedAt) {
    GuiPass::Begin(nullptr, 1080, 1920, at, down, released, pressedAt);
    GuiPass::Run(scene);
    GuiPass::End();
  };
  // The first point lies in the shared strip, the second left of where "Over" begins at x 300.
  const Vec2 both{400, 200}, underOnly{150, 200};
  // A press on buttons no pass has shown yet claims nothing.
  pass(both, false, true, both);
  EXPECT_EQ(gui.under + gui.over, 0);
  const struct {
    const char* name;
    Vec2 at;
    bool heldFirst;  // pressed in one pass, released in the next; else a tap within one pass
    int under, over;
  } cases[] = {
      {"tap where they overlap", both, false, 0, 1},
      {"press and release where they overlap", both, true, 0, 1},
      {"tap on the lower one alone", underOnly, false, 1, 0},
  };
  for (const auto& c : cases) {
    gui.under = gui.over = 0;
    // The pointer is kept off both buttons; this pass only makes their places known for the press
    // that follows.
    pass({900, 900}, false, false, {});  // what the player sees before pressing
    if (c.heldFirst) pass(c.at, true, false, c.at);
    pass(c.at, false, true, c.at);
    EXPECT_EQ(gui.under, c.under) << c.name;
    EXPECT_EQ(gui.over, c.over) << c.name;
  }
}

TEST(GuiPassTest, BoxesDrawOverTheFrameWithTheBackgroundTint) {
  rendertest::SoftwareTarget target(540, 960);
  Scene scene("Gui");
  Dialog& dialog = scene.CreateRoot("Dialog").AddComponent<Dialog>();
  FrameRenderer renderer(target.Renderer());
  auto pass = [&] {
    // The scene is drawn first in each pass, so the GUI lands on a fresh frame and not on the
    // previous box.
    renderer.Render(scene, 540, 960, 0);
    GuiPass::Begin(target.Renderer(), 540, 960, {}, false, false, {});
    GuiPass::Run(scene);
    GuiPass::End();
  };
  pass();
  target.Save("gui-box");
  EXPECT_TRUE(rendertest::Near(target.Pixel(5, 305), 255, 255, 255, 2));
  // Just right of the box, which ends at x 200, the black of the empty scene remains.
  EXPECT_TRUE(rendertest::Near(target.Pixel(250, 305), 0, 0, 0, 2));
  dialog.tinted = true;
  pass();
  EXPECT_TRUE(rendertest::Near(target.Pixel(5, 305), 255, 0, 0, 2));
  // The tint lasts for one pass only.
  dialog.tinted = false;
  pass();
  EXPECT_TRUE(rendertest::Near(target.Pixel(5, 305), 255, 255, 255, 2));
  // The size of the last pass stays readable after it has ended.
  EXPECT_EQ(Screen::Width(), 540);
  EXPECT_EQ(Screen::Height(), 960);
}

}  // namespace
