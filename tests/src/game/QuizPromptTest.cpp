/*
 * Asks for prompts in the quiz and checks what is placed, which tiles are cleared and what is
 * paid. A tap on PromptButton opens an offer or an information, or takes the prompt at once when
 * the price is 0; the tests tell these apart by the dialog's tag and message. Accepting an offer
 * pays, places a right character and starts a clearing of wrong tiles that runs on over later
 * frames, so the tests count frames with Step. The balance is checked in memory and, in some
 * tests, in the assetRecord table too.
 */
#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "tests/src/game/QuizSceneFixture.h"

namespace {

using QuizPrompt = QuizScene;
using Table = std::vector<std::vector<std::string>>;

// Counts the clip among those played so far. A caller that wants only the sounds of one action
// takes the count before it and subtracts.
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
  EXPECT_EQ(Object("StarNumText")["text"], "20");
  // Taken before the tap on Yes, because the first clearing and its sound come in the same frame
  // as that tap.
  const int returnsBefore = Played("Audio/return");
  Tap("Button_Yes");  // frame F: the first clearing step runs at once
  EXPECT_EQ(CommonLib::gStarNum, 15);
  EXPECT_EQ(Rows("assetRecord", "asset_type = 0", {"asset_num"}), (Table{{"15"}}));
  EXPECT_EQ(CellText(3), "滩") << "English plays the Simplified catalog";
  EXPECT_EQ(Object("StarNumText")["text"], "15") << "the balance on screen follows the payment";
  EXPECT_EQ(Fields()["gPromptTimes"], 1);
  // Counts hidden tiles of either kind, the placed one as well as the cleared ones.
  auto hidden = [&] {
    int n = 0;
    for (int j = 0; j < 24; ++j) n += TileShown(j) ? 0 : 1;
    return n;
  };
  // The placed tile plus one cleared distractor, then one more every 0.1 s (6 frames).
  EXPECT_EQ(hidden(), 2);
  // Starts from 2 hidden tiles; four more clearings 6 frames apart bring it to 6 after 24 frames.
  for (int expected = 3; expected <= 6; ++expected) {
    Step(5);
    EXPECT_EQ(hidden(), expected - 1) << "not before 0.1 s";
    Step(1);
    EXPECT_EQ(hidden(), expected);
  }
  // Time for five more intervals, in which a sixth clearing would show.
  Step(30);
  EXPECT_EQ(hidden(), 6) << "five clearings only";
  EXPECT_EQ(Played("Audio/return") - returnsBefore, 5);
}

TEST_F(QuizPrompt, OffersByStarsAndLimits) {
  // The cases are too few stars, which offers an advert, the limit reached although the stars
  // would do, and a price of 0. An empty tag stands for an information with only an OK button.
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
    ShowPicture("03_杭州西湖_001");  // three open cells: room for two prompts
    Access::PromptStarNum(Program()) = c.price;
    // Takes a prompt without the dialog and without paying stars, so the balance checked below is
    // still the one the game started with. Two of these leave one cell open, so the limit is met
    // and not the message for a complete answer.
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
  // At a price of 0 the first two taps take their prompts with no dialog to close, and the third
  // meets the limit.
  Access::PromptStarNum(Program()) = 0;
  Tap("PromptButton");
  Tap("PromptButton");
  Tap("PromptButton");
  EXPECT_EQ(Dialog()["message"], "Prompt max times: 2");
  Tap("Button_OK");
  // Moves to another picture, where the count starts again: the next prompt makes it 1, not 3.
  Program().Restart();
  Tap("PromptButton");
  EXPECT_FALSE(Dialog()["open"]);
  EXPECT_EQ(Fields()["gPromptTimes"], 1);
}

TEST_F(QuizPrompt, GoesToTheFirstCellWithoutItsRightCharacterAndNeverUndoesOne) {
  // 浙江杭州西湖: cells 3 (州), 4 (西) and 5 (湖) are open.
  struct Case {
    std::vector<std::string> typed;  // into cells 3, 4, 5 in turn ("" leaves a cell empty)
    std::vector<std::string> after;  // cells 3, 4, 5 after one prompt; empty: no prompt given
  } cases[] = {
      {{"州", "湖"}, {"州", "", "湖"}},      // 湖 typed one cell early goes where it belongs
      {{"州", "西", "湖"}, {}},              // complete: nothing to place, nothing paid
      {{"州", "西"}, {"州", "西", "湖"}},
  };
  for (const auto& c : cases) {
    StartGame({.level = 1, .language = 0, .stars = 20});
    ShowPicture("03_杭州西湖_001");
    // Each tap fills the input cell and moves the input on, so the characters go into cells 3, 4
    // and 5 in order.
    for (const auto& character : c.typed) Tap("ChooseWord" + Three(TileWith(character)));
    Tap("PromptButton");
    auto dialog = Dialog();
    // No expected cells means the prompt must be refused: no stars taken, no prompt counted and
    // the typed characters left in place.
    if (c.after.empty()) {
      EXPECT_EQ(dialog["tag"], "");
      EXPECT_EQ(dialog["message"], "The answer is already complete !!");
      Tap("Button_OK");
      EXPECT_EQ(CommonLib::gStarNum, 20);
      EXPECT_EQ(Fields()["gPromptTimes"], 0);
      EXPECT_EQ((std::vector<std::string>{CellText(3), CellText(4), CellText(5)}), c.typed);
    } else {
      EXPECT_EQ(dialog["tag"], "prompt");
      Tap("Button_Yes");
      EXPECT_EQ(CommonLib::gStarNum, 15);
      EXPECT_EQ((std::vector<std::string>{CellText(3), CellText(4), CellText(5)}), c.after);
    }
    TearDown();
  }
}

TEST_F(QuizPrompt, SecondPromptOnACompleteAnswerChargesNothing) {
  StartGame({.level = 0, .language = 0, .stars = 20});  // 北京故宫: only cell 3 is open
  Tap("PromptButton");
  Tap("Button_Yes");
  EXPECT_EQ(CellText(3), "宫");
  // The first prompt filled the only open cell, so this tap gets an information without a Yes
  // button, and the balance stays at 20 - 5 = 15.
  Tap("PromptButton");
  EXPECT_EQ(Dialog()["message"], "The answer is already complete !!");
  Tap("Button_OK");
  EXPECT_EQ(CellText(3), "宫");
  EXPECT_EQ(CommonLib::gStarNum, 15);
  EXPECT_EQ(Rows("assetRecord", "asset_type = 0", {"asset_num"}), (Table{{"15"}}));
}

TEST_F(QuizPrompt, ClearingStopsWhenThePictureChanges) {
  // Answered right at once, while the clearing has four steps to go: the next picture
  // keeps every given cell and every tile. Several seeds, so that the old clearing's
  // characters meet the new picture's.
  for (std::uint64_t seed : {3u, 10u, 11u, 12u, 13u, 14u}) {
    // The first picture of this level has one open cell, so a single prompt completes the answer
    // and OK can follow at once.
    StartGame({.level = 0, .language = 0, .stars = 20, .seed = seed});
    Tap("PromptButton");
    Tap("Button_Yes");
    Tap("OkButton");
    // Without an accepted answer the picture would not have changed, and the comparison below
    // would prove nothing.
    ASSERT_EQ(Fields()["gAnswerRightNum"], 1);
    auto snapshot = [&] {
      std::vector<std::string> state;
      for (int i = 0; i < 9; ++i) state.push_back(CellText(i));
      for (int j = 0; j < 24; ++j) state.push_back(TileShown(j) ? "shown" : "hidden");
      return state;
    };
    const auto before = snapshot();
    // The four clearings still due would take 24 frames, so 40 frames would show any that went on.
    Step(40);
    EXPECT_EQ(snapshot(), before) << "seed " << seed;
    TearDown();
  }
}

}  // namespace
