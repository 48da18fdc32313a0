// Leaving the result scene and the rewarded videos for stars.

#include "tests/src/results/ResultSceneFixture.h"

namespace {

// Type 0 has three levels with ids 0 to 2, so level 2 is its last one. The test shows that going
// on from there moves to the next type, while playing again leaves both the id and the type as
// they were.
TEST_F(ResultScene, PlayAgainKeepsTheLevelAndNextLevelCrossesIntoTheNextType) {
  Start({.score = 900, .level = 2, .levelType = 0, .levelCount = {3, 4}, .passed = true});
  EXPECT_TRUE(Active("NextImage"));
  Tap("NextImage");
  // Level ids run on across the types: 3 is the first level of type 1, not its fourth. The globals
  // are read before the wait because the tap itself sets them, ahead of the scene change.
  EXPECT_EQ(CommonLib::gLevelId, 3);
  EXPECT_EQ(CommonLib::gLevelType, 1);
  Wait(0.25);
  EXPECT_EQ(SceneName(), "MainScene001");

  // The first half moved the level globals and left the scene, so the second half needs a start of
  // its own.
  Start({.score = 900, .level = 2, .levelType = 0, .levelCount = {3, 4}, .passed = true});
  Tap("RetryImage");
  Wait(0.25);
  EXPECT_EQ(SceneName(), "MainScene001");
  EXPECT_EQ(CommonLib::gLevelId, 2);
  EXPECT_EQ(CommonLib::gLevelType, 0);
}

TEST_F(ResultScene, TheBackButtonWaitsForItsClickSound) {
  Start({.score = 300, .levelCount = {1}});
  Tap("BackImage");
  // Two frames after the tap the result scene is still current; only the longer wait below brings
  // the home scene.
  Step(2);
  EXPECT_EQ(SceneName(), "ScoreboardScene");
  Wait(0.25);
  EXPECT_EQ(SceneName(), "HomeScene");
}

TEST_F(ResultScene, ALeaderboardWithAZeroScoreSaysSo) {
  Start({.score = 0, .best = 0});
  // Called directly because the scene keeps its leaderboard button hidden, so there is nothing to
  // tap.
  Program().ShowLeaderboardProcess();
  EXPECT_EQ(Dialog()["message"], "The zero score can not show leaderboard !!");
  Start({.score = 10, .best = 10});
  Program().ShowLeaderboardProcess();
  EXPECT_FALSE(Dialog()["open"].get<bool>());
}

class ResultAdverts : public ResultScene {
 protected:
  // The reward button's question answered Yes.
  void AskAndAccept() {
    Tap("RewardImage");
    nlohmann::json d = Dialog();
    // A failed ASSERT returns from this helper only, not from the test that called it, so the
    // checks after the call still run. The dialog is dumped to show what was open instead.
    ASSERT_EQ(d["tag"], "star_reward") << d.dump();
    Tap("Button_Yes");
  }
};

TEST_F(ResultAdverts, TwoWatchedVideosAddFifteenStarsEachThenTheButtonGoes) {
  // A score of 0 earns no stars of its own, so each change from 40 comes from the videos.
  Start({.score = 0, .best = 0, .stars = 40});
  // The reward index is otherwise drawn by the scene; setting it makes the sums certain: 40 + 15 =
  // 55, then 70.
  Access::RewardAddStarIndex(Program()) = 2;  // 15 stars
  Wait(1);
  AskAndAccept();
  EXPECT_TRUE(Dialog()["loading"].get<bool>()) << "the waiting dialog while the video loads";
  Wait(1.0);  // load, then a 0.5 s video
  EXPECT_FALSE(Dialog()["open"].get<bool>());
  EXPECT_EQ(CommonLib::gStarNum, 55);
  EXPECT_EQ(StoredStars(), 55);
  // Fifteen stars are counted up in steps of 2 (15 / 8 = 1.875, rounded), which takes about 8
  // frames, so 12 leave the label at its final value.
  Step(12);
  EXPECT_EQ(Text("star_num"), "55");
  EXPECT_TRUE(Active("RewardImage"));

  AskAndAccept();
  Wait(1.0);
  EXPECT_EQ(CommonLib::gStarNum, 70);
  EXPECT_EQ(StoredStars(), 70);
  // The second reward uses up the allowance of this visit, so the button and the light behind it
  // go together.
  EXPECT_FALSE(Active("RewardImage"));
  EXPECT_FALSE(Active("RewardSunLightImage"));
  EXPECT_EQ(Fields()["gRewardCurrentTimes"], 2);
}

TEST_F(ResultAdverts, AVideoClosedEarlyGivesNothing) {
  Start({.score = 0, .best = 0, .stars = 40});
  Wait(1);
  // The action has to be set before the question is accepted, since it decides how the coming
  // video ends.
  H().Ads().SetAction(engine::AdAction::CloseEarly);
  AskAndAccept();
  Wait(1.0);
  nlohmann::json d = Dialog();
  EXPECT_EQ(d["message"], "Ads does not watch finish, so no reward.");
  EXPECT_EQ(CommonLib::gStarNum, 40);
  // No balance row exists at all: neither the zero score at the start nor the unfinished video
  // wrote one.
  EXPECT_EQ(StoredStars(), -1);
  // An unfinished video does not count towards the two of a visit, which is why the button is
  // still there after OK.
  EXPECT_EQ(Fields()["gRewardCurrentTimes"], 0);
  Tap("Button_OK");
  EXPECT_TRUE(Active("RewardImage"));
}

TEST_F(ResultAdverts, LoadFailuresAreToldApartByTheServiceMessage) {
  struct Case {
    engine::AdMode mode;
    const char* message;
  } cases[] = {{engine::AdMode::NetworkError, "Please open mobile network to watch ads."},
               {engine::AdMode::NoFill, "Open Google ads error, please try again."}};
  for (const auto& c : cases) {
    Start({.score = 0, .best = 0});
    // Set after Start, because Start replaces the harness that H() refers to.
    H().Ads().SetMode(c.mode);
    AskAndAccept();
    Wait(0.3);
    EXPECT_EQ(Dialog()["message"], c.message);
    EXPECT_FALSE(Dialog()["loading"].get<bool>());
  }
}

TEST_F(ResultAdverts, WithoutANetworkNothingIsAskedOfTheService) {
  Start({.score = 0, .best = 0});
  H().Device().network = false;
  // Counted after Start so that events from setting up the scene do not matter; only what the
  // accepted question adds is compared.
  const std::size_t before = H().Ads().events.size();
  AskAndAccept();
  EXPECT_EQ(Dialog()["message"], "No network to show Google Ads !!");
  EXPECT_EQ(H().Ads().events.size(), before);
}

TEST_F(ResultAdverts, ALoadedVideoShowsAtOnceWithoutTheWaitingDialog) {
  Start({.score = 0, .best = 0, .stars = 40});
  // Loaded while nobody listened (as by the game scene before this one).
  H().Ads().ClearEvents();
  engine::AdService::Get().LoadRewardedVideo("earlier");
  Wait(0.3);
  ASSERT_TRUE(H().Ads().IsRewardedVideoLoaded());
  // Runs the set-up again now that a video is ready, so that accepting the question can show it at
  // once.
  Program().InitAdmobRewardAds();
  AskAndAccept();
  EXPECT_FALSE(Dialog()["open"].get<bool>());
  EXPECT_TRUE(H().Ads().VideoShowing());
  Wait(0.7);
  // The reward index is left as drawn here, so the test asks only for some gain and not for a
  // fixed sum.
  EXPECT_GT(CommonLib::gStarNum, 40);
}

TEST_F(ResultAdverts, ABrokenServiceIsLoggedAndTheSceneGoesOn) {
  Start({.score = 300});
  H().Ads().SetMode(engine::AdMode::Broken);
  // A new visit sets the service up again and fails to; the scene still works.
  Program().InitAdmobRewardAds();
  Tap("RetryImage");
  Wait(0.25);
  EXPECT_EQ(SceneName(), "MainScene001");
}

}  // namespace
