#include <algorithm>

#include "tests/src/game/QuizSceneFixture.h"

namespace {

using QuizAdverts = QuizScene;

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
    Tap("Button_Yes");  // the video plays for 5 seconds
    Access::Score(Program()) = 30;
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

// Without a video to show, a chance that was to be paid by one is lost when the message is
// closed, and a prompt is simply not given.
TEST_F(QuizAdverts, NoVideoToShow) {
  for (bool chance : {true, false}) {
    StartGame({.level = 1, .language = 0, .stars = 3});
    ShowPicture("03_杭州西湖_001");  // room for a second prompt
    Run({{"cmd", "set"}, {"ads", "no-fill"}});
    Run({{"cmd", "wait"}, {"seconds", 0.5}});
    Tap("PromptButton");  // use up the video loaded at the start; the next one fails to load
    Tap("Button_Yes");
    Run({{"cmd", "wait"}, {"seconds", 6.0}});
    ASSERT_EQ(Fields()["gPromptTimes"], 1);
    if (chance) {
      Access::Timer(Program()) = 1;  // a timeout
      Run({{"cmd", "wait_for"}, {"name", "AlertDialog"}, {"active", true}, {"timeout", 5}});
    } else {
      Tap("PromptButton");
    }
    ASSERT_EQ(Dialog()["tag"], chance ? "again_reward" : "prompt_reward");
    Tap("Button_Yes");
    auto message = Dialog();
    EXPECT_EQ(message["message"], "No video is available now, please try again later.");
    EXPECT_EQ(message["tag"], chance ? "again" : "");
    Tap("Button_OK");
    if (chance) {
      Run({{"cmd", "wait_for"}, {"scene", "ScoreboardScene"}, {"timeout", 3}});
    } else {
      EXPECT_TRUE(Fields()["gTimeRunFlag"]);
      EXPECT_EQ(Fields()["gPromptTimes"], 1);
    }
    EXPECT_EQ(CommonLib::gStarNum, 3);
    TearDown();
  }
}

}  // namespace
