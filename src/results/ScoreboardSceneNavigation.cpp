// Leaving the result scene: home or the levels, play again, next level; the leaderboard.

#include "engine/core/Scene.h"
#include "src/common/CommonLib.h"
#include "src/results/ScoreboardSceneProgram.h"
#include "src/ui/LocalText.h"

std::string ScoreboardSceneProgram::BackSceneName() const {
  const auto& counts = CommonLib::gLevelCount;
  const std::size_t type = static_cast<std::size_t>(CommonLib::gLevelType);
  const int levelsOfType = type < counts.size() ? counts[type] : 0;
  return counts.size() < 2 && levelsOfType < 2 ? "HomeScene" : "LevelScene";
}

// The records were written at game over and the stars at the scene start: nothing to save.
void ScoreboardSceneProgram::LeaveTo(const std::string& sceneName) {
  CommonLib::PlaySoundEffect(gButtonClickAudio);
  CommonLib::LoadSceneAsync(*this, sceneName, 0.2f);
}

void ScoreboardSceneProgram::HomeOrBackGotoProcess() { LeaveTo(BackSceneName()); }

void ScoreboardSceneProgram::RetryProcess() { LeaveTo(CommonLib::GetMainSceneName(CommonLib::gLevelId)); }

void ScoreboardSceneProgram::NextLevelProcess() {
  CommonLib::gLevelId += 1;
  if (CommonLib::GetLevelTypeEndLevelId(CommonLib::gLevelType) < CommonLib::gLevelId) CommonLib::gLevelType += 1;
  LeaveTo(CommonLib::GetMainSceneName(CommonLib::gLevelId));
}

void ScoreboardSceneProgram::ShowLeaderboardProcess() {
  CommonLib::PlaySoundEffect(gButtonClickAudio);
  if (CommonLib::gLevelCurrentScore <= 0) {
    ShowMessage(LocalText("info", "讯 息", "訊 息"),
                LocalText("The zero score can not show leaderboard !!", "分数等于 0，\n\n无法显示全球排行榜 !!",
                          "分數等於 0，\n\n無法顯示全球排行榜 !!"),
                1, "");
    return;
  }
  ShowLeaderboard(CommonLib::gLevelCurrentScore, gLeaderboardId);
}

// No leaderboard service is connected.
void ScoreboardSceneProgram::ShowLeaderboard(int /*pSubmitScore*/, const std::string& /*pLeaderboardId*/) {}
