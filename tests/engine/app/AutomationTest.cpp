// The automation protocol in-process: every command's reply, object addressing and the
// object reply, and errors that leave the game as it was.

#include <sstream>

#include "engine/app/AutomationServer.h"
#include "engine/app/DialogReport.h"
#include "engine/core/Inspect.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/support/TestHarness.h"

namespace {

using namespace engine;
using sqtest::json;
using sqtest::SceneHarness;

// Builds small scenes from real engine components, sends JSON commands through a SceneHarness, and
// checks both the reply and what the scene's components recorded. Taps and choices reach
// AutoProgram's handlers through labelled bindings, and its fields come back through
// InspectFields, so a test can compare what a command claimed with what the game received. SetUp
// registers the scene builders by name before a harness starts one of them. Frames run when a
// command or Step asks for them, so a test that needs started objects steps first.
class AutoProgram : public Component {
  ENGINE_COMPONENT(AutoProgram)
 public:
  int gOkCount = 0;
  std::vector<bool> gSwitchCalls;
  std::vector<int> gChoiceCalls;
  // Mixes Chinese and ASCII text so that the inspect reply is checked for carrying UTF-8 through
  // JSON unchanged.
  std::string gName = "自动 auto";

  void Start() override {
    // The delay gives the wait test something to wait for. The lookup has to include inactive
    // objects, since the panel it turns on is still inactive then.
    Invoke([this] { Owner().OwnerScene()->FindIncludingInactive("HiddenPanel")->SetActive(true); }, 0.5);
  }
  void OkProcess() { ++gOkCount; }
  // Every call is kept, not just the last value, so a test can tell one switch from two.
  void SwitchChanged(bool on) { gSwitchCalls.push_back(on); }
  void ChoiceChanged(int index) { gChoiceCalls.push_back(index); }
  // The keys written here are the ones the tests read from the inspect reply, so renaming one
  // means changing those tests too.
  void InspectFields(FieldWriter& out) const override {
    out.Field("gOkCount", gOkCount);
    out.Field("gSwitchCalls", gSwitchCalls);
    out.Field("gChoiceCalls", gChoiceCalls);
    out.Field("gName", gName);
  }
};

class AutoDialog : public Component, public DialogReporter {
  ENGINE_COMPONENT(AutoDialog)
 public:
  // The values are positional: open, title, message, buttons, tag, loading and guiOpen, as the
  // dialog test's expected reply shows. Swapping two of the strings would still compile.
  DialogReport ReportDialog() const override { return {true, "info", "消息", {"Yes", "No"}, "prompt", false, false}; }
};

// Places a child by its offset from the parent's centre in canvas units, y upwards. On the
// 1080x1920 screen OkButton at {0, -400} has its centre at 540 across and 960 + 400 = 1360 down.
GameObject& Child(GameObject& parent, const std::string& name, Vec2 position, Vec2 size) {
  GameObject& o = parent.AddChild(name);
  o.Rect().anchoredPosition = position;
  o.Rect().sizeDelta = size;
  return o;
}

// Sizes and positions here feed the tests' expected numbers: moving Box changes its rect replies,
// and moving OkButton breaks the tap at (540, 1360). withDialog decides whether the scene has a
// DialogReporter, which makes the difference between an open and a closed dialog reply.
void BuildAutomationScene(Scene& scene, bool withDialog) {
  GameObject& main = scene.CreateRoot("MainProgramObj");
  main.AddComponent<AutoProgram>();
  if (withDialog) scene.CreateRoot("DialogProgramObj").AddComponent<AutoDialog>();
  GameObject& canvas = scene.CreateRoot("Canvas");
  canvas.AddComponent<Canvas>();
  Child(canvas, "Box", {0, 0}, {200, 100}).AddComponent<Image>().color = {1, 0, 0, 1};
  auto& title = Child(canvas, "Title", {0, 700}, {800, 120}).AddComponent<Text>();
  title.text = "<b>标题</b> Title";
  title.color = Color::White();

  GameObject& ok = Child(canvas, "OkButton", {0, -400}, {300, 120});
  ok.AddComponent<Image>();
  // The label "AutoProgram.OkProcess" is what get finds the button by and what onClick lists. Its
  // method part is a string apart from the lambda, so the two must be kept in step by hand.
  BindTo<AutoProgram>(ok.AddComponent<Button>().onClick, main, "OkProcess", [](AutoProgram& p) { p.OkProcess(); });
  Child(ok, "Text", {0, 0}, {300, 120}).AddComponent<Text>().text = "OK";

  GameObject& sw = Child(canvas, "Switch", {-300, -700}, {200, 100});
  sw.AddComponent<Image>();
  auto& toggle = sw.AddComponent<Toggle>();
  // The switch is put on before its handler is bound, so gSwitchCalls stays empty until a command
  // really switches it.
  toggle.SetIsOn(true, false);
  BindTo<AutoProgram>(toggle.onValueChanged, main, "SwitchChanged", [](AutoProgram& p, bool on) { p.SwitchChanged(on); });

  GameObject& choice = Child(canvas, "Choice", {300, -700}, {300, 100});
  choice.AddComponent<Image>();
  auto& dropdown = choice.AddComponent<Dropdown>();
  dropdown.options = {"A", "B", "C"};
  BindTo<AutoProgram>(dropdown.onValueChanged, main, "ChoiceChanged", [](AutoProgram& p, int i) { p.ChoiceChanged(i); });

  // Only the panel is switched off; the label keeps its own active flag. That gives the tests an
  // object that is active itself but not in the hierarchy.
  GameObject& hidden = Child(canvas, "HiddenPanel", {0, 300}, {400, 200});
  Child(hidden, "HiddenLabel", {0, 0}, {400, 200}).AddComponent<Text>().text = "北";
  hidden.SetActive(false);
  const char* words[] = {"北", "京", "北"};
  // Item1 to Item3 stand at x = -300, 0 and 300. The first and last share a text, so adding a text
  // filter picks fewer objects than the prefix alone.
  for (int i = 0; i < 3; ++i)
    Child(canvas, "Item" + std::to_string(i + 1), {-300.0f + 300 * i, 500}, {100, 100}).AddComponent<Text>().text = words[i];
}

// A toggle that destroys itself when switched, and a drop-down whose choice leaves the scene.
void BuildGoneScene(Scene& scene) {
  GameObject& canvas = scene.CreateRoot("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& sw = Child(canvas, "VanishingSwitch", {0, 300}, {200, 100});
  sw.AddComponent<Image>();
  // The handler destroys the object whose toggle is being commanded, so whatever the command does
  // after its tap has to cope with the control being gone.
  sw.AddComponent<Toggle>().onValueChanged.Add("Test.Vanish", sw, [](GameObject& o, bool) { Destroy(o); });
  GameObject& choice = Child(canvas, "LeavingChoice", {0, -300}, {300, 100});
  choice.AddComponent<Image>();
  auto& dropdown = choice.AddComponent<Dropdown>();
  dropdown.options = {"Stay", "Leave"};
  // The index is ignored: any change of choice leaves for the scene the test then expects to be
  // in.
  dropdown.onValueChanged.Add("Test.Leave", choice, [](GameObject&, int) { SceneManager::LoadScene("AutomationScene"); });
}

class CountingTouch : public TouchArea {
  ENGINE_COMPONENT(CountingTouch)
 public:
  int began = 0, ended = 0;
  void OnTouchBegan() override { ++began; }
  void OnTouchEnded() override { ++ended; }
};

// A touch area in the world, under a full-screen UI backdrop.
void BuildWorldScene(Scene& scene) {
  scene.CreateRoot("Main Camera").AddComponent<Camera>().orthographicSize = 5;
  GameObject& thing = scene.CreateRoot("WorldThing");
  thing.GetTransform().localPosition = {1, 2};
  thing.AddComponent<CountingTouch>().size = {2, 1};
  GameObject& canvas = scene.CreateRoot("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& backdrop = canvas.AddChild("Backdrop");
  // Anchors at opposite corners with a zero sizeDelta stretch the backdrop over the whole canvas,
  // so it covers the world object on the screen.
  backdrop.Rect().anchorMin = {0, 0};
  backdrop.Rect().anchorMax = {1, 1};
  backdrop.Rect().sizeDelta = {0, 0};
  backdrop.AddComponent<Image>();
}

class AutomationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sqtest::RegisterScene("AutomationScene", [](Scene& s) { BuildAutomationScene(s, true); });
    sqtest::RegisterScene("AutomationSceneNoDialog", [](Scene& s) { BuildAutomationScene(s, false); });
    sqtest::RegisterScene("AutomationWorldScene", BuildWorldScene);
    sqtest::RegisterScene("AutomationGoneScene", BuildGoneScene);
  }
};

// Each row is a line sent as it is and a part of the error it must bring. The rows go to one
// harness in turn, so a command that did change something would show in the checks after the loop.
TEST_F(AutomationTest, FailingCommandsSayWhyAndChangeNothing) {
  SceneHarness h("AutomationScene");
  h.Step();
  struct Case {
    const char* line;
    const char* error;
  };
  const Case cases[] = {
      {"not json", "invalid JSON"},
      {"[1,2]", "JSON object"},
      {R"({"frames":1})", "missing \"cmd\""},
      {R"({"cmd":"fly"})", "unknown command: \"fly\""},
      {R"({"cmd":"get","name":"Nope"})", "unknown object: name \"Nope\""},
      {R"({"cmd":"get","path":"Canvas/Nope"})", "unknown object: path \"Canvas/Nope\""},
      {R"({"cmd":"get"})", "needs \"name\""},
      {R"({"cmd":"inspect","component":"Nope"})", "unknown component: \"Nope\""},
      {R"({"cmd":"step","frames":0})", "at least 1"},
      {R"({"cmd":"step","frames":366666666666})", "at most 36000"},
      {R"({"cmd":"step","frames":"2"})", "integer"},
      {R"({"cmd":"wait","seconds":-1})", "negative"},
      {R"({"cmd":"wait_for","scene":"NoSuchScene"})", "unknown scene"},
      {R"({"cmd":"tap","name":"HiddenLabel"})", "not active"},
      {R"({"cmd":"tap_at","x":10})", "missing \"y\""},
      {R"({"cmd":"tap_at","x":10,"y":1e300})", "screen coordinates"},
      {R"({"cmd":"toggle","name":"Box","on":true})", "has no Toggle"},
      {R"({"cmd":"toggle","name":"Switch"})", "missing \"on\""},
      {R"({"cmd":"select","name":"Choice","index":5})", "out of range"},
      {R"({"cmd":"set","network":false,"ads":"sometimes"})", "unknown \"ads\" mode"},
      {R"({"cmd":"set","volume":3})", "unknown setting"},
      {R"({"cmd":"set"})", "set needs"},
      {R"({"cmd":"screenshot"})", "missing \"file\""},
      {"", "empty line"},
      {" \t", "empty line"},
      {R"({"cmd":"wait","seconds":1e300})", "at most"},
      {R"({"cmd":"wait_for","scene":"AutomationScene","timeout":1e20})", "at most"},
      {R"({"cmd":"screenshot","file":"shot.png\u0000.txt"})", "NUL"},
      {R"({"cmd":"screenshot","file":"/no/such/folder/shot.png"})", "cannot write"},
  };
  // The scene reply includes the frame number, so comparing it before and after also shows that
  // none of the failing commands ran a frame.
  auto before = h.Ok({{"cmd", "scene"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    json reply = json::parse(h.Driver().ExecuteLine(c.line));
    EXPECT_EQ(reply["ok"], false);
    EXPECT_NE(reply.value("error", "").find(c.error), std::string::npos) << reply.dump();
  }
  EXPECT_EQ(h.Ok({{"cmd", "scene"}}), before);
  // One failing line asks for network off together with a bad ads mode. Network still being on
  // shows that the good half of a bad command is not applied.
  EXPECT_TRUE(h.Device().network);
  EXPECT_EQ(h.Ads().Mode(), AdMode::Fill);
  EXPECT_EQ(h.Inspect("AutoProgram")["gSwitchCalls"], json::array());
}

TEST_F(AutomationTest, ObjectReplyHasTheFieldsThatApply) {
  SceneHarness h("AutomationScene");
  h.Step();
  json box = h.Get("Box");
  EXPECT_EQ(box["path"], "Canvas/Box");
  // Left, top, width and height in pixels: the centre (540, 960) less half of 200x100 gives 440
  // and 910.
  EXPECT_EQ(box["rect"], json::parse("[440,910,200,100]"));
  EXPECT_EQ(box["color"], json::parse("[1,0,0,1]"));
  EXPECT_EQ(box["sprite"], "");
  EXPECT_EQ(box["imageEnabled"], true);
  EXPECT_EQ(box["components"], json::array({"Image"}));
  // Keys that do not apply are left out, so their presence alone tells a client what the object
  // has.
  EXPECT_FALSE(box.contains("text"));
  EXPECT_FALSE(box.contains("onClick"));

  json title = h.Get("Title");
  EXPECT_EQ(title["text"], "<b>标题</b> Title");
  EXPECT_EQ(title["textEnabled"], true);

  // Here the button is addressed by its handler's label instead of its name.
  json ok = h.Ok({{"cmd", "get"}, {"onClick", "AutoProgram.OkProcess"}})["object"];
  EXPECT_EQ(ok["name"], "OkButton");
  EXPECT_EQ(ok["onClick"], json::array({"AutoProgram.OkProcess"}));
  EXPECT_EQ(ok["interactable"], true);
  EXPECT_EQ(ok["children"], json::array({"Text"}));
  EXPECT_EQ(ok["text"], "OK");  // a button reads as its label

  EXPECT_EQ(h.Get("Switch")["toggle"], true);
  EXPECT_EQ(h.Get("Choice")["dropdown"], json::parse(R"({"value":0,"options":["A","B","C"]})"));

  // A path reaches objects under an inactive parent. The label's own flag is on while the panel
  // above it is off, so the two activity fields differ.
  json hidden = h.Ok({{"cmd", "get"}, {"path", "Canvas/HiddenPanel/HiddenLabel"}})["object"];
  EXPECT_EQ(hidden["active"], true);
  EXPECT_EQ(hidden["activeInHierarchy"], false);
}

TEST_F(AutomationTest, RectsAreScreenPixelsForEveryScreenSize) {
  struct Case {
    int w, h;
    const char* rect;
  };
  // The canvas is 1920 units high: a 200x100 box in the middle scales with the height.
  for (Case c : {Case{1080, 1920, "[440,910,200,100]"}, Case{540, 960, "[220,455,100,50]"},
                 Case{1440, 1920, "[620,910,200,100]"}}) {
    SCOPED_TRACE(c.rect);
    SceneHarness h("AutomationScene", [&](AppOptions& o) {
      o.screenWidth = c.w;
      o.screenHeight = c.h;
    });
    h.Step();
    // The scale is height / 1920. At 540x960 it is 0.5, so the box is 100x50 and its left edge is
    // 270 - 50 = 220. At 1440x1920 it stays 1 and just the centre moves, giving 720 - 100 = 620.
    EXPECT_EQ(h.Get("Box")["rect"], json::parse(c.rect));
  }
}

TEST_F(AutomationTest, FindFiltersByPrefixTextAndActivity) {
  SceneHarness h("AutomationScene");
  h.Step();
  // Names are collected in reply order and compared in order too, so find has to list a parent
  // before its child and the items as they were added.
  auto names = [&](const json& command) {
    std::vector<std::string> out;
    json reply = h.Ok(command);
    for (auto& o : reply["objects"]) out.push_back(o["name"]);
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(names({{"cmd", "find"}, {"prefix", "Item"}}), (V{"Item1", "Item2", "Item3"}));
  EXPECT_EQ(names({{"cmd", "find"}, {"prefix", "Item"}, {"text", "北"}}), (V{"Item1", "Item3"}));
  // The panel reads as its label too.
  EXPECT_EQ(names({{"cmd", "find"}, {"prefix", ""}, {"text", "北"}, {"active", false}}), (V{"HiddenPanel", "HiddenLabel"}));
  // HiddenLabel's own flag is on, yet it is not found: the active filter goes by the whole
  // hierarchy.
  EXPECT_EQ(names({{"cmd", "find"}, {"prefix", "Hidden"}, {"active", true}}), V{});
}

TEST_F(AutomationTest, WorldObjectsHaveCameraRectsAndTakeTapsUnderTheUi) {
  SceneHarness h("AutomationWorldScene");
  // The thing's centre is one unit right of the middle and two above it, at 540 + 192 = 732 and
  // 960 - 384 = 576. Taking off half of 384x192 gives the rect's corner (540, 480).
  h.Step();
  // 10 world units fill 1920 pixels: 192 pixels a unit, the camera at the screen's centre.
  EXPECT_EQ(h.Get("WorldThing")["rect"], json::parse("[540,480,384,192]"));
  EXPECT_EQ(h.Tap("WorldThing"), "Backdrop");  // the UI takes the tap, and so does the world
  auto* touch = h.Component<CountingTouch>("WorldThing");
  EXPECT_EQ(touch->began, 1);
  EXPECT_EQ(touch->ended, 1);
}

TEST_F(AutomationTest, TreeNestsObjects) {
  SceneHarness h("AutomationScene");
  json tree = h.Ok({{"cmd", "tree"}});
  EXPECT_EQ(tree["scene"], "AutomationScene");
  // Stays null when no root matches, so the is_object check stops the test before the children are
  // read.
  json canvas;
  for (auto& root : tree["roots"])
    if (root["name"] == "Canvas") canvas = root;
  ASSERT_TRUE(canvas.is_object());
  json ok;
  for (auto& child : canvas["children"])
    if (child["name"] == "OkButton") ok = child;
  ASSERT_TRUE(ok.is_object());
  EXPECT_EQ(ok["children"][0]["name"], "Text");
  EXPECT_EQ(ok["children"][0]["text"], "OK");
}

TEST_F(AutomationTest, WaitsRunFramesUntilTheirConditionOrTimeout) {
  SceneHarness h("AutomationScene");
  json now = h.Ok({{"cmd", "scene"}});
  // Already true: no frame runs.
  EXPECT_EQ(h.Ok({{"cmd", "wait_for"}, {"scene", "AutomationScene"}})["frame"], now["frame"]);
  // The panel exists from the start but is inactive, and the wait still times out, so being found
  // by name is not enough. The 0.2 s end well before the panel's turn at 31/60 s, about 0.517 s.
  json early = h.Command({{"cmd", "wait_for"}, {"name", "HiddenPanel"}, {"timeout", 0.2}});
  EXPECT_EQ(early["ok"], false);
  EXPECT_NE(early["error"].get<std::string>().find("timed out"), std::string::npos);
  // The timed-out wait has already run frames, and the game goes on from there. The time checked
  // below counts from the scene's start, not from this command.
  json shown = h.Ok({{"cmd", "wait_for"}, {"name", "HiddenPanel"}, {"active", true}, {"timeout", 2}});
  // Scheduled in the first frame's Start for half a second later: frame 31.
  EXPECT_NEAR(shown["time"].get<double>(), 31.0 / 60, 1e-6);
  EXPECT_EQ(h.Get("HiddenLabel")["activeInHierarchy"], true);
}

TEST_F(AutomationTest, TapToggleAndInspectGoThroughThePlayersPath) {
  SceneHarness h("AutomationScene");
  h.Step();
  EXPECT_EQ(h.Tap("OkButton"), "OkButton");
  json tapped = h.Ok({{"cmd", "tap_at"}, {"x", 540}, {"y", 1360}});
  EXPECT_EQ(tapped["hit"], "OkButton");
  EXPECT_EQ(h.Inspect("AutoProgram")["gOkCount"], 2);

  h.Ok({{"cmd", "toggle"}, {"name", "Switch"}, {"on", false}});
  h.Ok({{"cmd", "toggle"}, {"name", "Switch"}, {"on", false}});  // already off: no tap
  EXPECT_EQ(h.Get("Switch")["toggle"], false);
  EXPECT_EQ(h.Inspect("AutoProgram")["gSwitchCalls"], json::array({false}));
  EXPECT_EQ(h.Inspect("AutoProgram")["gName"], "自动 auto");

  // A holder exposes values without a component in the scene: a plain function writes them, and
  // inspect finds them by the registered name.
  Inspect::RegisterHolder("TestHolder", [](FieldWriter& out) { out.Field("gValue", 7); });
  EXPECT_EQ(h.Inspect("TestHolder"), json::parse(R"({"gValue":7})"));
}

TEST_F(AutomationTest, SelectOpensTheListAndTapsTheOption) {
  SceneHarness h("AutomationScene");
  h.Step();
  h.Ok({{"cmd", "select"}, {"name", "Choice"}, {"index", 2}});
  h.Ok({{"cmd", "select"}, {"name", "Choice"}, {"index", 2}});  // the same option again: no event
  EXPECT_EQ(h.Get("Choice")["dropdown"]["value"], 2);
  EXPECT_FALSE(h.Component<Dropdown>("Choice")->IsOpen());
  EXPECT_EQ(h.Inspect("AutoProgram")["gChoiceCalls"], json::array({2}));
  // A drop-down's value handlers are listed under onClick, the same key a button uses.
  EXPECT_EQ(h.Get("Choice")["onClick"], json::array({"AutoProgram.ChoiceChanged"}));
}

TEST_F(AutomationTest, ControlThatGoesWithItsTapIsReportedNotRead) {
  SceneHarness h("AutomationGoneScene");
  h.Step();
  struct Case {
    json command;
    const char* error;
  };
  // Both commands ask for a value the control does not have yet, because an unchanged value raises
  // no event and the control would stay. The select row must come last: its handler leaves the
  // scene, and VanishingSwitch goes with it.
  const Case cases[] = {
      {{{"cmd", "toggle"}, {"name", "VanishingSwitch"}, {"on", true}}, "toggle \"Canvas/VanishingSwitch\" is gone"},
      {{{"cmd", "select"}, {"name", "LeavingChoice"}, {"index", 1}}, "drop-down \"Canvas/LeavingChoice\" is gone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command.dump());
    json reply = h.Command(c.command);
    EXPECT_EQ(reply["ok"], false);
    EXPECT_NE(reply.value("error", "").find(c.error), std::string::npos) << reply.dump();
  }
  // The reply was an error, but the choice itself took effect and its handler's scene is now the
  // current one.
  EXPECT_EQ(h.Ok({{"cmd", "scene"}})["scene"], "AutomationScene");
}

TEST_F(AutomationTest, DialogReportsTheScenesReporterOrClosed) {
  {
    SceneHarness h("AutomationScene");
    // The whole reply is compared, so an added or renamed key fails here.
    EXPECT_EQ(h.Ok({{"cmd", "dialog"}}), json::parse(R"({"ok":true,"open":true,"title":"info","message":"消息",
        "buttons":["Yes","No"],"tag":"prompt","loading":false,"guiOpen":false})"));
  }
  SceneHarness h("AutomationSceneNoDialog");
  EXPECT_EQ(h.Ok({{"cmd", "dialog"}})["open"], false);
}

TEST_F(AutomationTest, PlatformAndSetReportAndChangeTheDevice) {
  SceneHarness h("AutomationScene");
  // These calls are made the way game code makes them, and the platform reply then has to list
  // each one.
  Device::Get().OpenUrl("https://zh.wikipedia.org/wiki/天坛");
  Device::Get().ShareText({"subject", "text", "chooser"});
  AdService::Get().LoadRewardedVideo("unit-1");
  h.Ok({{"cmd", "set"}, {"network", false}, {"adAction", "close-early"}});
  EXPECT_FALSE(Device::Get().NetworkReachable());
  h.Ok({{"cmd", "set"}, {"ads", "no-fill"}});
  EXPECT_EQ(h.Ads().Mode(), AdMode::NoFill);

  json p = h.Platform();
  EXPECT_EQ(p["openedUrls"], json::array({"https://zh.wikipedia.org/wiki/天坛"}));
  EXPECT_EQ(p["shares"], json::parse(R"([{"subject":"subject","text":"text","chooser":"chooser"}])"));
  EXPECT_EQ(p["adEvents"], json::array({"load:unit-1"}));
  EXPECT_EQ(p["quitRequested"], false);
  EXPECT_EQ(p["music"], json::parse(R"({"playing":false,"clip":""})"));
  EXPECT_TRUE(p["log"].is_array());
  EXPECT_TRUE(p["sounds"].is_array());
}

TEST_F(AutomationTest, EveryInputLineGetsOneReply) {
  engine::AppOptions options;
  options.headless = true;
  options.automation = true;
  options.virtualTime = true;
  options.useRecordingDevice = true;
  // Declared before the application so that it is destroyed after it, and the data folder stays in
  // place until the game has shut down.
  sqtest::TempDir data;
  options.dataDir = data.Path();
  options.startScene = "AutomationScene";
  Application app(options);
  // Four lines: an empty one, a command, one of just spaces and a carriage return, and quit. Blank
  // lines are answered with an error instead of being skipped, so a client that reads one reply
  // per line sent stays in step.
  std::istringstream in("\n{\"cmd\":\"scene\"}\n   \r\n{\"cmd\":\"quit\"}\n");
  std::vector<json> replies;
  RunAutomation(app, in, [&](const std::string& line) { replies.push_back(json::parse(line)); });
  ASSERT_EQ(replies.size(), 4u);
  EXPECT_EQ(replies[0]["ok"], false);
  EXPECT_EQ(replies[1]["ok"], true);
  EXPECT_EQ(replies[2]["ok"], false);
  EXPECT_EQ(replies[3]["ok"], true);
}

TEST_F(AutomationTest, QuitAnswersAndEndsTheSession) {
  SceneHarness h("AutomationScene");
  // Quit is answered like other commands, and the ending is left to the caller: the driver and the
  // application each raise a flag that can still be read afterwards.
  EXPECT_EQ(h.Driver().ExecuteLine(R"({"cmd":"quit"})"), R"({"ok":true})");
  EXPECT_TRUE(h.Driver().QuitCommanded());
  EXPECT_TRUE(h.App().QuitRequested());
}

}  // namespace
