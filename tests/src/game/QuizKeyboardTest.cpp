// The quiz played from the keyboard, through the application's input path (the automation
// `type` and `key` commands queue what SDL's text and key events queue).

#include "tests/src/game/QuizSceneFixture.h"

namespace {

using QuizKeyboard = QuizScene;

// Adds keyboard helpers to the scene fixture. Type sends text of any length, Key sends one named
// key.
class KeyboardQuiz : public QuizScene {
 public:
  void Type(const std::string& text) { Run({{"cmd", "type"}, {"text", text}}); }
  void Key(const std::string& key) { Run({{"cmd", "key"}, {"key", key}}); }
  // The shake moves the row sideways, so this x tells a shaking row from one at rest.
  float TileRowX() { return engine::SceneManager::Current().Find("ChooseScrollView")->Rect().anchoredPosition.x; }
};

TEST_F(KeyboardQuiz, TypedCharactersPlaceTilesAndBackspaceTakesThemBack) {
  StartGame({.level = 0});
  ShowPicture("02_成吉思汗陵_001");  // 內蒙古 成吉思汗陵: cells 4, 5, 6 are open
  const int tile = TileWith("吉");
  ASSERT_GE(tile, 0);
  Type("吉");
  EXPECT_EQ(CellText(4), "吉");
  EXPECT_FALSE(TileShown(tile)) << "as a tap on the tile would";
  EXPECT_EQ(Fields()["gAnswerInputIndex"], 5);

  // The input is on cell 5: 思 fills it, 汗 fills cell 6, and the input then wraps to 4.
  Type("思汗");  // an input method commits several characters at once
  EXPECT_EQ(CellText(5), "思");
  EXPECT_EQ(CellText(6), "汗");
  EXPECT_EQ(Fields()["gAnswerInputIndex"], 4) << "the input goes round to the first open cell";

  // Backspace does not clear the input cell, which is 4 here. It empties cell 6 and takes the
  // input there, so the next press goes on to cell 5.
  Key("Backspace");
  EXPECT_EQ(SceneName(), "MainScene001") << "Backspace edits in the quiz; it is not the back key";
  EXPECT_EQ(CellText(6), "") << "the last filled cell";
  EXPECT_EQ(CellText(5), "思");
  EXPECT_EQ(CellText(4), "吉");
  EXPECT_EQ(Fields()["gAnswerInputIndex"], 6);
  Key("Backspace");
  EXPECT_EQ(CellText(5), "");
  EXPECT_TRUE(TileShown(TileWith("思")));
  EXPECT_EQ(CellText(3), "成") << "a given cell is never cleared";
}

TEST_F(KeyboardQuiz, ACharacterNoTileShowsShakesTheRowAndChangesNothing) {
  StartGame({.level = 0});
  ShowPicture("02_成吉思汗陵_001");
  // Read before typing, since the check at the end compares with it exactly: the shake must leave
  // no offset behind.
  const float rest = TileRowX();
  Type("Z");
  Step(2);
  EXPECT_NE(TileRowX(), rest) << "the row shakes";
  EXPECT_EQ(CellText(4), "");
  Step(30);
  EXPECT_EQ(TileRowX(), rest) << "and comes back to rest";
}

TEST_F(KeyboardQuiz, ArrowsMoveTheInputAndEnterChecksTheAnswer) {
  StartGame({.level = 0});
  ShowPicture("02_成吉思汗陵_001");
  Key("Right");
  EXPECT_EQ(Fields()["gAnswerInputIndex"], 5);
  Key("Left");
  Key("Left");
  EXPECT_EQ(Fields()["gAnswerInputIndex"], 6) << "wraps past the given cells, as the arrow buttons do";
  // Wraps from 6 to 4, so that the three characters typed next land in cells 4, 5 and 6 in order.
  Key("Right");
  const int topic = Fields()["gTopicNum"];
  Type("吉思汗");
  Key("Enter");
  Step(12);
  EXPECT_EQ(Fields()["gTopicNum"], topic + 1) << "a right answer moves on";
}

TEST_F(KeyboardQuiz, DialogsTakeEnterAsYesAndEscapeAsNo) {
  StartGame({.level = 1, .language = 0, .stars = 20});
  ShowPicture("03_上海_001");
  Tap("PromptButton");
  ASSERT_EQ(Dialog()["open"], true);
  Type("灘");
  EXPECT_EQ(CellText(3), "") << "typing waits while a dialog is open";
  Key("Escape");
  EXPECT_EQ(Dialog()["open"], false);
  EXPECT_EQ(CommonLib::gStarNum, 20) << "Escape is No";
  // Escape closed the dialog only; it did not also leave the quiz.
  EXPECT_EQ(SceneName(), "MainScene001");

  // The picture has one open cell, so the prompt completes the answer. If the same Enter also
  // reached the quiz, it would confirm a right answer and the topic number would go up.
  const int topic = Fields()["gTopicNum"];
  Tap("PromptButton");
  Key("Enter");
  EXPECT_EQ(Dialog()["open"], false);
  EXPECT_EQ(CommonLib::gStarNum, 15) << "Enter is Yes";
  EXPECT_EQ(CellText(3), "滩") << "the prompt, and Enter did not also check the answer";
  EXPECT_EQ(Fields()["gTopicNum"], topic);
}

}  // namespace
