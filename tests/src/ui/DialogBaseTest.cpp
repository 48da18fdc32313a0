#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "src/common/CommonLib.h"
#include "src/scenes/DialogSceneData.h"
#include "src/ui/DialogBaseProgram.h"
#include "tests/support/TestHarness.h"

namespace {

// A scene with nothing but a label, a button under the backdrop, and the dialog.
void BuildDialogTestScene(engine::Scene& scene) {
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
  void Start(int width, int height) {
    engine::Log::SetStderrEnabled(false);
    engine::SceneManager::Register("DialogTestScene", BuildDialogTestScene);
    CommonLib::gGuiDialogCustomTitleStyle.reset();
    CommonLib::gGuiDialogCustomContentTextStyle.reset();
    CommonLib::gGuiDialogCustomButtonTextStyle.reset();
    CommonLib::gSoundEnableFlag = true;
    harness_.reset();  // one application at a time
    harness_ = std::make_unique<sqtest::SceneHarness>("DialogTestScene", [&](engine::AppOptions& options) {
      options.resourceDir = SQ_BINARY_DIR "/resources";
      options.screenWidth = width;
      options.screenHeight = height;
    });
    Run({{"cmd", "step"}, {"frames", 1}});
  }
  void TearDown() override { harness_.reset(); }
  nlohmann::json Run(const nlohmann::json& command) {
    auto reply = harness_->Command(command);
    EXPECT_TRUE(reply.value("ok", false)) << command.dump() << " -> " << reply.dump();
    return reply;
  }
  DialogBaseProgram& Dialog() {
    return *engine::SceneManager::Current().Find("DialogProgramObj")->GetComponent<DialogBaseProgram>();
  }

  std::unique_ptr<sqtest::SceneHarness> harness_;
};

TEST_F(DialogBase, StartsClosedAndShowsTheButtonsAsked) {
  Start(1080, 1920);
  EXPECT_FALSE(Run({{"cmd", "dialog"}})["open"]);
  EXPECT_FALSE(Run({{"cmd", "get"}, {"name", "Panel"}})["object"]["imageEnabled"]);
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
    EXPECT_EQ(tap["hit"], c.button);
    auto report = Run({{"cmd", "dialog"}});
    EXPECT_FALSE(report["open"]) << c.button;
    EXPECT_EQ(report["tag"], "kept");
    EXPECT_FALSE(Run({{"cmd", "get"}, {"name", "Panel"}})["object"]["imageEnabled"]);
    EXPECT_EQ(Run({{"cmd", "platform"}})["sounds"].back(), "Audio/button_click");
  }
  CommonLib::gSoundEnableFlag = false;
  auto before = Run({{"cmd", "platform"}})["sounds"].size();
  Dialog().Show("T", "M", 1, true, "", false);
  Run({{"cmd", "step"}, {"frames", 1}});
  Run({{"cmd", "tap"}, {"name", "Button_OK"}});
  EXPECT_EQ(Run({{"cmd", "platform"}})["sounds"].size(), before) << "sound effects off: silent";
  CommonLib::gSoundEnableFlag = true;
}

struct GuiCase {
  int width, height;
  float widthScale, contentScale;
  float w, titleH, contentH, buttonH, x, y;
  int titleFont, contentFont, buttonFont;
};

TEST_F(DialogBase, GuiDialogSizesFollowTheScreen) {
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
    ASSERT_TRUE(CommonLib::gGuiDialogCustomTitleStyle);
    EXPECT_EQ(CommonLib::gGuiDialogCustomTitleStyle->fontSize, c.titleFont);
    EXPECT_EQ(CommonLib::gGuiDialogCustomContentTextStyle->fontSize, c.contentFont);
    EXPECT_EQ(CommonLib::gGuiDialogCustomButtonTextStyle->fontSize, c.buttonFont);
    EXPECT_TRUE(CommonLib::gGuiDialogCustomContentTextStyle->richText);
    auto report = Run({{"cmd", "dialog"}});
    EXPECT_TRUE(report["guiOpen"]);
    EXPECT_FALSE(report["open"]);
    Dialog().HideOnGUI();
    EXPECT_FALSE(Run({{"cmd", "dialog"}})["guiOpen"]);
    TearDown();
  }
}

TEST(DialogCaptions, SplitKeepsEveryPiece) {
  struct Case {
    std::string text;
    std::vector<std::string> pieces;
  } cases[] = {{"Yes,No", {"Yes", "No"}}, {"OK", {"OK"}}, {"a,,b", {"a", "", "b"}}, {" a , b", {" a ", " b"}}};
  for (const auto& c : cases) EXPECT_EQ(SplitButtonCaptions(c.text), c.pieces) << c.text;
}

}  // namespace
