// Pause, the extra-chance offer, game over and the records it writes.

#include <cstdio>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Device.h"
#include "engine/ui/Image.h"
#include "src/common/CommonLib.h"
#include "src/common/MainSceneLib.h"
#include "src/common/ResourceNames.h"
#include "src/data/SQLiteHelper.h"
#include "src/data/Transaction.h"
#include "src/game/MainSceneProgram.h"
#include "src/ui/LocalText.h"

namespace {

std::string Num(int n) { return std::to_string(n); }

std::string RecordTime() { return RecordTimeText(engine::Device::Get().LocalNow()); }

}  // namespace

void MainSceneProgram::GamePauseProcess() {
  // Closing any dialog restarts the clock and input, so a pause taken while time already
  // stands still (the wrong-answer sequence shows the right answer in the cells; the
  // game-over celebration) would let OK score that answer.
  if (!gTimeRunFlag) return;
  ShowDialog(LocalText("Pause", "暂 停", "暫 停"),
             LocalText("The game is paused,\n\nPress [OK] to continue the game.", "游戏暂停 ...\n\n按 [OK 钮] 继续游戏。",
                       "遊戲暫停 ...\n\n按 [OK 鈕] 繼續遊戲。"),
             1, "pause");
}

void MainSceneProgram::CoverPuzzle(bool covered) {
  if (gPauseCoverObj) gPauseCoverObj->SetActive(covered);
}

void MainSceneProgram::ShowGetOneChanceDialog() {
  gTimeRunFlag = false;
  // The player left during the wrong-answer sequence: the game is already ending.
  if (!gGameRunFlag || gGameOverFlag) return;
  const int s = CommonLib::gStarNum;
  const int c = gAgainStarNum;
  const int m = gAgainMaxTimes;
  const int t = gAgainTimes;
  const std::string title = LocalText("One more time", "再一次机会", "再一次機會");
  if (t >= m && m <= 0) {
    // No chances at all (also a negative limit): the game ends here rather than waiting
    // behind hidden tiles.
    StartSequence(GameOverViewProcessAnimation(true));
  } else if (t >= m) {
    ShowDialog(LocalText("info", "讯 息", "訊 息"),
               LocalText("Chances max times: " + Num(m), "机会最多只有 " + Num(m) + " 次 !!", "機會最多只有 " + Num(m) + " 次 !!"),
               1, "again");
  } else if (s < c && !adsRewardUnitId.empty()) {
    ShowDialog(title,
               LocalText("You only have " + Num(s) + " stars,\n\nbut you need " + Num(c) +
                             " stars to get one chance,\n\nDo you watch ads to get a chance ?",
                         "目前您只有 " + Num(s) + " 颗星星，\n\n但获得机会需 " + Num(c) + " 颗星星，\n\n是否「看广告」来获得机会？",
                         "目前您只有 " + Num(s) + " 顆星星，\n\n但獲得機會需 " + Num(c) + " 顆星星，\n\n是否「看廣告」來獲得機會？"),
               2, "again_reward");
  } else if (s < c) {
    ShowDialog(title,
               LocalText("You have " + Num(s) + " stars,\n\nbut you need " + Num(c) +
                             " stars to get one chance,\n\nSo, can not get the chance !",
                         "目前您有 " + Num(s) + " 颗星星，\n\n但获得机会需 " + Num(c) + " 颗星星，\n\n所以，无法获得机会 !!",
                         "目前您有 " + Num(s) + " 顆星星，\n\n但獲得機會需 " + Num(c) + " 顆星星，\n\n所以，無法獲得機會 !!"),
               1, "again");
  } else if (c == 0) {
    ShowDialog(title, LocalText("do you get one chance ?", "是否再一次机会？", "是否再一次機會？"), 2, "again");
  } else if (c < 0 && !adsRewardUnitId.empty()) {
    ShowDialog(title,
               LocalText("Do you watch ads to get a chance ?", "是否「看广告」来获得机会？", "是否「看廣告」來獲得機會？"), 2,
               "again_reward");
  } else if (c < 0) {
    // Tagged "again" so that closing it ends the game instead of leaving hidden tiles
    // and a running clock behind.
    ShowDialog("再一次機會", "adsRewardUnitId 為 null,\n\n目前無法提供「看廣告」來獲得機會 !!", 1, "again");
  } else {
    ShowDialog(title,
               LocalText("You have " + Num(s) + " stars,\n\ndo you reduce " + Num(c) + " stars to get one chance ?",
                         "目前您有 " + Num(s) + " 颗星星，\n\n是否扣除 " + Num(c) + " 颗星星\n来获得一次机会？",
                         "目前您有 " + Num(s) + " 顆星星，\n\n是否扣除 " + Num(c) + " 顆星星\n來獲得一次機會？"),
               2, "again");
  }
}

void MainSceneProgram::GetOneChance(bool pGetOneMoreTime, const std::string& pGetOneMoreTimeFrom) {
  if (!pGetOneMoreTime) {
    StartSequence(GameOverViewProcessAnimation(true));
    return;
  }
  if (pGetOneMoreTimeFrom == "star" && gAgainStarNum > 0) {
    SQLiteHelper db;
    CommonLib::gStarNum -= gAgainStarNum;
    db.WriteAssetRecord(0, CommonLib::gStarNum);
    db.CloseDatabase();
  }
  gErrorImageObj->SetActive(false);
  gAgainTimes += 1;
  if (pGetOneMoreTimeFrom == "star") {
    Restart();
  } else {
    Invoke([this] { Restart(); }, 0.5);
  }
}

engine::Sequence MainSceneProgram::GameOverViewProcessAnimation(bool pGameOverTrueFlag) {
  if (gStartFailed) co_return;
  gTimeRunFlag = false;
  gGameOverFlag = true;
  // Loaded a frame ahead, so the decoding thread has them ready when they first show.
  if (PassesLevel()) LoadCelebration();
  co_await engine::NextFrame();
  if (IsGameOverPass()) {
    LoadCelebration();
    gSunLightImageObj->SetActive(true);
    gAllRightImageObj->SetActive(true);
    if (auto* sound = engine::SceneManager::Current().Find("AnswerAllRightSound"))
      CommonLib::PlaySoundEffect(sound->GetComponent<engine::AudioSource>());
    StartSequence(GameOver(pGameOverTrueFlag, true, 2.0f));
  } else {
    GameOver(pGameOverTrueFlag, false);
  }
}

bool MainSceneProgram::IsGameOverPass() {
  CommonLib::gCustomConditionPassFlag = PassesLevel();
  return CommonLib::gCustomConditionPassFlag;
}

bool MainSceneProgram::PassesLevel() const { return gAnswerRightNum >= MainSceneLib::gCurrentLevelPassTopicNum; }

void MainSceneProgram::LoadCelebration() {
  auto load = [](engine::GameObject* object, std::string_view name) {
    auto* image = object ? object->GetComponent<engine::Image>() : nullptr;
    if (image && image->sprite.Path() != name) image->sprite = engine::Resources::LoadSprite(name);
  };
  load(gSunLightImageObj, ResourceNames::kSunRays);
  load(gAllRightImageObj, ResourceNames::kAllRightGlow);
  // Simplified Chinese and English share the simplified words; Traditional has its own.
  const bool traditional = CommonLib::gIsChineseLanguage != 0 && CommonLib::gIsChineseLanguage != 1;
  load(gAllRightImageObj ? gAllRightImageObj->FindChild("PassImage") : nullptr,
       traditional ? ResourceNames::kAllRightTextTw : ResourceNames::kAllRightTextZh);
}

engine::Sequence MainSceneProgram::GameOver(bool pGameOverTrueFlag, bool pGameOverSuccessFlag, float pDelayTime) {
  gGameRunFlag = false;
  co_await engine::WaitSeconds(pDelayTime);
  GameOver(pGameOverTrueFlag, pGameOverSuccessFlag);
}

void MainSceneProgram::GameOver(bool /*pGameOverTrueFlag*/, bool pGameOverSuccessFlag) {
  gGameRunFlag = false;
  if (pGameOverSuccessFlag) CommonLib::gLevelSceneScrollbarPosition = -static_cast<float>(CommonLib::gLevelId);
  // A count-up still running (the player left right after a right answer) is finished
  // at once, so that the record holds every point.
  gScore += gScoreNotCounted;
  gScoreNotCounted = 0;
  ShowTitle();
  SetGameOverScore();
  SaveRecord(gScore);
  engine::SceneManager::LoadScene("ScoreboardScene");
}

void MainSceneProgram::SetGameOverScore() { CommonLib::gLevelCurrentScore = gScore; }

void MainSceneProgram::SaveRecord(int pScore) {
  if (CommonLib::gLevelBestScore < pScore) CommonLib::gLevelBestScore = pScore;
  SQLiteHelper db;
  // Score, best score and unlock together: a kill in between must not keep only some.
  db::Transaction transaction(db);
  db.WriteScoreRecord(CommonLib::gLevelId, RecordTime(), pScore);
  db.WriteLevelRecord(CommonLib::gLevelId, CommonLib::gLevelType, 1, CommonLib::gLevelBestScore);
  const int next = CommonLib::gLevelId + 1;
  const bool byScore = CommonLib::gOpenNextLevelMiniScore >= 0 && pScore >= CommonLib::gOpenNextLevelMiniScore;
  const bool byPass = CommonLib::gOpenNextLevelMiniScore < 0 && CommonLib::gCustomConditionPassFlag;
  if (CommonLib::gLevelOneByOne && next < CommonLib::GetLevelTotalNum() && (byScore || byPass)) {
    int type = CommonLib::GetLevelTypeEndLevelId(CommonLib::gLevelType) < next ? CommonLib::gLevelType + 1
                                                                               : CommonLib::gLevelType;
    db.WriteLevelRecord(next, type, 1, 0);
  }
  transaction.Commit();
  db.CloseDatabase();
}
