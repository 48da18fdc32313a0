#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "tests/src/game/QuizSceneFixture.h"

namespace {

using QuizPrompt = QuizScene;
using Table = std::vector<std::vector<std::string>>;

int Played(const std::string& clip) {
  auto clips = engine::Audio::PlayedClips();
  return static_cast<int>(std::count(clips.begin(), clips.end(), clip));
}

TEST_F(QuizPrompt, PayingStarsPlacesTheRightCharacterAndClearsFiveWrongOnes) {
  StartGame({.level = 1, .language = 0, .stars = 20});
  ShowPicture("03_上海_001");
  Tap("PromptButton");
  auto dialog = Dialog();
  EXPECT_EQ(dialog["tag"], "prompt");
  EXPECT_EQ(dialog["title"], "Prompt");
  EXPECT_EQ(dialog["message"], "You have 20 stars,\n\ndo you reduce 5 stars to prompt ?");
  const int returnsBefore = Played("Audio/return");
  Tap("Button_Yes");  // frame F: the first clearing step runs at once
  EXPECT_EQ(CommonLib::gStarNum, 15);
  EXPECT_EQ(Rows("assetRecord", "asset_type = 0", {"asset_num"}), (Table{{"15"}}));
  EXPECT_EQ(CellText(3), "滩") << "English plays the Simplified catalog";
  EXPECT_EQ(Fields()["gPromptTimes"], 1);
  auto hidden = [&] {
    int n = 0;
    for (int j = 0; j < 24; ++j) n += TileShown(j) ? 0 : 1;
    return n;
  };
  // The placed tile plus one cleared distractor, then one more every 0.1 s (6 frames).
  EXPECT_EQ(hidden(), 2);
  for (int expected = 3; expected <= 6; ++expected) {
    Step(5);
    EXPECT_EQ(hidden(), expected - 1) << "not before 0.1 s";
    Step(1);
    EXPECT_EQ(hidden(), expected);
  }
  Step(30);
  EXPECT_EQ(hidden(), 6) << "five clearings only";
  EXPECT_EQ(Played("Audio/return") - returnsBefore, 5);
}

TEST_F(QuizPrompt, OffersByStarsAndLimits) {
  struct Case {
    int stars;
    int price;
    int promptsBefore;
    std::string tag;  // "-" for no dialog
    std::string message;
  } cases[] = {
      {3, 5, 0, "prompt_reward",
       "You only have 3 stars,\n\nbut you need 5 stars to prompt,\n\nDo you watch ads to get prompts ?"},
      {20, 5, 2, "", "Prompt max times: 2"},
      {20, 0, 0, "-", ""},
  };
  for (const auto& c : cases) {
    StartGame({.level = 1, .language = 0, .stars = c.stars});
    ShowPicture("03_上海_001");
    Access::PromptStarNum(Program()) = c.price;
    for (int i = 0; i < c.promptsBefore; ++i) Program().PromptConfirmOk("test");
    Tap("PromptButton");
    auto dialog = Dialog();
    if (c.tag == "-") {
      EXPECT_FALSE(dialog["open"]) << "a free prompt is taken at once";
      EXPECT_EQ(Fields()["gPromptTimes"], 1);
      EXPECT_EQ(CommonLib::gStarNum, c.stars);
      EXPECT_TRUE(Rows("assetRecord", "", {"asset_num"}).empty()) << "nothing paid, nothing written";
    } else {
      EXPECT_TRUE(dialog["open"]);
      EXPECT_EQ(dialog["tag"], c.tag);
      EXPECT_EQ(dialog["message"], c.message);
      Tap(c.tag.empty() ? "Button_OK" : "Button_No");
      EXPECT_TRUE(Fields()["gTimeRunFlag"]) << "closing lets the clock run on";
      EXPECT_EQ(CommonLib::gStarNum, c.stars);
    }
    TearDown();
  }
}

TEST_F(QuizPrompt, LimitAppliesPerPicture) {
  StartGame({.level = 1, .language = 0, .stars = 50});
  Access::PromptStarNum(Program()) = 0;
  Tap("PromptButton");
  Tap("PromptButton");
  Tap("PromptButton");
  EXPECT_EQ(Dialog()["message"], "Prompt max times: 2");
  Tap("Button_OK");
  Program().Restart();
  Tap("PromptButton");
  EXPECT_FALSE(Dialog()["open"]);
  EXPECT_EQ(Fields()["gPromptTimes"], 1);
}

}  // namespace
