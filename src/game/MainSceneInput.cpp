// The offered characters, the answer cells and tiles, and the input handlers.

#include <algorithm>

#include "engine/core/Random.h"
#include "src/common/CommonLib.h"
#include "src/common/MainSceneLib.h"
#include "src/common/Utf8.h"
#include "src/data/PictureCatalog.h"
#include "src/game/MainSceneProgram.h"
#include "src/game/QuizLook.h"

namespace {
// The resting colour of a cell the player types. AnswerSwitchInputColorProcess paints it back when
// the input moves away from a cell.
const engine::Color kCellWhite = engine::Color::White();
}  // namespace

// A cell without a label reads as empty, while an index outside the row makes at() throw.
std::string MainSceneProgram::CellText(int index) const {
  auto* label = gAnswerWordObjTextComp.at(static_cast<std::size_t>(index));
  return label ? label->text : std::string();
}

void MainSceneProgram::SetCellText(int index, const std::string& text) {
  if (auto* label = gAnswerWordObjTextComp.at(static_cast<std::size_t>(index))) label->text = text;
}

// Switches off the tile's components and leaves its text in place:
// AnswerWordClearAndChooseWordReturn finds the tile again by that text. The index is not checked
// here.
void MainSceneProgram::HideTile(int index) {
  auto i = static_cast<std::size_t>(index);
  if (gChooseWordWordObjTextComp[i]) gChooseWordWordObjTextComp[i]->SetEnabled(false);
  if (gChooseWordWordObjImageComp[i]) gChooseWordWordObjImageComp[i]->SetEnabled(false);
}

void MainSceneProgram::ShowTile(int index) {
  auto i = static_cast<std::size_t>(index);
  if (gChooseWordWordObjTextComp[i]) gChooseWordWordObjTextComp[i]->SetEnabled(true);
  if (gChooseWordWordObjImageComp[i]) gChooseWordWordObjImageComp[i]->SetEnabled(true);
}

// The label alone decides; a tile without one counts as hidden.
bool MainSceneProgram::TileShown(int index) const {
  auto* label = gChooseWordWordObjTextComp.at(static_cast<std::size_t>(index));
  return label && label->Enabled();
}

// Restart must have set gAnswerWordTopicNum for this picture first. The flags set here are what
// GenerateChooseWordList reads next.
void MainSceneProgram::PrepareAnswerCells(const std::string& area, const std::string& name) {
  const auto areaChars = Utf8::Characters(area);
  const auto nameChars = Utf8::Characters(name);
  const int areaLength = static_cast<int>(areaChars.size());
  for (int i = 0; i < gAnswerWordMaxNum; ++i) {
    SetCellText(i, "");
    gAnswerWordObj[static_cast<std::size_t>(i)]->SetActive(i < gAnswerWordTopicNum);
    // Sprites change only when the area's length differs from the last picture's. An area of 2
    // gives cells 0 and 1 the red outline and cells 2 and 3 the black one.
    if (i <= 3 && gAnswerWordDistColor && areaLength != gPreviousOutlineRedNum) {
      if (auto* image = gAnswerWordObjImageComp[static_cast<std::size_t>(i)])
        image->sprite = i < areaLength ? gOutlineRedSprite : gOutlineBlackSprite;
    }
  }
  gPreviousOutlineRedNum = areaLength;
  std::fill(gAnswerWordCellInputFlag.begin(), gAnswerWordCellInputFlag.end(), true);
  // Every cell starts as one the player types (white, dark text); given cells then look
  // their own way.
  for (int i = 0; i < gAnswerWordMaxNum; ++i) {
    if (auto* image = gAnswerWordObjImageComp[static_cast<std::size_t>(i)]) image->color = kCellWhite;
    if (auto* label = gAnswerWordObjTextComp[static_cast<std::size_t>(i)]) label->color = QuizLook::kTypedText;
  }
  // Turns a cell into a given one: its flag goes false, so AnswerInputMoveIndex steps over it.
  auto fill = [&](int cell, const std::string& character) {
    SetCellText(cell, character);
    gAnswerWordCellInputFlag[static_cast<std::size_t>(cell)] = false;
    if (auto* image = gAnswerWordObjImageComp[static_cast<std::size_t>(cell)]) image->color = QuizLook::kGivenCell;
    if (auto* label = gAnswerWordObjTextComp[static_cast<std::size_t>(cell)]) label->color = QuizLook::kGivenText;
  };
  // Closed cells take their character from the area first, then from the name. With an area of 2,
  // cell 2 gets nameChars[0].
  const std::vector<bool> open = OpenCells(areaLength, static_cast<int>(nameChars.size()));
  for (int i = 0; i < gAnswerWordMaxNum; ++i)
    if (!open[static_cast<std::size_t>(i)])
      fill(i, i < areaLength ? areaChars[static_cast<std::size_t>(i)] : nameChars[static_cast<std::size_t>(i - areaLength)]);
  // Input starts at the first open cell. With an area of 2 given and a name of 3, cells 0 to 2 are
  // closed and input starts at cell 3.
  for (int i = 0; i < gAnswerWordMaxNum; ++i) {
    if (gAnswerWordCellInputFlag[static_cast<std::size_t>(i)]) {
      gAnswerInputIndex = i;
      break;
    }
  }
  // Painted last, because the loop above has just turned the cells white.
  if (auto* image = gAnswerWordObjImageComp.at(static_cast<std::size_t>(gAnswerInputIndex)))
    image->color = GetAnswerCurrentInputColor();
}

// Depends on the two lengths, the settings and the level, not on the cells on screen, so
// ForeseeNextPicture can ask it about a picture that is not shown yet.
std::vector<bool> MainSceneProgram::OpenCells(int areaLength, int nameLength) const {
  std::vector<bool> open(static_cast<std::size_t>(std::max(gAnswerWordMaxNum, 0)), true);
  auto give = [&](int cell) {
    // Positions outside the row are ignored, so callers need not check short rows or long answers.
    if (cell >= 0 && cell < gAnswerWordMaxNum) open[static_cast<std::size_t>(cell)] = false;
  };
  // The name's first character is given, and its fifth too when the name has more than four. An
  // area of 2 and a name of 5 close cells 2 and 6.
  if (nameLength > 0) give(areaLength);
  if (nameLength > 4) give(areaLength + 4);
  // The area is given on every level but the last: with 7 levels, ids 0 to 5 get it and id 6 does
  // not.
  if (gAutoPromptAreaFlag && CommonLib::gLevelId + 1 < CommonLib::GetLevelTotalNum())
    for (int i = 0; i < areaLength; ++i) give(i);
  return open;
}

// Draws from the game's own generator and so advances it. PrepareAnswerCells must have set the
// flags for this picture.
std::vector<std::string> MainSceneProgram::GenerateChooseWordList() {
  return ChooseWords(gPicTopicIndex, gAnswerWordCellInputFlag, [](int min, int max) { return engine::Random::Range(min, max); });
}

// The generator comes in as `range`, so the same steps serve the real tiles and the guess made
// from a copy. A changed number or order of draws affects both.
std::vector<std::string> MainSceneProgram::ChooseWords(int pictureRow, const std::vector<bool>& open,
                                                        const std::function<int(int, int)>& range) const {
  const auto& row = Row(pictureRow);
  const std::size_t wanted = static_cast<std::size_t>(gChooseWordNum);
  std::vector<std::string> list;
  auto contains = [&](const std::string& c) { return std::find(list.begin(), list.end(), c) != list.end(); };
  std::vector<std::string> answer = Utf8::Characters(row[PictureCatalog::kAreaColumn] + row[PictureCatalog::kNameColumn]);
  for (std::size_t k = 0; k < answer.size(); ++k) {
    const std::string& c = answer[k];
    // Position k in the answer is also the cell's index, so a character in a given cell earns no
    // tile here.
    bool typed = k < open.size() && open[k];
    // With gChooseWordRepeatFlag a used tile disappears, so a character typed twice needs two
    // tiles. Without it the tile stays, and one is enough.
    if ((gChooseWordRepeatFlag || !contains(c)) && typed && list.size() < wanted) list.push_back(c);
  }
  const auto& grid = *MainSceneLib::gPicList;
  // Fills the rest with characters of randomly drawn catalogue rows, skipping those already in the
  // list. The loop ends once the list is full, so the catalogue must hold enough different
  // characters.
  while (list.size() < wanted) {
    const auto& other = grid[static_cast<std::size_t>(range(0, static_cast<int>(grid.size())))];
    for (const std::string& c : Utf8::Characters(other[PictureCatalog::kAreaColumn] + other[PictureCatalog::kNameColumn]))
      if (!contains(c) && list.size() < wanted) list.push_back(c);
  }
  if (gChooseWordSortFlag) {
    // By character code: compare code points, not UTF-8 bytes.
    std::sort(list.begin(), list.end(), [](const std::string& a, const std::string& b) {
      return Utf8::Decode(a) < Utf8::Decode(b);
    });
    return list;
  }
  // Shuffles by drawing positions without putting them back, one draw per tile. From {0, 1, 2} a
  // draw of 1 takes entry 1 and leaves {0, 2}; another draw of 1 then takes entry 2.
  std::vector<int> positions(list.size());
  for (std::size_t i = 0; i < positions.size(); ++i) positions[i] = static_cast<int>(i);
  std::vector<std::string> shuffled;
  for (std::size_t n = 0; n < list.size(); ++n) {
    int r = range(0, static_cast<int>(positions.size()));
    shuffled.push_back(list[static_cast<std::size_t>(positions[static_cast<std::size_t>(r)])]);
    positions.erase(positions.begin() + r);
  }
  return shuffled;
}

// Puts the tile's character in the input cell and moves on to the next open cell. An index outside
// the tiles, such as -1, does nothing.
void MainSceneProgram::SetAnswerWord(int pChooseWordIndex) {
  if (pChooseWordIndex < 0 || pChooseWordIndex >= static_cast<int>(gChooseWordWordObjTextComp.size())) return;
  // The character being replaced goes back first; once overwritten, its hidden tile could no
  // longer be found by its text.
  if (!CellText(gAnswerInputIndex).empty()) AnswerWordClearAndChooseWordReturn();
  auto* tileText = gChooseWordWordObjTextComp[static_cast<std::size_t>(pChooseWordIndex)];
  SetCellText(gAnswerInputIndex, tileText ? tileText->text : std::string());
  if (gChooseWordRepeatFlag) HideTile(pChooseWordIndex);
  AnswerInputMoveIndex(false);
}

// Empties the input cell without moving the input. The tile is matched by character, so with
// duplicates it may be another one than was tapped, which looks the same.
void MainSceneProgram::AnswerWordClearAndChooseWordReturn() {
  const std::string character = CellText(gAnswerInputIndex);
  if (gChooseWordRepeatFlag && !character.empty()) {
    for (std::size_t j = 0; j < gChooseWordWordObjTextComp.size(); ++j) {
      auto* label = gChooseWordWordObjTextComp[j];
      if (label && !label->Enabled() && label->text == character) {
        ShowTile(static_cast<int>(j));
        // One tile per cleared cell: a second hidden tile with this character may belong to
        // another cell.
        break;
      }
    }
  }
  SetCellText(gAnswerInputIndex, "");
}

// Steps over given cells and wraps at both ends of the answer. With 5 cells of which 3 and 4 are
// open, moving right from 4 passes 0, 1 and 2 and stops at 3.
void MainSceneProgram::AnswerInputMoveIndex(bool pMoveLeftFlag) {
  const int old = gAnswerInputIndex;
  const int count = gAnswerWordTopicNum;
  if (count <= 0) return;
  int index = old;
  // At most one full turn: with no open cell at all the input stays where it is.
  for (int step = 0; step < count; ++step) {
    index = pMoveLeftFlag ? (index <= 0 ? count - 1 : index - 1) : (index >= count - 1 ? 0 : index + 1);
    if (gAnswerWordCellInputFlag[static_cast<std::size_t>(index)]) break;
  }
  if (!gAnswerWordCellInputFlag[static_cast<std::size_t>(index)]) index = old;
  AnswerSwitchInputColorProcess(old, index);
}

void MainSceneProgram::AnswerSwitchInputColorProcess(int pOldInputIndex, int pNewInputIndex) {
  // The old cell is whitened before the new one is highlighted, so the highlight survives when
  // both are the same cell.
  if (auto* image = gAnswerWordObjImageComp.at(static_cast<std::size_t>(pOldInputIndex))) image->color = kCellWhite;
  if (auto* image = gAnswerWordObjImageComp.at(static_cast<std::size_t>(pNewInputIndex)))
    image->color = GetAnswerCurrentInputColor();
  gAnswerInputIndex = pNewInputIndex;
}

// The button's version, with sound, ignored while gTimeRunFlag is false. SetAnswerWord calls
// AnswerInputMoveIndex directly and makes no click.
void MainSceneProgram::AnswerInputMoveIndexWithAudio(bool pMoveLeftFlag) {
  if (!gTimeRunFlag) return;
  CommonLib::PlaySoundEffect(gFunctionButtonClickAudio);
  AnswerInputMoveIndex(pMoveLeftFlag);
}

void MainSceneProgram::AnswerInputClear() {
  if (!gTimeRunFlag) return;
  CommonLib::PlaySoundEffect(gFunctionButtonClickAudio);
  AnswerWordClearAndChooseWordReturn();
}
