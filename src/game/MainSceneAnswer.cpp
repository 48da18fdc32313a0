// Judging the answer, the clock, the timeout, the wrong-answer sequence and the score
// count-up.

#include <cstdlib>

#include "engine/core/Random.h"
#include "src/common/CommonLib.h"
#include "src/common/MainSceneLib.h"
#include "src/common/Utf8.h"
#include "src/data/PictureCatalog.h"
#include "src/data/SQLiteHelper.h"
#include "src/game/MainAlertDialogProgram.h"
#include "src/game/MainSceneProgram.h"
#include "src/game/QuizLook.h"
#include "src/ui/LocalText.h"

void MainSceneProgram::ShowDialog(const std::string& title, const std::string& message, int buttons,
                                  const std::string& tag) {
  if (gDialogProgram) gDialogProgram->Show(title, message, buttons, true, tag, false);
}

// Judges what stands in the cells. An incomplete answer gets a message, a wrong one is recorded
// and starts the reveal, and a right one is scored and leads to the next picture or the end of the
// game.
void MainSceneProgram::AnswerInputOk() {
  // A stopped clock also blocks input, so the answer revealed by AnswerErrorProcess cannot be
  // submitted.
  if (!gTimeRunFlag || gStartFailed) return;
  std::string composed;
  for (int i = 0; i < gAnswerWordTopicNum; ++i) composed += CellText(i);
  // Counts characters, not bytes: four Chinese characters usually take 12 bytes in UTF-8 but fill
  // four cells.
  if (static_cast<int>(Utf8::Length(composed)) != gAnswerWordTopicNum) {
    ShowDialog(LocalText("info", "讯 息", "訊 息"),
               LocalText("Please select the complete words !!", "输入不完整 !!", "輸入不完整 !!"), 1, "");
    return;
  }
  if (auto* image = gAnswerWordObjImageComp.at(static_cast<std::size_t>(gAnswerInputIndex)))
    image->color = engine::Color::White();
  const auto& row = Row(gPicTopicIndex);
  if (composed != gAnswerWords) {
    CommonLib::PlaySoundEffect(gAnswerErrorAudio);
    // The four lists grow together, so one index describes one mistake in all of them.
    // TimeOutProcess adds nothing to them.
    MainSceneLib::gErrorPicNameList.push_back(row[PictureCatalog::kFileNameColumn]);
    MainSceneLib::gErrorPlayerAnswerList.push_back(composed);
    MainSceneLib::gErrorRightAnswerList.push_back(gAnswerWords);
    MainSceneLib::gErrorInfoUrlList.push_back(row[PictureCatalog::kArticleColumn]);
    StartSequence(AnswerErrorProcess());
    return;
  }
  CommonLib::PlaySoundEffect(gAnswerRightAudio);
  gAnswerRightNum += 1;
  {
    SQLiteHelper db;
    db.WriteBookRecord(row[PictureCatalog::kFileNameColumn]);
    db.CloseDatabase();
  }
  // The clock's reading is the score: 37 on the clock gives 37 points. The value is copied here,
  // so later changes to gTimer do not alter the count-up.
  StartSequence(ScoreAnimation(gTimer));
  ShowRightAnswerMoment(gAnswerWords, gTimer);
  if (gAnswerRightNum < MainSceneLib::gCurrentLevelHasTopicNum) {
    Restart();
  } else {
    StartSequence(GameOverViewProcessAnimation(true));
  }
}

// Ticks once per wait, or once per frame when the wait is 0 or less, until gGameRunFlag falls. The
// first pass only waits, so the starting time stands for one full interval.
engine::Sequence MainSceneProgram::SetTime(double pWaitSeconds) {
  bool firstRun = true;
  while (true) {
    // While the clock is stopped the loop goes on without ticking, so setting gTimeRunFlag again
    // is enough to resume.
    if (!firstRun && gGameRunFlag && gTimeRunFlag) {
      gTimer += gTimerAddFlag ? 1 : -1;
      ShowTimer();
      ClockWarning();
      if (gTimeRunFlag && gTimer == 0) TimeOutProcess();
    }
    firstRun = false;
    if (!gGameRunFlag) co_return;
    if (pWaitSeconds > 0) {
      co_await engine::WaitSeconds(pWaitSeconds);
    } else {
      co_await engine::NextFrame();
    }
  }
}

void MainSceneProgram::TimeOutProcess() {
  gTimeRunFlag = false;
  // As before judging an answer: the next picture colours only its own input cell.
  if (auto* image = gAnswerWordObjImageComp.at(static_cast<std::size_t>(gAnswerInputIndex)))
    image->color = engine::Color::White();
  CommonLib::PlaySoundEffect(gAnswerErrorAudio);
  StartSequence(AnswerErrorProcess());
}

// Empties the cells, writes the right answer into them, hides the tiles and then offers another
// chance. Each step waits at least 0.02 seconds, so 4 cells and 24 tiles take 32 waits, or about
// 0.64 seconds.
engine::Sequence MainSceneProgram::AnswerErrorProcess() {
  constexpr double kStep = 0.02;
  // AnswerInputOk does not stop the clock for a wrong answer, so it happens here.
  gTimeRunFlag = false;
  gAnswerErrorIndexList.push_back(gPicTopicIndex);
  gErrorImageObj->SetActive(true);
  for (int i = 0; i < gAnswerWordTopicNum; ++i) {
    co_await engine::WaitSeconds(kStep);
    SetCellText(i, "");
  }
  const auto answer = Utf8::Characters(gAnswerWords);
  for (int i = 0; i < gAnswerWordTopicNum; ++i) {
    co_await engine::WaitSeconds(kStep);
    SetCellText(i, static_cast<std::size_t>(i) < answer.size() ? answer[static_cast<std::size_t>(i)] : "");
    // The game's answer, not the player's: in a colour of its own.
    if (auto* label = gAnswerWordObjTextComp.at(static_cast<std::size_t>(i))) label->color = QuizLook::kRevealedText;
  }
  // Holds the tiles still showing. Each draw is erased from the list and the range shrinks with
  // it, so a tile is hidden once and none is left over.
  std::vector<int> remaining;
  for (int j = 0; j < gChooseWordNum; ++j) remaining.push_back(j);
  for (int n = 0; n < gChooseWordNum; ++n) {
    co_await engine::WaitSeconds(kStep);
    int position = engine::Random::Range(0, static_cast<int>(remaining.size()));
    HideTile(remaining[static_cast<std::size_t>(position)]);
    remaining.erase(remaining.begin() + position);
  }
  ShowGetOneChanceDialog();
}

// Moves points from gScoreNotCounted to gScore frame by frame. The sum of the two stays right
// throughout, which lets GameOver add the rest at once if the count-up is cut short.
engine::Sequence MainSceneProgram::ScoreAnimation(int pAddScore) {
  gScoreNotCounted += pAddScore;
  auto add = [this](int delta) {
    gScore += delta;
    gScoreNotCounted -= delta;
    ShowTitle();
  };
  const int amount = std::abs(pAddScore);
  if (amount > 10) {
    // The last step adds this count-up's own remainder: another count-up running at the
    // same time has added to gScore too, and its points must stay.
    const int step = pAddScore / 10;
    int added = 0;
    for (int frame = 1; frame <= 10; ++frame) {
      co_await engine::NextFrame();
      // For 37 points the step is 3: nine frames add 27 and the tenth adds the remaining 10.
      const int delta = frame == 10 ? pAddScore - added : step;
      add(delta);
      added += delta;
    }
    co_return;
  }
  // Up to 10 points go one per frame, and 0 adds nothing.
  for (int frame = 0; frame < amount; ++frame) {
    co_await engine::NextFrame();
    add(pAddScore < 0 ? -1 : 1);
  }
}
