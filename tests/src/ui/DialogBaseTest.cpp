/*
 * Drives the alert dialog in a minimal scene, without the rest of the game. Tests open it by
 * calling the component directly, then step frames, tap and read state back through JSON commands
 * to the harness, so they see what the running scene reports. Start has to come first in every
 * fixture test, because Run and Dialog use the harness and scene it creates. The dialog's styles,
 * the sound flag and the language are process-wide globals that outlive a harness.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/TextMeasure.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "src/common/CommonLib.h"
#include "src/scenes/DialogSceneData.h"
#include "src/ui/DialogBaseProgram.h"
#include "tests/support/TestHarness.h"

namespace {

// A scene with nothing but a label, a button under the backdrop, and the dialog.
void BuildDialogTestScene(engine::Scene& scene) {
  // The click source is made first because the dialog builder takes its address; both live in the
  // same scene.
  auto& sounds = scene.CreateRoot("Sounds");
  auto& click = sounds.AddComponent<engine::AudioSource>();
  click.clip = engine::Resources::LoadAudio("Audio/button_click");
  auto& dialogObj = scene.CreateRoot("DialogProgramObj");
  auto& canvas = scene.CreateRoot("Canvas");
  canvas.AddComponent<engine::Canvas>();
  BuildAlertDialog<DialogBaseProgram>(canvas, dialogObj, &click);
  dialogObj.AddComponent<DialogBaseProgram>();
}

class DialogBase : public ::testing::Test {
 protected:
  // May be called again within a test to change the screen size. The custom styles are cleared so
  // that a style found later was made by this run's dialog and not left over from another screen.
  void Start(int width, int height) {
    engine::Log::SetStderrEnabled(false);
    engine::SceneManager::Register("DialogTestScene", BuildDialogTestScene);
    CommonLib::gGuiDialogCustomTitleStyle.reset();
    CommonLib::gGuiDialogCustomContentTextStyle.reset();
    CommonLib::gGuiDialogCustomButtonTextStyle.reset();
    CommonLib::gSoundEnableFlag = true;
    harness_.reset();  // one application at a time
    // The explicit reset before this is needed: plain assignment would build the new harness while
    // the old one was still alive.
    harness_ = std::make_unique<sqtest::SceneHarness>("DialogTestScene", [&](engine::AppOptions& options) {
      options.resourceDir = SQ_BINARY_DIR "/resources";
      options.screenWidth = width;
      options.screenHeight = height;
    });
    Run({{"cmd", "step"}, {"frames", 1}});
  }
  // Resetting an empty pointer does nothing, so a test may call this itself in a loop and the
  // framework's own call afterwards is harmless.
  void TearDown() override { harness_.reset(); }
  // A reply without "ok" counts as a failure. The failure is recorded with the command and the
  // reply, but the test goes on and the reply is still returned.
  nlohmann::json Run(const nlohmann::json& command) {
    auto reply = harness_->Command(command);
    EXPECT_TRUE(reply.value("ok", false)) << command.dump() << " -> " << reply.dump();
    return reply;
  }
  // Looked up on every call, since Start replaces the scene and a kept reference would dangle.
  // Nothing is checked for null.
  DialogBaseProgram& Dialog() {
    return *engine::SceneManager::Current().Find("DialogProgramObj")->GetComponent<DialogBaseProgram>();
  }

  std::unique_ptr<sqtest::SceneHarness> harness_;
};

TEST_F(DialogBase, StartsClosedAndShowsTheButtonsAsked) {
  Start(1080, 1920);
  EXPECT_FALSE(Run({{"cmd", "dialog"}})["open"]);
  EXPECT_FALSE(Run({{"cmd", "get"}, {"name", "Panel"}})["object"]["imageEnabled"]);
  // Status 1 gives OK, 2 and 3 give Yes and No, 0 and below give no button. Status 1 comes again
  // at the end to prove that OK returns after a dialog without buttons. The cases reopen the
  // dialog without closing it, so each Show must fully replace the one before.
  struct Case {
    int status;
    std::vector<std::string> buttons;
  } cases[] = {{2, {"Yes", "No"}}, {1, {"OK"}}, {3, {"Yes", "No"}}, {0, {}}, {-1, {}}, {1, {"OK"}}};
  for (const auto& c : cases) {
    Dialog().Show("Title", "Line one\nline two", c.status, true, "tag" + std::to_string(c.status), c.status <= 0);
    Run({{"cmd", "step"}, {"frames", 1}});
    auto report = Run({{"cmd", "dialog"}});
    EXPECT_TRUE(report["open"]);
    EXPECT_EQ(report["buttons"], nlohmann::json(c.buttons)) << c.status;
    EXPECT_EQ(report["title"], "Title");
    EXPECT_EQ(report["message"], "Line one\nline two");
    EXPECT_EQ(report["loading"], c.status <= 0);
    EXPECT_EQ(report["tag"], "tag" + std::to_string(c.status));
  }
  // No frame is stepped from here on, so the ribbon must already be hidden or shown when the query
  // follows Show.
  Dialog().Show("", "No title", 1, true, "", false);
  EXPECT_FALSE(Run({{"cmd", "get"}, {"path", "Canvas/AlertDialog/Ribbon"}})["object"]["active"]);
  // The next titled opening shows its title again.
  Dialog().Show("Again", "Titled", 1, true, "", false);
  EXPECT_TRUE(Run({{"cmd", "get"}, {"path", "Canvas/AlertDialog/Ribbon"}})["object"]["active"]);
  EXPECT_EQ(Run({{"cmd", "dialog"}})["title"], "Again");
}

TEST_F(DialogBase, EveryButtonClosesAndKeepsTheTag) {
  Start(1080, 1920);
  struct Case {
    int status;
    const char* button;
  } cases[] = {{1, "Button_OK"}, {2, "Button_Yes"}, {2, "Button_No"}};
  for (const auto& c : cases) {
    Dialog().Show("T", "M", c.status, true, "kept", false);
    Run({{"cmd", "step"}, {"frames", 1}});
    auto tap = Run({{"cmd", "tap"}, {"name", c.button}});
    // "hit" names the object that received the tap, which shows that nothing lies over the button.
    EXPECT_EQ(tap["hit"], c.button);
    auto report = Run({{"cmd", "dialog"}});
    EXPECT_FALSE(report["open"]) << c.button;
    EXPECT_EQ(report["tag"], "kept");
    EXPECT_FALSE(Run({{"cmd", "get"}, {"name", "Panel"}})["object"]["imageEnabled"]);
    EXPECT_EQ(Run({{"cmd", "platform"}})["sounds"].back(), "Audio/button_click");
  }
  CommonLib::gSoundEnableFlag = false;
  // The sounds are counted because the last entry would still be the click of an earlier tap, even
  // when this tap is silent.
  auto before = Run({{"cmd", "platform"}})["sounds"].size();
  Dialog().Show("T", "M", 1, true, "", false);
  Run({{"cmd", "step"}, {"frames", 1}});
  Run({{"cmd", "tap"}, {"name", "Button_OK"}});
  EXPECT_EQ(Run({{"cmd", "platform"}})["sounds"].size(), before) << "sound effects off: silent";
  CommonLib::gSoundEnableFlag = true;
}

// Screen size and scales go in, the rest is expected. For 720x1280 with scales 0.8 and 0.3, the
// width is 576 and the left edge (720 - 576) / 2 = 72. The heights 102.4 + 384 + 96 make 582.4, so
// the top gap is (1280 - 582.4) / 2 = 348.8.
struct GuiCase {
  int width, height;
  float widthScale, contentScale;
  float w, titleH, contentH, buttonH, x, y;
  int titleFont, contentFont, buttonFont;
};

TEST_F(DialogBase, GuiDialogSizesFollowTheScreen) {
  // The second screen is two thirds of the first, and so are the fonts with the fraction dropped:
  // 64 * 2 / 3 = 42.67 is expected as 42. A content scale of 0 gives a content height of 0.
  const GuiCase cases[] = {
      {1080, 1920, 0.8f, 0, 864, 153.6f, 0, 144, 108, 811.2f, 64, 56, 52},
      {720, 1280, 0.8f, 0.3f, 576, 102.4f, 384, 96, 72, 348.8f, 42, 37, 34},
  };
  for (const auto& c : cases) {
    Start(c.width, c.height);
    Dialog().ShowOnGUI("Title", "Message", "One,Two", "gui", c.widthScale, c.contentScale);
    Run({{"cmd", "step"}, {"frames", 1}});
    auto f = Run({{"cmd", "inspect"}, {"component", "DialogBaseProgram"}})["fields"];
    EXPECT_NEAR(f["gGuiDialogWidth"].get<double>(), c.w, 0.01);
    EXPECT_NEAR(f["gGuiDialogTitleHeight"].get<double>(), c.titleH, 0.01);
    EXPECT_NEAR(f["gGuiDialogContentHeight"].get<double>(), c.contentH, 0.01);
    EXPECT_NEAR(f["gGuiDialogButtonHeight"].get<double>(), c.buttonH, 0.01);
    EXPECT_NEAR(f["gGuiDialogStartX"].get<double>(), c.x, 0.01);
    EXPECT_NEAR(f["gGuiDialogStartY"].get<double>(), c.y, 0.05);
    EXPECT_EQ(f["gGuiDialogButtonStringArr"], (nlohmann::json{"One", "Two"}));
    // An ASSERT, because the next line dereferences the style.
    ASSERT_TRUE(CommonLib::gGuiDialogCustomTitleStyle);
    EXPECT_EQ(CommonLib::gGuiDialogCustomTitleStyle->fontSize, c.titleFont);
    EXPECT_EQ(CommonLib::gGuiDialogCustomContentTextStyle->fontSize, c.contentFont);
    EXPECT_EQ(CommonLib::gGuiDialogCustomButtonTextStyle->fontSize, c.buttonFont);
    EXPECT_TRUE(CommonLib::gGuiDialogCustomContentTextStyle->richText);
    auto report = Run({{"cmd", "dialog"}});
    // The two ways of opening have separate flags: ShowOnGUI must not report the scene's dialog as
    // open.
    EXPECT_TRUE(report["guiOpen"]);
    EXPECT_FALSE(report["open"]);
    Dialog().HideOnGUI();
    EXPECT_FALSE(Run({{"cmd", "dialog"}})["guiOpen"]);
    TearDown();
  }
}

// Empty pieces and spaces survive: "a,,b" gives three captions and " a , b" is not trimmed. No
// scene is needed, hence no fixture.
TEST(DialogCaptions, SplitKeepsEveryPiece) {
  struct Case {
    std::string text;
    std::vector<std::string> pieces;
  } cases[] = {{"Yes,No", {"Yes", "No"}}, {"OK", {"OK"}}, {"a,,b", {"a", "", "b"}}, {" a , b", {" a ", " b"}}};
  for (const auto& c : cases) EXPECT_EQ(SplitButtonCaptions(c.text), c.pieces) << c.text;
}

// The panel grows with its message: the text fits at its own size, below the ribbon and
// above the buttons, all inside the panel, on a large and a small screen.
TEST_F(DialogBase, PanelGrowsWithItsMessageAndTheTextNeverMeetsTheButtons) {
  const std::string shortText = "Theme 3";
  const std::string advert =
      "You only have 5 stars,\n\nbut you need 10 stars to get one chance,\n\nDo you watch ads to get a chance ?";
  const std::string chinese = "目前您只有 5 顆星星，\n\n但獲得機會需 10 顆星星，\n\n是否「看廣告」來獲得機會？";
  struct Case {
    std::string title;
    const std::string* message;
    int buttons;
    bool loading;
  } cases[] = {{"info", &shortText, 1, false}, {"One more time", &advert, 2, false},
               {"再一次機會", &chinese, 2, false}, {"", &advert, 0, true}};
  for (auto [w, h] : {std::pair{1080, 1920}, std::pair{720, 1280}}) {
    Start(w, h);
    float shortHeight = 0;
    for (const auto& c : cases) {
      Dialog().Show(c.title, *c.message, c.buttons, true, "", c.loading);
      Run({{"cmd", "step"}, {"frames", 12}});
      auto& scene = engine::SceneManager::Current();
      const engine::Rect panel = engine::Ui::CanvasRect(*scene.Find("AlertDialog"));
      engine::GameObject* message = scene.Find("AlertDialog")->FindChild("Text");
      const engine::Rect text = engine::Ui::CanvasRect(*message);
      auto& label = *message->GetComponent<engine::Text>();
      const std::string what = c.title + " " + std::to_string(w) + "x" + std::to_string(h);
      // Measures the message wrapped at the width of its box; the half unit allows for rounding.
      EXPECT_LE(engine::MeasureText(label, text.w).y, text.h + 0.5f) << what << ": the text fits at its own size";
      // Canvas y grows upwards and a rect's y is its bottom edge, so "below the ribbon" means that
      // the text's top is at most the ribbon's y.
      EXPECT_GE(text.y, panel.y);
      EXPECT_LE(text.y + text.h, panel.y + panel.h);
      if (!c.title.empty()) {
        const engine::Rect ribbon = engine::Ui::CanvasRect(*scene.Find("Ribbon"));
        EXPECT_LE(text.y + text.h, ribbon.y) << what;
      }
      for (const char* name : {"Button_OK", "Button_Yes", "Button_No", "LoadImage"}) {
        engine::GameObject* part = scene.Find("AlertDialog")->FindChild(name);
        // All four parts exist in every case, but only those the dialog shows are active and have
        // a place to check.
        if (!part->ActiveSelf()) continue;
        // Around the centre of its bounds, which the spinning loading image keeps.
        const engine::Rect b = engine::Ui::CanvasRect(*part);
        // Turning a square widens its bounds: at 45 degrees a side of 100 gives bounds of 141.4.
        // Moving in by (141.4 - 100) / 2 = 20.7 on each side recovers the unturned square, so the
        // gaps do not depend on the angle.
        const engine::Vec2 size = part->Rect().sizeDelta;
        const engine::Rect r{b.x + (b.w - size.x) / 2, b.y + (b.h - size.y) / 2, size.x, size.y};
        EXPECT_GE(text.y, r.y + r.h + 20) << what << ": " << name << " below the text";
        EXPECT_GE(r.y, panel.y + 20) << what << ": " << name << " inside the panel";
      }
      // The short message must stay the first case, since the advert's panel is compared with this
      // height and it starts at 0 for each screen. Cases are told apart by the address of their
      // message; the advert is used twice, hence the test for two buttons as well.
      if (c.message == &shortText) shortHeight = panel.h;
      if (c.message == &advert && c.buttons == 2) {
        EXPECT_GT(panel.h, shortHeight + 150) << what;
      }
    }
    auto* background = engine::SceneManager::Current().Find("AlertDialog")->FindChild("Background");
    EXPECT_EQ(background->GetComponent<engine::Image>()->color.a, 1.0f) << "the panel is opaque";
    TearDown();
  }
}

// The language can be chosen after the scene was built (a direct start reads it in the
// controller's start): a dialog opened in the middle of a frame must already show it.
TEST_F(DialogBase, ButtonCaptionsFollowTheLanguageFromTheFrameTheyOpen) {
  // The scene is built under language 2 and switched to 0 before opening. No frame is stepped
  // between Show and the queries, so captions refreshed only in a later update would fail here.
  CommonLib::gIsChineseLanguage = 2;
  Start(1080, 1920);
  CommonLib::gIsChineseLanguage = 0;
  Dialog().Show("One more time", "do you get one chance ?", 2, true, "again", false);
  EXPECT_EQ(Run({{"cmd", "get"}, {"name", "Button_Yes"}})["object"]["text"], "Yes");
  EXPECT_EQ(Run({{"cmd", "get"}, {"name", "Button_No"}})["object"]["text"], "No");
  Dialog().Show("info", "Theme 1", 1, true, "", false);
  EXPECT_EQ(Run({{"cmd", "get"}, {"name", "Button_OK"}})["object"]["text"], "OK");
}

}  // namespace
