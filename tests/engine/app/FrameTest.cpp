// The application's frame: the order of its steps, input through the normal path, the back
// key, virtual time, time standing still while suspended, screenshots.

#include <gtest/gtest-spi.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include "engine/app/Letterbox.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/gui/Gui.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/support/FileSystemLimits.h"
#include "tests/support/TestHarness.h"

namespace {

using namespace engine;
using sqtest::json;
using sqtest::SceneHarness;

// Runs whole application frames in small scenes and checks what happened in which frame and in
// what order. The components append words to one shared list as their callbacks run, and a test
// compares that list with the order it expects. The list is a static that outlives each test, so
// SetUp empties it, and tests clear it again after their warm-up frames. Input goes in through
// harness commands or queued pointer events, and its effects are read back from the components'
// fields.
std::vector<std::string>& Trace() {
  static std::vector<std::string> trace;
  return trace;
}

class Probe : public Component {
  ENGINE_COMPONENT(Probe)
 public:
  bool arm = false;     // next Update schedules an Invoke and a sequence for the frame after
  bool awaitShown = false;  // next Update queues work for once its frame has been shown
  // Off for the scene's second probe, so that a frame writes "gui" once even while two probes
  // update.
  bool traceGui = true;
  std::vector<std::uint64_t> backFrames;
  std::uint64_t waitStartFrame = 0, waitEndFrame = 0;

  // Flags that a test sets between frames are used up here in the next update. Each is lowered as
  // it is handled, so one request is made once.
  void Update() override {
    Trace().push_back("update");
    if (Input::BackKeyDown()) backFrames.push_back(Time::FrameCount());
    if (awaitShown) {
      awaitShown = false;
      FrameLoop::AfterFrameShown("probe", [] { Trace().push_back("shown"); });
    }
    if (arm) {
      arm = false;
      // Even with no delay the call does not run in this frame: StepsRunInFrameOrder empties the
      // trace afterwards and still finds "invoke" in the next frame, just ahead of the resumed
      // sequence.
      Invoke([] { Trace().push_back("invoke"); }, 0);
      StartSequence(AfterOneFrame());
    }
  }
  void OnGUI() override {
    if (traceGui) Trace().push_back("gui");
  }
  void OnDestroy() override { Trace().push_back("destroy"); }
  void StartShortWait() { StartSequence(ShortWait()); }

 private:
  Sequence AfterOneFrame() {
    co_await NextFrame();
    Trace().push_back("sequence");
  }
  Sequence ShortWait() {
    waitStartFrame = Time::FrameCount();
    co_await WaitSeconds(0.02);
    waitEndFrame = Time::FrameCount();
  }
};

class ClickTarget : public Component {
  ENGINE_COMPONENT(ClickTarget)
 public:
  int clicks = 0;
  bool started = false;
  // Copied at the moment of the click, because started alone would read true later even if the
  // click had come before Start.
  bool startedWhenClicked = false;
  void Start() override { started = true; }
  void Clicked() {
    ++clicks;
    startedWhenClicked = started;
    Trace().push_back("click");
    // Destroys another object during input handling, before that frame's updates. A scene without
    // Doomed, or a second click, finds null and skips this.
    if (auto* doomed = Owner().OwnerScene()->Find("Doomed")) Destroy(*doomed);
  }
};

// An immediate-mode button at the screen's top-left corner.
class GuiClicker : public Component {
  ENGINE_COMPONENT(GuiClicker)
 public:
  // The test's points depend on this size: (100, 50) is inside and (300, 50) is 100 pixels past
  // the right edge.
  static constexpr Rect kButton{0, 0, 200, 100};
  int clicks = 0;
  void OnGUI() override {
    if (Gui::Button(kButton, "Go")) ++clicks;
  }
};

GameObject& UiChild(GameObject& parent, const std::string& name, Vec2 size) {
  GameObject& o = parent.AddChild(name);
  o.Rect().sizeDelta = size;
  return o;
}

// A button in the middle of the screen, optionally under a full-screen backdrop image.
void BuildFrameScene(Scene& scene) {
  GameObject& main = scene.CreateRoot("MainProgramObj");
  main.AddComponent<Probe>();
  main.AddComponent<ClickTarget>();
  scene.CreateRoot("Doomed").AddComponent<Probe>().traceGui = false;
  GameObject& canvas = scene.CreateRoot("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& button = UiChild(canvas, "UnderButton", {400, 200});
  button.AddComponent<Image>();
  BindTo<ClickTarget>(button.AddComponent<Button>().onClick, main, "Clicked", [](ClickTarget& t) { t.Clicked(); });
  // Added after the button, so it lies over it and takes its taps when active, half-transparent or
  // not. It starts inactive, and the backdrop test turns it on.
  GameObject& backdrop = canvas.AddChild("Backdrop");
  backdrop.Rect().anchorMin = {0, 0};
  backdrop.Rect().anchorMax = {1, 1};
  backdrop.Rect().sizeDelta = {0, 0};
  backdrop.AddComponent<Image>().color = {0, 0, 0, 0.5f};
  backdrop.SetActive(false);
}

// Two buttons beyond the screen's left edge: one half on the screen, one wholly off it.
void BuildOffScreenScene(Scene& scene) {
  GameObject& main = scene.CreateRoot("MainProgramObj");
  main.AddComponent<ClickTarget>();
  GameObject& canvas = scene.CreateRoot("Canvas");
  canvas.AddComponent<Canvas>();
  // The screen is 1080 wide with its centre at 540. At x = -540 the 400-wide button is centred on
  // the left edge and shows its right half; at x = -900 its right side ends 160 pixels short of
  // the screen.
  for (auto [name, x] : {std::pair{"HalfOff", -540.0f}, std::pair{"WhollyOff", -900.0f}}) {
    GameObject& button = UiChild(canvas, name, {400, 200});
    button.Rect().anchoredPosition = {x, 0};
    button.AddComponent<Image>();
    BindTo<ClickTarget>(button.AddComponent<Button>().onClick, main, "Clicked", [](ClickTarget& t) { t.Clicked(); });
  }
}

class AppFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sqtest::RegisterScene("AppFrameScene", BuildFrameScene);
    sqtest::RegisterScene("OffScreenScene", BuildOffScreenScene);
    Trace().clear();
  }
};

TEST_F(AppFrameTest, StepsRunInFrameOrder) {
  SceneHarness h("AppFrameScene");
  // Two frames let the scene start, and the third uses up arm. The trace is then emptied so that
  // it holds the tap's frame alone.
  h.Step(2);
  h.Component<Probe>("MainProgramObj")->arm = true;
  h.Step();
  Trace().clear();
  h.Tap("UnderButton");
  // Input, then updates, then due calls before due sequences, then the GUI pass. The object
  // destroyed by the click is out of the frame at once; its teardown runs at the frame's end.
  std::vector<std::string> expected{"click", "update", "invoke", "sequence", "gui", "destroy"};
  // There is one "update" although the scene had two probes: Doomed left before the updates, while
  // its "destroy" comes last.
  EXPECT_EQ(Trace(), expected);
  EXPECT_EQ(h.Find("Doomed"), nullptr);
}

// What waits for a frame to be shown (a start's records) stays off that frame and runs once,
// before the next frame, or when the run ends after it.
TEST_F(AppFrameTest, WorkWaitingForAShownFrameRunsOnceBeforeTheNextFrameOrAtTheEnd) {
  {
    SceneHarness h("AppFrameScene");
    h.Step();
    h.Component<Probe>("MainProgramObj")->awaitShown = true;
    Trace().clear();
    // A frame: both probes' updates, then the GUI pass.
    const std::vector<std::string> frame{"update", "update", "gui"};
    h.Step();
    EXPECT_EQ(Trace(), frame);
    // The queued work comes before the first of these two frames, and the second shows that it
    // does not run again.
    h.Step(2);
    std::vector<std::string> expected = frame;
    expected.push_back("shown");
    expected.insert(expected.end(), frame.begin(), frame.end());
    expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_EQ(Trace(), expected);
    // Queued once more, but no further frame follows the one that shows it. Leaving the block ends
    // the run, which has to do the work itself.
    h.Component<Probe>("MainProgramObj")->awaitShown = true;
    h.Step();
    Trace().clear();
  }
  EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "shown"), 1);
  EXPECT_EQ(Trace().front(), "shown") << "the run's end does it, before the scene goes";
}

TEST_F(AppFrameTest, ATapInTheFirstFrameOfASceneFindsItStarted) {
  SceneHarness h("AppFrameScene");
  EXPECT_EQ(h.Tap("UnderButton"), "UnderButton");  // the scene's first frame
  auto* target = h.Component<ClickTarget>("MainProgramObj");
  EXPECT_EQ(target->clicks, 1);
  EXPECT_TRUE(target->startedWhenClicked);
}

TEST_F(AppFrameTest, OnlyThePartOfAnObjectOnTheScreenTakesATap) {
  SceneHarness h("OffScreenScene");
  h.Step();
  // An object partly on the screen can still be tapped by name, while one wholly off it is refused
  // with an error and gets no click.
  EXPECT_EQ(h.Tap("HalfOff"), "HalfOff");
  json off = h.Command({{"cmd", "tap"}, {"name", "WhollyOff"}});
  EXPECT_EQ(off["ok"], false);
  EXPECT_NE(off.value("error", "").find("off the screen"), std::string::npos) << off.dump();
  EXPECT_EQ(h.Component<ClickTarget>("MainProgramObj")->clicks, 1);
}

TEST_F(AppFrameTest, BackdropTakesTheTapMeantForTheButtonUnderIt) {
  struct Case {
    bool backdropActive;
    const char* hit;
    int clicks;
  };
  for (Case c : {Case{true, "Backdrop", 0}, Case{false, "UnderButton", 1}}) {
    SCOPED_TRACE(c.hit);
    SceneHarness h("AppFrameScene");
    h.Find("Backdrop")->SetActive(c.backdropActive);
    h.Step();
    // Tap returns the name of the object that took the tap, which need not be the one asked for,
    // so a caller has to compare it.
    EXPECT_EQ(h.Tap("UnderButton"), c.hit);
    EXPECT_EQ(h.Component<ClickTarget>("MainProgramObj")->clicks, c.clicks);
  }
}

TEST_F(AppFrameTest, GuiButtonClicksOnlyWhenPressAndReleaseAreOnIt) {
  struct Case {
    const char* name;
    Vec2 down, up;
    int clicks;
  };
  const Case cases[] = {
      {"tap on it", {100, 50}, {100, 50}, 1},
      {"tap beside it", {300, 50}, {300, 50}, 0},
      {"pressed on it, released beside it", {100, 50}, {300, 50}, 0},
      {"pressed beside it, released on it", {300, 50}, {100, 50}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneHarness h("AppFrameScene");
    auto& clicker = h.Find("MainProgramObj")->AddComponent<GuiClicker>();
    h.Step();
    // Press and release are queued in separate frames, so the button has to remember across OnGUI
    // calls where the press began. The last two steps would also show a click counted twice.
    h.Impl().QueuePointer({PointerEvent::Type::Down, c.down, 0});
    h.Step();
    h.Impl().QueuePointer({PointerEvent::Type::Up, c.up, 0});
    h.Step(2);
    EXPECT_EQ(clicker.clicks, c.clicks);
  }
}

TEST_F(AppFrameTest, BackKeyIsDownForExactlyOneFrame) {
  SceneHarness h("AppFrameScene");
  h.Step();
  json reply = h.Ok({{"cmd", "back"}});
  h.Step(3);
  auto& frames = h.Component<Probe>("MainProgramObj")->backFrames;
  ASSERT_EQ(frames.size(), 1u);
  // The back command runs the key's frame itself. If that was frame 2, the three steps after it
  // leave the count at 5, and 5 - 3 = 2 is the one frame recorded.
  EXPECT_EQ(frames[0], Time::FrameCount() - 3);
  EXPECT_EQ(reply["frame"], h.Impl().frame - 3);
}

// Records the keys of each frame; takes Enter when `takeEnter`, claims text entry when `claim`.
class KeyProbe : public Component {
  ENGINE_COMPONENT(KeyProbe)
 public:
  bool claim = false;
  bool back = false, backspace = false, escape = false, enterTaken = false, enterSeenAfter = false;
  std::string text;
  void Update() override {
    // The claim is made anew in each update. The test steps twice first, so that claims have been
    // made before Backspace arrives.
    if (claim) Input::ClaimTextEntry();
    back = Input::BackKeyDown();
    backspace = Input::KeyDown(Key::Backspace);
    escape = Input::KeyDown(Key::Escape);
    // TakeKey has to come before the next read, which is there to show that a key once taken is no
    // longer down.
    enterTaken = Input::TakeKey(Key::Enter);
    enterSeenAfter = Input::KeyDown(Key::Enter);
    text = Input::TypedText();
  }
};

TEST_F(AppFrameTest, BackspaceIsTheBackKeyUnlessTheSceneTakesText) {
  for (bool claim : {false, true}) {
    SCOPED_TRACE(claim ? "text entry claimed" : "no text entry");
    SceneHarness h("AppFrameScene");
    auto& probe = h.Find("MainProgramObj")->AddComponent<KeyProbe>();
    probe.claim = claim;
    h.Step(2);
    // The key command runs the frame in which the key is down, so the probe can be read right
    // after it with no step between.
    h.Ok({{"cmd", "key"}, {"key", "Backspace"}});
    EXPECT_TRUE(probe.backspace);
    // Backspace itself is seen in both cases; the claim decides just whether it also counts as the
    // back key.
    EXPECT_EQ(probe.back, !claim);
    h.Ok({{"cmd", "key"}, {"key", "Escape"}});
    EXPECT_TRUE(probe.escape);
    EXPECT_TRUE(probe.back) << "Escape is always the back key";
    h.Ok({{"cmd", "key"}, {"key", "Enter"}});
    EXPECT_TRUE(probe.enterTaken);
    EXPECT_FALSE(probe.enterSeenAfter) << "a taken key is gone for later readers";
    EXPECT_FALSE(probe.back);
    h.Ok({{"cmd", "type"}, {"text", "北京"}});
    EXPECT_EQ(probe.text, "北京");
    h.Step();
    EXPECT_EQ(probe.text, "") << "typed text lasts one frame";
    EXPECT_FALSE(h.Command({{"cmd", "key"}, {"key", "F13"}}).value("ok", true));
  }
}

TEST_F(AppFrameTest, VirtualTimeAdvancesOneSixtiethPerFrame) {
  SceneHarness h("AppFrameScene");
  // 90 frames at 1/60 s make 1.5 s, and the half-second wait below adds 30 more frames for 2.0 s.
  EXPECT_DOUBLE_EQ(h.Ok({{"cmd", "step"}, {"frames", 90}})["time"].get<double>(), 1.5);
  EXPECT_FLOAT_EQ(Time::Delta(), 1.0f / 60);
  EXPECT_DOUBLE_EQ(h.Ok({{"cmd", "wait"}, {"seconds", 0.5}})["time"].get<double>(), 2.0);
  // A wait of 0.02 s at 60 frames a second resumes two frames later, never in the same one.
  h.Component<Probe>("MainProgramObj")->StartShortWait();
  h.Step(3);
  auto* probe = h.Component<Probe>("MainProgramObj");
  // One frame gives about 0.0167 s, short of 0.02 s; two give about 0.0333 s, which is enough.
  EXPECT_EQ(probe->waitEndFrame, probe->waitStartFrame + 2);
}

TEST_F(AppFrameTest, GameTimeStandsStillWhileSuspended) {
  SceneHarness h("AppFrameScene");
  h.Step(10);
  double before = Time::Now();
  // Steps are still accepted while suspended, but with a delta of 0. The first frame after
  // resuming adds one ordinary 1/60 s and does not make up for the ten before it.
  h.App().SetSuspended(true);
  h.Step(10);
  EXPECT_DOUBLE_EQ(Time::Now(), before);
  EXPECT_EQ(Time::Delta(), 0);
  h.App().SetSuspended(false);
  h.Step();
  EXPECT_DOUBLE_EQ(Time::Now(), before + 1.0 / 60);
}

TEST_F(AppFrameTest, RealClockSkipsTheSuspendedSpan) {
  SceneHarness h("AppFrameScene", [](AppOptions& o) {
    // Virtual time would add a fixed step per frame and hide the sleep, so this test needs the
    // real clock.
    o.automation = false;
    o.virtualTime = false;
  });
  h.App().Step();
  h.App().SetSuspended(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  h.App().Step();
  h.App().SetSuspended(false);
  h.App().Step();
  double resumedAt = h.Impl().now;
  h.App().Step();
  // The 300 ms in the background never reach the game clock.
  EXPECT_LT(h.Impl().now, 0.2);
  EXPECT_GE(h.Impl().now, resumedAt);
}

// Reads the size from the file's header without decoding the picture. A PNG opens with an 8-byte
// signature, then 8 bytes for the IHDR chunk's length and type, so width and height are the
// big-endian numbers at bytes 16 and 20. A missing, short or non-PNG file gives {0, 0}, which
// matches no expected size.
std::pair<std::uint32_t, std::uint32_t> PngSize(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char head[24] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!in || !std::equal(kSignature, kSignature + 8, head)) return {0, 0};
  // The top byte is widened before its shift because moving a byte of 128 or more up 24 places
  // would overflow a signed int. For 1080 the bytes are 0, 0, 4 and 56, and 4 * 256 + 56 = 1080.
  auto be = [&](int at) { return (std::uint32_t(head[at]) << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
  return {be(16), be(20)};
}

TEST_F(AppFrameTest, ScreenshotIsAPngOfTheScreenSize) {
  struct Case {
    int w, h;
  };
  for (Case c : {Case{0, 0}, Case{540, 960}, Case{1440, 1920}}) {
    SceneHarness h("AppFrameScene", [&](AppOptions& o) {
      o.screenWidth = c.w;
      o.screenHeight = c.h;
    });
    h.Step();
    std::string file = h.Data().File("shot.png");
    json reply = h.Ok({{"cmd", "screenshot"}, {"file", file}});
    // A size of 0 in the options gives the default screen of 1080x1920.
    int w = c.w ? c.w : 1080, hh = c.h ? c.h : 1920;
    EXPECT_EQ(reply["size"], json::array({w, hh}));
    EXPECT_EQ(PngSize(file), std::make_pair(std::uint32_t(w), std::uint32_t(hh)));
  }
}

TEST_F(AppFrameTest, AScreenshotThatCannotBeWrittenSaysSo) {
  SceneHarness h("AppFrameScene");
  h.Step();
  const std::string file = h.Data().File("shot.png");
  json reply;
  {
    // The limit lasts for this one command and ends with the block, before the checks. The reply
    // is declared outside so that it survives.
    sqtest::FullDisk full(64);
    reply = h.Command({{"cmd", "screenshot"}, {"file", file}});
  }
  EXPECT_EQ(reply["ok"], false);
  EXPECT_NE(reply.value("error", "").find("cannot write"), std::string::npos) << reply.dump();
  EXPECT_FALSE(std::filesystem::exists(file)) << "no half-written picture is left";
}

TEST(AppWindowTest, ScreenKeepsItsAspectInAnyWindow) {
  struct Case {
    int windowW, windowH;
    Rect box;
    Vec2 click, onScreen;  // a window point and where it lands on the 540x960 screen
  };
  const Case cases[] = {
      {540, 960, {0, 0, 540, 960}, {270, 480}, {270, 480}},
      {1080, 960, {270, 0, 540, 960}, {270, 480}, {0, 480}},        // bars left and right
      {540, 1920, {0, 480, 540, 960}, {270, 1440}, {270, 960}},     // bars above and below
      {1080, 1920, {0, 0, 1080, 1920}, {1080, 1920}, {540, 960}},  // scaled up
      {1080, 960, {270, 0, 540, 960}, {100, 100}, {-170, 100}},     // in a bar: off the screen
  };
  for (const Case& c : cases) {
    // The box is the largest 540:960 area centred in the window. A click is moved by the box's
    // corner and divided by its scale: (270, 1440) in the 540x1920 window becomes (270, 960), and
    // (1080, 1920) in the doubled one becomes (540, 960). A point in a bar is not clamped: 100 -
    // 270 = -170.
    Rect box = LetterboxRect(c.windowW, c.windowH, 540, 960);
    EXPECT_EQ(box, c.box) << c.windowW << "x" << c.windowH;
    EXPECT_EQ(WindowToScreen(c.click, box, 540, 960), c.onScreen) << c.windowW << "x" << c.windowH;
  }
  int w = 0, h = 0;
  // The window fills nine tenths of the side that limits it: 1080 * 0.9 = 972 high, and 972 * 9 /
  // 16 = 546.75 is cut to 546. In the narrow case 800 * 0.9 = 720 wide gives 720 * 16 / 9 = 1280
  // high.
  FitWindow(1920, 1080, 9, 16, w, h);  // a landscape desktop: as tall as fits
  EXPECT_EQ(h, 972);
  EXPECT_EQ(w, 546);
  FitWindow(800, 2560, 9, 16, w, h);  // a narrow one: as wide as fits
  EXPECT_EQ(w, 720);
  EXPECT_EQ(h, 1280);
}

}  // namespace

// A scene test fails when the game logs a missing sprite or clip, unless it allows it.
TEST_F(AppFrameTest, AMissingResourceFailsTheSceneTest) {
  // The errors logged below are expected, so they are kept out of the output. The last line has to
  // turn logging back on, since SetUp does not.
  Log::SetStderrEnabled(false);
  // The harness is created and destroyed inside the macro's statement, so a failure it raises as
  // late as its destruction is still caught. The macro wants exactly one non-fatal failure
  // containing the text.
  EXPECT_NONFATAL_FAILURE(
      {
        SceneHarness h("AppFrameScene");
        Resources::LoadSprite("UI/no_such_sprite");
      },
      "resource not found: sprite \"UI/no_such_sprite\"");
  EXPECT_NONFATAL_FAILURE(
      {
        SceneHarness h("AppFrameScene");
        Resources::LoadAudio("Audio/no_such_clip");
      },
      "resource not found: clip \"Audio/no_such_clip\"");
  {
    // The same load as in the first case, now allowed. No macro surrounds it, so a failure raised
    // here would fail the test.
    SceneHarness h("AppFrameScene");
    h.AllowMissingResources();
    Resources::LoadSprite("UI/no_such_sprite");
  }
  Log::SetStderrEnabled(true);
}
