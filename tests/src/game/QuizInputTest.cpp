/*
 * Taps through the quiz's answer cells, character tiles and function buttons, and checks the text,
 * tile and input index that result. Most tests force a known picture with ShowPicture, so that its
 * open cells are known, then tap objects by name and read the state back through Fields, CellText
 * and TileShown. Placing a character hides its tile, clearing the input cell shows a tile with it
 * again, so the tests look at both sides after a tap. Steps within a test build on the index left
 * by the step before, so their order matters.
 */
#include <algorithm>

#include "tests/src/game/QuizSceneFixture.h"

namespace {

using QuizInput = QuizScene;

// One picture on one level. An empty string in cells means the cell is left open, so the same list
// gives both the expected text and the expected input flag. inputIndex is the first open cell.
struct CellCase {
  int level;
  std::string picture;
  std::vector<std::string> cells;  // texts of the answer's cells as prepared
  int inputIndex;
};

TEST_F(QuizInput, CellsFilledInForThePlayer) {
  const CellCase cases[] = {
      {1, "03_上海_001", {"上", "海", "外", ""}, 3},
      {0, "02_成吉思汗陵_001", {"內", "蒙", "古", "成", "", "", "", "陵"}, 4},
      {6, "03_黃山_001", {"", "", "黃", ""}, 0},  // the last level fills in no area
  };
  for (const auto& c : cases) {
    StartGame({.level = c.level});
    ShowPicture(c.picture);
    auto fields = Fields();
    // An assertion, because the loop below reads one cell for each expected entry and the check
    // after it relies on the size.
    ASSERT_EQ(fields["gAnswerWordTopicNum"], static_cast<int>(c.cells.size())) << c.picture;
    for (std::size_t i = 0; i < c.cells.size(); ++i) {
      EXPECT_EQ(CellText(static_cast<int>(i)), c.cells[i]) << c.picture << " cell " << i;
      EXPECT_EQ(fields["gAnswerWordCellInputFlag"][i], c.cells[i].empty()) << c.picture << " cell " << i;
    }
    EXPECT_EQ(fields["gAnswerInputIndex"], c.inputIndex);
    // Cells count from 0, so the size is the index of the first unused one: with four cells,
    // AnswerWord004 must be inactive.
    EXPECT_FALSE(Object("AnswerWord" + Three(static_cast<int>(c.cells.size())))["active"]);
    auto* input = engine::SceneManager::Current().Find("AnswerWord" + Three(c.inputIndex));
    EXPECT_EQ(input->GetComponent<engine::Image>()->color, MainSceneProgram::GetAnswerCurrentInputColor());
    TearDown();
  }
}

TEST_F(QuizInput, TilesOfferExactlyTheOpenCharactersAndDistractors) {
  StartGame({.level = 1});
  ShowPicture("03_上海_001");
  const auto& list = Access::ChooseWordList(Program());
  ASSERT_EQ(list.size(), 24u);
  // Only the fourth cell is open on this level, so one tile holds its character and the other 23
  // are distractors.
  EXPECT_EQ(std::count(list.begin(), list.end(), "灘"), 1);
  std::vector<std::string> sorted = list;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end()) << "distractors are distinct";

  // The list is built when a picture is shown, so the same picture is shown again after the flag
  // is set.
  Access::SortFlag(Program()) = true;
  ShowPicture("03_上海_001");
  const auto& ordered = Access::ChooseWordList(Program());
  EXPECT_TRUE(std::is_sorted(ordered.begin(), ordered.end(),
                             [](auto& a, auto& b) { return Utf8::Decode(a) < Utf8::Decode(b); }));
}

TEST_F(QuizInput, PlacingHidesTheTileAndClearingGivesItBack) {
  StartGame({.level = 1});
  ShowPicture("03_上海_001");
  int tile = TileWith("灘");
  // TileWith gives -1 when no shown tile holds the character, and no tile name can be made from
  // that.
  ASSERT_GE(tile, 0);
  EXPECT_EQ(Tap("ChooseWord" + Three(tile)), "ChooseWord" + Three(tile));
  EXPECT_EQ(CellText(3), "灘");
  EXPECT_FALSE(TileShown(tile));
  EXPECT_EQ(Fields()["gAnswerInputIndex"], 3) << "the only open cell stays the input cell";

  // Clearing works on the input cell. The input stayed on cell 3 after the placing, so no cell has
  // to be tapped first.
  Tap("ClearButton");
  EXPECT_EQ(CellText(3), "");
  EXPECT_TRUE(TileShown(tile));
}

TEST_F(QuizInput, RepeatedCharacterIsOfferedTwiceAndReturnsToTheFirstHiddenTile) {
  // The last level leaves the area open; look for an answer whose open cells repeat a
  // character.
  StartGame({.level = 6});
  const auto& grid = *MainSceneLib::gPicList;
  std::string picture;
  for (const auto& row : grid) {
    auto chars = Utf8::Characters(row[1] + row[2]);
    // The first and fifth characters after the area are given cells, so the loop leaves them out.
    // With an area of 3 characters, as in 內蒙古成吉思汗陵, those are cells 3 and 7.
    std::size_t areaLength = Utf8::Length(row[1]);
    std::vector<std::string> open;
    for (std::size_t k = 0; k < chars.size(); ++k)
      if (k != areaLength && k != areaLength + 4) open.push_back(chars[k]);
    // Sorting puts equal characters side by side, which is what adjacent_find needs. The first row
    // with such a pair is taken.
    std::sort(open.begin(), open.end());
    if (std::adjacent_find(open.begin(), open.end()) != open.end()) {
      picture = row[0];
      break;
    }
  }
  ASSERT_FALSE(picture.empty()) << "the catalog has an answer with a repeated open character";
  ShowPicture(picture);
  const auto& list = Access::ChooseWordList(Program());
  std::string repeated;
  for (const auto& c : list)
    if (std::count(list.begin(), list.end(), c) == 2) repeated = c;
  ASSERT_FALSE(repeated.empty());
  int first = TileWith(repeated);
  Tap("ChooseWord" + Three(first));
  // The first tile is hidden by now, so the same search finds the other one.
  int second = TileWith(repeated);
  ASSERT_GE(second, 0);
  EXPECT_NE(first, second);
  Tap("ChooseWord" + Three(second));
  EXPECT_EQ(TileWith(repeated), -1) << "both tiles used up";
  // Clearing a cell that holds it shows the first hidden tile with it again.
  int cell = -1;
  for (int i = 0; i < 9 && cell < 0; ++i)
    if (CellText(i) == repeated) cell = i;
  ASSERT_GE(cell, 0);
  // Placing moved the input on, so the cell is tapped to bring the input back before it is
  // cleared.
  Tap("AnswerWord" + Three(cell));
  Tap("ClearButton");
  EXPECT_EQ(CellText(cell), "");
  // The tile with the lower index comes back, whichever of the two filled this cell; the other
  // stays hidden.
  EXPECT_TRUE(TileShown(std::min(first, second)));
  EXPECT_FALSE(TileShown(std::max(first, second)));
}

TEST_F(QuizInput, MovingWrapsAndSkipsFilledCells) {
  StartGame({.level = 0});
  ShowPicture("02_成吉思汗陵_001");  // open cells 4, 5, 6
  // Each step starts where the last one ended, from cell 4: left wraps to 6, then 5, right to 6,
  // wraps to 4, then 5.
  struct Step {
    const char* button;
    int expected;
  } steps[] = {{"LeftButton", 6}, {"LeftButton", 5}, {"RightButton", 6}, {"RightButton", 4}, {"RightButton", 5}};
  for (const auto& s : steps) {
    Tap(s.button);
    EXPECT_EQ(Fields()["gAnswerInputIndex"], s.expected) << s.button;
  }
}

// The two arrows share an operation; each is addressable by its argument, and the bare
// name still finds the first (the left arrow).
TEST_F(QuizInput, EachArrowIsAddressableByItsBinding) {
  StartGame({.level = 0});
  ShowPicture("02_成吉思汗陵_001");  // open cells 4, 5, 6
  struct Step {
    const char* onClick;
    const char* hit;
    // The argument is true for left and false for right. From cell 4 the taps lead to 5, back to
    // 4, and round to 6.
    int expected;
  } steps[] = {{"MainSceneProgram.AnswerInputMoveIndexWithAudio(false)", "RightButton", 5},
               {"MainSceneProgram.AnswerInputMoveIndexWithAudio(true)", "LeftButton", 4},
               {"MainSceneProgram.AnswerInputMoveIndexWithAudio", "LeftButton", 6}};
  for (const auto& s : steps) {
    EXPECT_EQ(Run({{"cmd", "tap"}, {"onClick", s.onClick}})["hit"], s.hit) << s.onClick;
    EXPECT_EQ(Fields()["gAnswerInputIndex"], s.expected) << s.onClick;
  }
}

TEST_F(QuizInput, TappingCellsAndInputWhileADialogIsOpen) {
  StartGame({.level = 0});
  ShowPicture("02_成吉思汗陵_001");
  // The tap reaches the given cell, but the input stays on 4, the first open one.
  EXPECT_EQ(Tap("AnswerWord001"), "AnswerWord001");  // filled in for the player
  EXPECT_EQ(Fields()["gAnswerInputIndex"], 4);
  int tile = TileWith("吉");
  ASSERT_GE(tile, 0);
  EXPECT_EQ(Tap("ChooseWord" + Three(tile)), "ChooseWord" + Three(tile));
  EXPECT_EQ(CellText(4), "吉");
  // A cell the player has filled can still be selected, unlike a given one.
  Tap("AnswerWord004");
  EXPECT_EQ(Fields()["gAnswerInputIndex"], 4);
  EXPECT_EQ(CellText(4), "吉") << "tapping a cell keeps its character";

  Tap("GamePauseObj");
  // The last tile row and the function buttons lie outside the dialog, under its backdrop.
  EXPECT_EQ(Tap("ChooseWord023"), "Panel");
  EXPECT_TRUE(TileShown(23));
  // The tap is aimed at the clear button by its binding, yet the backdrop above the button
  // receives it.
  EXPECT_EQ(Run({{"cmd", "tap"}, {"onClick", "MainSceneProgram.AnswerInputClear"}})["hit"], "Panel");
  EXPECT_TRUE(Dialog()["open"]);
  EXPECT_EQ(CellText(4), "吉");
  // Handlers called directly ignore input while time stands still, too.
  Program().AnswerInputClear();
  // The input is on cell 4, which holds 吉: a clear that took effect would empty it, and a move to
  // the left would go to another cell. The two checks below would show either.
  Program().AnswerInputMoveIndexWithAudio(true);
  EXPECT_EQ(CellText(4), "吉");
  EXPECT_EQ(Fields()["gAnswerInputIndex"], 4);
}

}  // namespace
