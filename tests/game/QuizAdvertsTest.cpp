#include <algorithm>

#include "tests/game/QuizSceneFixture.h"

namespace {

using QuizAdverts = QuizScene;

bool HasEvent(const nlohmann::json& events, const std::string& event) {
  return std::find(events.begin(), events.end(), event) != events.end();
}

// The advertising service outlives the scene: a video still playing when the player leaves
// must not call back into the controller that went with the scene, nor leave its banner up.
TEST_F(QuizAdverts, LeavingTheGameTakesItsBannerAndVideoHandlersAlong) {
  StartGame({.level = 1, .language = 0, .stars = 3});
  Run({{"cmd", "wait"}, {"seconds", 1.0}});  // banner shown, video loaded
  ASSERT_TRUE(harness_->Ads().BannerVisible());
  Tap("PromptButton");
  ASSERT_EQ(Dialog()["tag"], "prompt_reward");
  Tap("Button_Yes");  // the video plays for 5 seconds
  Access::Score(Program()) = 30;
  Back();
  Run({{"cmd", "wait_for"}, {"scene", "ScoreboardScene"}, {"timeout", 3}});
  EXPECT_FALSE(harness_->Ads().BannerVisible());
  EXPECT_FALSE(harness_->Ads().onClosed) << "no handler left pointing at the old controller";
  Run({{"cmd", "wait"}, {"seconds", 6.0}});  // the video closes
  EXPECT_TRUE(HasEvent(Run({{"cmd", "platform"}})["adEvents"], "closed"));
  EXPECT_EQ(SceneName(), "ScoreboardScene");
}

}  // namespace
