#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "tests/src/game/QuizSceneFixture.h"

namespace {

class QuizAdverts : public QuizScene {
 protected:
  // What the player sees of the layout: the scene's height, the places of tiles, a button,
  // a label and the picture's frame, and where the picture's camera draws (in pixels).
  nlohmann::json Layout() {
    nlohmann::json out;
    out["sceneHeight"] = engine::Screen::Height();
    for (const char* name : {"ChooseWord000", "ChooseWord023", "OkButton", "TopicText", "PictureFrame"})
      out[name] = Object(name)["rect"];
    const engine::Rect v = engine::SceneManager::Current().Find("Camera for Post Process")->GetComponent<engine::Camera>()->viewport;
    const auto w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
    out["pictureCamera"] = {v.x * w, (1 - v.y - v.h) * h, v.w * w, v.h * h};
    return out;
  }
  static void ExpectPictureCameraOnItsFrame(const nlohmann::json& layout) {
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(layout["pictureCamera"][i].get<double>(), layout["PictureFrame"][i].get<double>(), 0.5)
          << "the picture's camera draws into its frame, at a scene height of " << layout["sceneHeight"];
  }
};

bool HasEvent(const nlohmann::json& events, const std::string& event) {
  return std::find(events.begin(), events.end(), event) != events.end();
}

// The advertising service outlives the scene: a video still playing when the player leaves
// must not call back into the controller that went with the scene, nor leave its banner up.
// With the banner removed there is none to create or take down; videos work the same.
TEST_F(QuizAdverts, LeavingTheGameTakesItsBannerAndVideoHandlersAlong) {
  for (bool bannerRemoved : {false, true}) {
    CommonLib::gRemoveBannerAds = bannerRemoved;
    StartGame({.level = 1, .language = 0, .stars = 3});
    Run({{"cmd", "wait"}, {"seconds", 1.0}});  // banner shown, video loaded
    EXPECT_EQ(harness_->Ads().BannerVisible(), !bannerRemoved);
    Tap("PromptButton");
    ASSERT_EQ(Dialog()["tag"], "prompt_reward");
    Tap("Button_Yes");
    Run({{"cmd", "wait"}, {"seconds", 0.3}});  // loaded; it plays for 5 s
    ASSERT_TRUE(harness_->Ads().VideoShowing());
    Access::Score(Program()) = 30;
    Back();  // the waiting dialog under the video goes first
    Back();
    Run({{"cmd", "wait_for"}, {"scene", "ScoreboardScene"}, {"timeout", 3}});
    EXPECT_FALSE(harness_->Ads().BannerVisible());
    EXPECT_FALSE(harness_->Ads().onClosed) << "no handler left pointing at the old controller";
    Run({{"cmd", "wait"}, {"seconds", 6.0}});  // the video closes
    auto events = Run({{"cmd", "platform"}})["adEvents"];
    EXPECT_TRUE(HasEvent(events, "closed"));
    EXPECT_EQ(HasEvent(events, "banner:destroy"), !bannerRemoved);
    EXPECT_EQ(SceneName(), "ScoreboardScene");
    TearDown();
  }
  CommonLib::gRemoveBannerAds = false;
}

// The player left with a video playing and is in a new game when it ends: the new game
// neither loses a chance nor gets one for it.
TEST_F(QuizAdverts, AVideoOfAnEarlierGameLeavesTheNextGameAlone) {
  for (const char* adAction : {"watch", "close-early"}) {
    StartGame({.level = 1, .language = 0, .stars = 3});
    Run({{"cmd", "set"}, {"adAction", adAction}});
    Run({{"cmd", "wait"}, {"seconds", 0.5}});
    Tap("PromptButton");
    ASSERT_EQ(Dialog()["tag"], "prompt_reward");
    Tap("Button_Yes");
    Run({{"cmd", "wait"}, {"seconds", 0.3}});  // loaded and shown
    Back();  // the waiting dialog under the video
    Back();  // no score: back to the levels at once, and straight into the next game
    Step(1);
    ASSERT_EQ(SceneName(), "LevelScene") << adAction;
    engine::SceneManager::LoadScene("MainScene001");
    Step(2);
    ASSERT_EQ(Fields()["gTopicNum"], 1) << adAction;
    Run({{"cmd", "wait"}, {"seconds", 6.0}});
    ASSERT_EQ(SceneName(), "MainScene001") << adAction;
    auto fields = Fields();
    EXPECT_TRUE(fields["gGameRunFlag"]) << adAction;
    EXPECT_EQ(fields["gTopicNum"], 1) << adAction;
    EXPECT_EQ(fields["gAgainTimes"], 0) << adAction;
    EXPECT_EQ(fields["gPromptTimes"], 0) << adAction;
    TearDown();
  }
}

// A video watched to the end pays for a chance or a prompt instead of stars; one closed
// early pays nothing: the chance is lost (the game ends), the prompt is not given.
TEST_F(QuizAdverts, AVideoPaysOnlyWhenWatchedToTheEnd) {
  struct Case {
    bool chance;  // else a prompt
    std::string adAction;
  } cases[] = {{true, "watch"}, {false, "watch"}, {true, "close-early"}, {false, "close-early"}};
  for (const auto& c : cases) {
    const std::string what = std::string(c.chance ? "chance, " : "prompt, ") + c.adAction;
    StartGame({.level = 1, .language = 2, .stars = 3});
    ShowPicture("03_上海_001");
    Run({{"cmd", "set"}, {"adAction", c.adAction}});
    Run({{"cmd", "wait"}, {"seconds", 0.5}});  // the video has loaded
    if (c.chance) {
      Tap("ChooseWord" + Three(TileWith("灘") == 0 ? 1 : 0));
      Tap("OkButton");
      Run({{"cmd", "wait_for"}, {"name", "AlertDialog"}, {"active", true}, {"timeout", 5}});
      ASSERT_EQ(Dialog()["tag"], "again_reward") << what;
    } else {
      Tap("PromptButton");
      ASSERT_EQ(Dialog()["tag"], "prompt_reward") << what;
    }
    Tap("Button_Yes");
    EXPECT_FALSE(Fields()["gTimeRunFlag"]) << what << ": the clock stands still during the video";
    Run({{"cmd", "wait"}, {"seconds", 6.0}});
    const bool paid = c.adAction == "watch";
    EXPECT_EQ(CommonLib::gStarNum, 3) << what;
    if (!paid) {
      auto message = Dialog();
      EXPECT_EQ(message["message"], "廣告沒看完，沒有獎勵 !!") << what;
      EXPECT_EQ(message["tag"], c.chance ? "again" : "") << what;
      Tap("Button_OK");
      Step(2);
    }
    if (c.chance && !paid) {
      EXPECT_EQ(SceneName(), "ScoreboardScene") << what;
    } else {
      auto fields = Fields();
      EXPECT_TRUE(fields["gTimeRunFlag"]) << what;
      EXPECT_EQ(fields["gAgainTimes"], c.chance ? 1 : 0) << what;
      EXPECT_EQ(fields["gTopicNum"], c.chance ? 12 : 11) << what << ": a chance shows the next picture";
      EXPECT_EQ(fields["gPromptTimes"], !c.chance && paid ? 1 : 0) << what;
      if (!c.chance) {
        EXPECT_EQ(CellText(3), paid ? "灘" : "") << what;
      }
    }
    TearDown();
  }
}

// A video that cannot load or is not watched to the end pays nothing: a chance that was to
// be paid by it is lost when its message is closed, and a prompt is simply not given.
// Without a network the service is not even asked.
TEST_F(QuizAdverts, AVideoThatDoesNotPaySaysWhy) {
  struct Case {
    bool chance;
    const char* ads;  // mode, or "offline"
    const char* message;
  } cases[] = {
      {true, "no-fill", "Open Google ads error, please try again."},
      {false, "network-error", "Please open mobile network to watch ads."},
      {true, "offline", "No network to show Google Ads !!"},
      {false, "offline", "No network to show Google Ads !!"},
  };
  for (const auto& c : cases) {
    const std::string what = std::string(c.chance ? "chance, " : "prompt, ") + c.ads;
    StartGame({.level = 1, .language = 0, .stars = 3});
    if (std::string(c.ads) == "offline") {
      Run({{"cmd", "set"}, {"network", false}});
    } else {
      Run({{"cmd", "set"}, {"ads", c.ads}});
    }
    if (c.chance) {
      Access::Timer(Program()) = 1;  // a timeout
      Run({{"cmd", "wait_for"}, {"name", "AlertDialog"}, {"active", true}, {"timeout", 5}});
    } else {
      Tap("PromptButton");
    }
    ASSERT_EQ(Dialog()["tag"], c.chance ? "again_reward" : "prompt_reward") << what;
    auto loads = [&] {
      const auto& events = harness_->Ads().events;
      return std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.rfind("load:", 0) == 0; });
    };
    const auto loadsBefore = loads();
    Tap("Button_Yes");
    Run({{"cmd", "wait"}, {"seconds", 0.3}});
    auto message = Dialog();
    EXPECT_EQ(message["message"], c.message) << what;
    EXPECT_EQ(message["tag"], c.chance ? "again" : "") << what;
    if (std::string(c.ads) == "offline") {
      EXPECT_EQ(loads(), loadsBefore) << what << ": no video asked for";
    }
    Tap("Button_OK");
    if (c.chance) {
      Run({{"cmd", "wait_for"}, {"scene", "ScoreboardScene"}, {"timeout", 3}});
    } else {
      EXPECT_TRUE(Fields()["gTimeRunFlag"]) << what;
      EXPECT_EQ(Fields()["gPromptTimes"], 0) << what;
    }
    EXPECT_EQ(CommonLib::gStarNum, 3) << what;
    TearDown();
  }
}

// Without a loaded video the player waits for one, with the clock stopped; the waiting
// dialog stays under the video until the reward is granted.
TEST_F(QuizAdverts, TheWaitingDialogShowsWhileTheVideoLoads) {
  StartGame({.level = 1, .language = 1, .stars = 3});
  Tap("PromptButton");
  Tap("Button_Yes");
  auto waiting = Dialog();
  EXPECT_EQ(waiting["message"], "开启 Google 奖励广告中 ...");
  EXPECT_TRUE(waiting["loading"].get<bool>());
  EXPECT_FALSE(Fields()["gTimeRunFlag"]);
  Run({{"cmd", "wait"}, {"seconds", 0.3}});
  EXPECT_TRUE(harness_->Ads().VideoShowing()) << "the loaded video shows";
  Run({{"cmd", "wait"}, {"seconds", 5.2}});
  EXPECT_FALSE(Dialog()["open"].get<bool>());
  EXPECT_EQ(Fields()["gPromptTimes"], 1);
  EXPECT_TRUE(Fields()["gTimeRunFlag"]);
}

// The desktop's banner takes a strip at the bottom from the moment the game asks for it:
// the game is laid out as on a screen that much shorter from its first frame, and the
// banner's arrival moves nothing. A banner that cannot load takes no strip, and the game
// is laid out as one without a banner all along.
TEST_F(QuizAdverts, TheBannersStripIsTheGamesFromItsStartAndItsArrivalMovesNothing) {
  auto without = [&](int height) {
    CommonLib::gRemoveBannerAds = true;
    StartGame({.level = 1, .language = 0, .height = height, .houseAdverts = true});
    nlohmann::json layout = Layout();
    TearDown();
    CommonLib::gRemoveBannerAds = false;
    return layout;
  };
  const nlohmann::json full = without(1920), aboveStrip = without(1770);
  ASSERT_EQ(aboveStrip["sceneHeight"], 1770);
  ExpectPictureCameraOnItsFrame(full);
  ExpectPictureCameraOnItsFrame(aboveStrip);

  for (const std::string mode : {"fill", "no-fill"}) {
    StartGame({.level = 1, .language = 0, .houseAdverts = true, .ads = mode});
    const bool shown = mode == "fill";
    EXPECT_EQ(Layout(), shown ? aboveStrip : full) << mode << ": the first frame";
    std::vector<int> heights;
    for (int frame = 0; frame < 60; ++frame) {
      Step(1);
      if (heights.empty() || heights.back() != engine::Screen::Height()) heights.push_back(engine::Screen::Height());
    }
    EXPECT_EQ(harness_->Ads().BannerVisible(), shown) << mode;
    EXPECT_EQ(heights, std::vector<int>{shown ? 1770 : 1920}) << mode;
    EXPECT_EQ(Layout(), shown ? aboveStrip : full) << mode;
    Back();  // no score: back to the levels, which have the whole screen
    Step(1);
    ASSERT_EQ(SceneName(), "LevelScene") << mode;
    EXPECT_EQ(engine::Screen::Height(), 1920) << mode;
    TearDown();
  }
  // Left while its banner loads: the strip goes with the game and no banner comes after it.
  StartGame({.level = 1, .language = 0, .houseAdverts = true});
  Back();
  Run({{"cmd", "wait"}, {"seconds", 0.5}});
  EXPECT_EQ(SceneName(), "LevelScene");
  EXPECT_EQ(engine::Screen::Height(), 1920);
  EXPECT_FALSE(harness_->Ads().BannerVisible());
}

}  // namespace
