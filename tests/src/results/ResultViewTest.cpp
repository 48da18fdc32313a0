// The result view: the star award and its write, the star-bar sequences, the captions, the
// condition line, the best score and its effects, the back key.

#include "tests/src/results/ResultSceneFixture.h"

namespace {

// An eighth of the gain, rounded, with exact halves going to the even number: 20 / 8 = 2.5 gives
// 2, 36 / 8 = 4.5 gives 4, but 44 / 8 = 5.5 gives 6. A gain of 1 would round to 0 and the bar
// would never move, so the step is at least 1.
TEST(StarSteps, CountUpByAnEighthRoundedHalfToEvenAndDownByAnEighth) {
  struct Case {
    int gain, step;
  } cases[] = {{1, 1}, {8, 1}, {9, 1}, {10, 1}, {13, 2}, {18, 2}, {20, 2}, {100, 12}, {36, 4}, {44, 6}};
  for (const auto& c : cases) EXPECT_EQ(StarAddStep(c.gain), c.step) << "gain " << c.gain;
  EXPECT_EQ(StarReduceStep(20), 2);
  EXPECT_EQ(StarReduceStep(8), 1);
  EXPECT_EQ(StarReduceStep(17), 2);
}

TEST_F(ResultScene, AScoreOf950AddsNineStarsWritesThemAndCountsTheBarUpOneAFrame) {
  Start({.score = 950, .best = 1200, .stars = 20});
  // One star for each full hundred: 950 gives 9, and 20 + 9 = 29. The balance is raised and stored
  // at once; only the label lags behind.
  EXPECT_EQ(CommonLib::gStarNum, 29);
  EXPECT_EQ(StoredStars(), 29);
  EXPECT_EQ(Text("CurrentScore"), "950");
  EXPECT_EQ(Text("star_num"), "20") << "the old balance until the count-up";
  EXPECT_EQ(Text("TopScore"), "Best: 1200");
  // Stops just short of the count-up, so the frames recorded next hold its start as well as its
  // end.
  Wait(0.70);
  EXPECT_EQ(Text("star_num"), "20");
  // RibbonPartileProcess starts the count-up in the frame it runs; each later frame shows a value.
  std::vector<std::string> shown = StarLabelFrames(16);
  // Repeated values are folded into one, so the check does not depend on the exact frame in which
  // counting begins, yet a skipped value or a wrong step still shows.
  std::vector<std::string> distinct;
  for (const auto& s : shown)
    if (distinct.empty() || distinct.back() != s) distinct.push_back(s);
  EXPECT_EQ(distinct, (std::vector<std::string>{"20", "21", "22", "23", "24", "25", "26", "27", "28", "29"}));
  // 950 is below the best of 1200, so none of the celebration effects may run.
  EXPECT_FALSE(Active("Liberate_05 Fairydust"));
  EXPECT_FALSE(Active("Fireworks"));
  EXPECT_FALSE(Active("Projectile_01 Noise"));
}

// 99 is the largest score without a full hundred. The award is 0, so no balance row is written,
// and the later wait covers the time at which a count-up would have begun.
TEST_F(ResultScene, NinetyNinePointsEarnNoStarAndWriteNothing) {
  Start({.score = 99, .best = 300, .stars = 20});
  EXPECT_EQ(CommonLib::gStarNum, 20);
  EXPECT_EQ(StoredStars(), -1);
  Wait(1.5);
  EXPECT_EQ(Text("star_num"), "20");
}

TEST_F(ResultScene, TwentyStarsCountUpInStepsOfTwo) {
  // 2000 points give 20 stars, counted in steps of 2, so ten steps lead from 20 to 40. The higher
  // best score keeps the celebration out.
  Start({.score = 2000, .best = 2500, .stars = 20});
  Wait(0.70);
  std::vector<std::string> shown = StarLabelFrames(16);
  std::vector<std::string> distinct;
  for (const auto& s : shown)
    if (distinct.empty() || distinct.back() != s) distinct.push_back(s);
  EXPECT_EQ(distinct, (std::vector<std::string>{"20", "22", "24", "26", "28", "30", "32", "34", "36", "38", "40"}));
}

TEST_F(ResultScene, ANewBestScoreShowsTheChosenEffectAndDrawsOnlyTheLargerRewards) {
  struct Case {
    int effectType;
    const char* shown;
  } cases[] = {{1, "Liberate_05 Fairydust"}, {2, "Fireworks"}, {5, "Fireworks"}};
  for (const auto& c : cases) {
    // A score equal to the best counts as a new best; it does not have to exceed it.
    Start({.score = 1200, .best = 1200, .effectType = c.effectType});
    // Index 0 is left out of the draw after a best score, so the smallest reward cannot come up.
    EXPECT_GE(Fields()["gRewardAddStarIndex"].get<int>(), 1);
    Wait(0.8);
    EXPECT_TRUE(Active(c.shown)) << "effect type " << c.effectType;
    // The two flags add up to the number of effects shown, which rules out both running together.
    EXPECT_EQ(Active("Liberate_05 Fairydust") + Active("Fireworks"), 1);
  }
  // Type 0 draws one of the two.
  for (int run = 0; run < 4; ++run) {
    Start({.score = 1200, .best = 1200, .effectType = 0});
    Wait(0.8);
    // Which of the two is drawn does not matter here, only that exactly one is active.
    EXPECT_EQ(Active("Liberate_05 Fairydust") + Active("Fireworks"), 1);
    // At a new best the caption stands without a number, since the score beside it is the same.
    EXPECT_EQ(Text("TopScore"), "Best");
  }
}

// Here too the score equals the best, so without a separate rule for zero a game with no points
// would be celebrated.
TEST_F(ResultScene, AZeroScoreIsNoBestScore) {
  Start({.score = 0, .best = 0, .effectType = 2});
  Wait(0.8);
  EXPECT_FALSE(Active("Fireworks"));
  EXPECT_FALSE(Active("TopScore")) << "no best score yet";
}

TEST_F(ResultScene, FireworksLaunchRocketsThatBurstIntoSparks) {
  Start({.score = 1200, .best = 1200, .effectType = 2});
  Wait(2.0);
  engine::GameObject* fireworks = H().Find("Fireworks");
  ASSERT_NE(fireworks, nullptr);
  std::size_t sparks = 0;
  // Each rocket is a child with an emitter of its own, so the sparks are summed over the children;
  // those without an emitter are passed over.
  for (engine::GameObject* rocket : fireworks->Children())
    if (auto* emitter = rocket->GetComponent<engine::ParticleEmitter>()) sparks += emitter->Particles().size();
  EXPECT_GT(fireworks->ChildCount(), 1u);
  EXPECT_GT(sparks, 50u);
}

// A single level leads home. Several levels lead to the level scene, and the caption is "Game
// Type" only when there is one type and its levels are not played one by one; with two types it
// stays "Level".
TEST_F(ResultScene, BackButtonCaptionSpriteAndTargetFollowTheLevelCounts) {
  struct Case {
    std::vector<int> counts;
    bool oneByOne;
    int language;
    const char* caption;
    const char* sprite;
    const char* target;
  } cases[] = {
      {{1}, true, 0, "Home", "ScoreboardScene/home_button", "HomeScene"},
      {{1}, true, 2, "開始畫面", "ScoreboardScene/home_button", "HomeScene"},
      {{7}, true, 0, "Level", "ScoreboardScene/level_button", "LevelScene"},
      {{7}, true, 1, "关卡画面", "ScoreboardScene/level_button", "LevelScene"},
      {{7}, false, 0, "Game Type", "ScoreboardScene/level_button", "LevelScene"},
      {{3, 4}, false, 0, "Level", "ScoreboardScene/level_button", "LevelScene"},
  };
  for (const auto& c : cases) {
    // Each case needs a new visit, because the back key at its end leaves the scene.
    Start({.score = 300, .level = 0, .levelCount = c.counts, .levelOneByOne = c.oneByOne, .language = c.language});
    EXPECT_EQ(Text("BackDescText"), c.caption);
    EXPECT_EQ(Sprite("BackImage"), c.sprite);
    Back();
    // The back key changes the scene within one frame, unlike the back button, which waits for its
    // sound.
    Step(1);
    EXPECT_EQ(SceneName(), c.target) << c.caption;
  }
}

TEST_F(ResultScene, ConditionLineAndNextButtonFollowThePassAndTheLock) {
  // A failed game of a level whose next level is locked shows what passing takes.
  Start({.score = 300, .level = 0, .passed = false, .hasTopics = 18, .passTopics = 14});
  EXPECT_EQ(Text("NextLevelConditionText"), "Next Level: 18 questions in this level,\nneed to answer 14 questions");
  EXPECT_FALSE(Active("NextImage"));

  Start({.score = 300, .level = 0, .passed = false, .language = 1, .hasTopics = 18, .passTopics = 14});
  EXPECT_EQ(Text("NextLevelConditionText"), "过关条件：\n关卡有 18 题，需答对 14 题");

  // The next level opened by an earlier game: nothing to say.
  Start({.score = 300, .level = 0, .passed = false, .nextUnlocked = true});
  EXPECT_FALSE(Active("NextLevelConditionText"));
  EXPECT_TRUE(Fields()["gIsNextLevelUnlocked"].get<bool>());

  Start({.score = 900, .level = 0, .passed = true});
  EXPECT_TRUE(Active("NextImage"));
  EXPECT_EQ(Text("NextDescText"), "Next Level");
  EXPECT_FALSE(Active("NextLevelConditionText"));

  // The last level passed: no next level, no condition.
  Start({.score = 900, .level = 6, .passed = true});
  EXPECT_FALSE(Active("NextImage"));
  EXPECT_FALSE(Active("NextLevelConditionText"));
}

TEST_F(ResultScene, CaptionsTurnWhiteOnDeepThemesOnly) {
  Start({.score = 300, .background = 7});
  auto* caption = H().Component<engine::Text>("RetryDescText");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->color, engine::Color::White());
  EXPECT_EQ(Text("RetryDescText"), "Play Again");
  Start({.score = 300, .background = 3});
  // Has to be fetched again: the second Start destroyed the scene that the old pointer belonged
  // to.
  caption = H().Component<engine::Text>("RetryDescText");
  EXPECT_NE(caption->color, engine::Color::White());
}

TEST_F(ResultScene, ReviewButtonOnlyAfterWrongAnswersAndLeaderboardStaysHidden) {
  Start({.score = 300});
  EXPECT_FALSE(Active("AnswerInfoImage"));
  EXPECT_FALSE(Active("LeaderboardImage"));
  // The two answers are the same and the link is empty, yet the button appears: what counts is
  // that the lists have an entry, not what it says.
  Start({.score = 300, .wrong = {{"01_哈爾濱_001", "黑龍江哈爾濱", "黑龍江哈爾濱", ""}}});
  EXPECT_TRUE(Active("AnswerInfoImage"));
  EXPECT_EQ(Text("AnswerInfoDescText"), "Info Link");
}

TEST_F(ResultScene, StarHelpExplainsTheStarsAndIsIgnoredWhileADialogIsOpen) {
  Start({.score = 300});
  Tap("star_info_bar");
  nlohmann::json d = Dialog();
  EXPECT_TRUE(d["open"].get<bool>());
  EXPECT_EQ(d["message"], "Score 100: get 1 star.\nScore 200: get 2 stars.\n...\n\nWatch Reward Ads can get 10~20 stars.");
  Program().StarInfoBarHelp();
  EXPECT_EQ(Dialog()["message"], d["message"]);
}

TEST_F(ResultScene, BackKeyClosesTheDialogBeforeItLeaves) {
  Start({.score = 300});
  Tap("star_info_bar");
  Back();
  // One frame is enough for the back key to change the scene, so a wrong exit would be seen here.
  Step(1);
  EXPECT_FALSE(Dialog()["open"].get<bool>());
  EXPECT_EQ(SceneName(), "ScoreboardScene");
}

}  // namespace
