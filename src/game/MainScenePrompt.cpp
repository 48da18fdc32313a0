// Prompts: placing the right character and clearing wrong ones, paid in stars.

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "src/common/CommonLib.h"
#include "src/common/Utf8.h"
#include "src/data/SQLiteHelper.h"
#include "src/game/MainSceneProgram.h"
#include "src/ui/LocalText.h"

namespace {
std::string Num(int n) { return std::to_string(n); }
}  // namespace

// Decides what a request for a prompt leads to; stars are taken only in PromptConfirmOk. The order
// matters: the limit and the complete answer come before any talk of price. With a price of 5, a
// player with 3 stars is offered an advert and one with 5 is asked to pay.
void MainSceneProgram::PromptProcess() {
  if (!gTimeRunFlag) return;
  const int s = CommonLib::gStarNum;
  const int c = gPromptStarNum;
  const int m = gPromptMaxTimes;
  const std::string title = LocalText("Prompt", "提示功能", "提示功能");
  if (gPromptTimes >= m) {
    ShowDialog(LocalText("info", "讯 息", "訊 息"),
               LocalText("Prompt max times: " + Num(m), "最多提示 " + Num(m) + " 次 !!", "最多提示 " + Num(m) + " 次 !!"), 1,
               "");
  } else if (PromptTargetCell() < 0) {
    // A prompt would only move a right character about; the player pays for nothing.
    ShowDialog(LocalText("info", "讯 息", "訊 息"),
               LocalText("The answer is already complete !!", "答案已经完整 !!", "答案已經完整 !!"), 1, "");
  } else if (s < c) {
    ShowDialog(title,
               LocalText("You only have " + Num(s) + " stars,\n\nbut you need " + Num(c) +
                             " stars to prompt,\n\nDo you watch ads to get prompts ?",
                         "目前您只有 " + Num(s) + " 颗星星，\n\n但获得提示需 " + Num(c) + " 颗星星，\n\n是否「看广告」来获得提示？",
                         "目前您只有 " + Num(s) + " 顆星星，\n\n但獲得提示需 " + Num(c) + " 顆星星，\n\n是否「看廣告」來獲得提示？"),
               2, "prompt_reward");
  } else if (c == 0) {
    // A price of zero needs no question, and PromptConfirmOk deducts only a positive price.
    PromptConfirmOk("star");
  } else if (c < 0 && !adsRewardUnitIdForPrompt.empty()) {
    ShowDialog(title,
               LocalText("Do you watch ads to get prompts ?", "是否「看广告」来获得提示？", "是否「看廣告」來獲得提示？"), 2,
               "prompt_reward");
  } else if (c < 0) {
    ShowDialog("提示功能", "adsRewardUnitIdForPrompt 為 null,\n\n目前無法提供「看廣告」來獲得提示 !!", 1, "");
  } else {
    ShowDialog(title,
               LocalText("You have " + Num(s) + " stars,\n\ndo you reduce " + Num(c) + " stars to prompt ?",
                         "目前您有 " + Num(s) + " 颗星星，\n\n是否扣除 " + Num(c) + " 颗星星来提示？",
                         "目前您有 " + Num(s) + " 顆星星，\n\n是否扣除 " + Num(c) + " 顆星星來提示？"),
               2, "prompt");
  }
}

int MainSceneProgram::PromptTargetCell() const {
  const int count = gAnswerWordTopicNum;
  for (int k = 0; k < count; ++k) {
    // Goes round from the input cell: with 5 cells and input 3 the order is 3, 4, 0, 1, 2. Empty
    // and wrongly filled open cells both qualify.
    const int cell = (gAnswerInputIndex + k) % count;
    if (!gAnswerWordCellInputFlag[static_cast<std::size_t>(cell)]) continue;
    if (CellText(cell) != Utf8::CharAt(gAnswerWords, static_cast<std::size_t>(cell))) return cell;
  }
  return -1;
}

int MainSceneProgram::ShownTileWith(const std::string& character) const {
  for (std::size_t j = 0; j < gChooseWordWordObjTextComp.size(); ++j) {
    auto* label = gChooseWordWordObjTextComp[j];
    if (label && label->Enabled() && label->text == character) return static_cast<int>(j);
  }
  return -1;
}

int MainSceneProgram::FreeTileWith(const std::string& character, int keepCell) {
  if (int tile = ShownTileWith(character); tile >= 0) return tile;
  // The player put it in a cell where it does not belong: give it back to its tile.
  const int input = gAnswerInputIndex;
  for (int cell = 0; cell < gAnswerWordTopicNum; ++cell) {
    if (cell == keepCell || !gAnswerWordCellInputFlag[static_cast<std::size_t>(cell)]) continue;
    // A cell that holds the character rightly keeps it, which matters when the answer contains it
    // twice.
    if (CellText(cell) != character || Utf8::CharAt(gAnswerWords, static_cast<std::size_t>(cell)) == character) continue;
    // AnswerWordClearAndChooseWordReturn works on the input cell, so the index is lent to this
    // cell and then restored. PromptConfirmOk still needs the old index to whiten the right cell.
    gAnswerInputIndex = cell;
    AnswerWordClearAndChooseWordReturn();
    gAnswerInputIndex = input;
    return ShownTileWith(character);
  }
  return -1;
}

// Finds the cell and the tile before anything is charged or counted, so a prompt that can place
// nothing costs neither stars nor one of the allowed prompts.
void MainSceneProgram::PromptConfirmOk(const std::string& pPromptFrom) {
  const int cell = PromptTargetCell();
  if (cell < 0) return;
  const std::string right = Utf8::CharAt(gAnswerWords, static_cast<std::size_t>(cell));
  const int tile = FreeTileWith(right, cell);
  if (tile < 0) {
    engine::Log::Warning("MainScene001: prompt: no tile offers '" + right + "'; nothing placed");
    return;
  }
  // Only prompts bought with stars are charged; any other source, such as an advert, skips this.
  // The reduced balance is what gets stored.
  if (pPromptFrom == "star" && gPromptStarNum > 0) {
    SQLiteHelper db;
    CommonLib::gStarNum -= gPromptStarNum;
    db.WriteAssetRecord(0, CommonLib::gStarNum);
    db.CloseDatabase();
  }
  gPromptTimes += 1;
  // SetAnswerWord writes to the input cell, so the input moves to the target first. A wrong
  // character there returns to its tile on the way.
  AnswerSwitchInputColorProcess(gAnswerInputIndex, cell);
  SetAnswerWord(tile);
  StartSequence(PromptHideChooseWords(pPromptFrom));
  Effect_Auto_Process(gEffectType, gPromptTimes);
}

// Removes up to five characters that occur nowhere in the answer, one every 0.1 s. A character
// that belongs to the answer is spared even when it stands in the wrong cell.
engine::Sequence MainSceneProgram::PromptHideChooseWords(std::string /*pPromptFrom*/) {
  // The clearing belongs to the picture it was bought for.
  const int picture = gTopicNum;
  constexpr int kSteps = 5;
  constexpr double kSpacing = 0.1;
  auto inAnswer = [this](const std::string& c) { return Utf8::Find(gAnswerWords, c) != std::string::npos; };
  std::vector<std::string> candidates;
  // Wrong characters already placed are candidates too. With gChooseWordRepeatFlag on their tiles
  // are hidden, so the tile pass below does not add them again.
  for (int i = 0; i < gAnswerWordMaxNum; ++i) {
    std::string text = CellText(i);
    if (!text.empty() && !inAnswer(text)) candidates.push_back(text);
  }
  for (std::size_t j = 0; j < gChooseWordList.size() && j < gChooseWordWordObjTextComp.size(); ++j)
    if (TileShown(static_cast<int>(j)) && !inAnswer(gChooseWordList[j])) candidates.push_back(gChooseWordList[j]);

  for (int step = 0; step < kSteps; ++step) {
    // Checked after every wait, because the cells and tiles may show another picture by then.
    if (candidates.empty() || gTopicNum != picture) co_return;
    int r = engine::Random::Range(0, static_cast<int>(candidates.size()));
    const std::string x = candidates[static_cast<std::size_t>(r)];
    // Cells are searched for every candidate, as the player may have placed a tile's character
    // since the list was made. The cell is emptied directly, because
    // AnswerWordClearAndChooseWordReturn would show the tile again.
    for (int i = 0; i < gAnswerWordMaxNum; ++i) {
      if (CellText(i) == x) {
        SetCellText(i, "");
        break;
      }
    }
    // The first match is enough: GenerateChooseWordList offers a character from outside the answer
    // at most once.
    for (std::size_t j = 0; j < gChooseWordWordObjTextComp.size(); ++j) {
      auto* label = gChooseWordWordObjTextComp[j];
      if (label && label->text == x) {
        HideTile(static_cast<int>(j));
        break;
      }
    }
    CommonLib::PlaySoundEffect(gReturnSoundAudio);
    candidates.erase(candidates.begin() + r);
    co_await engine::WaitSeconds(kSpacing);
  }
}
