#pragma once
// The controller of the level-type scene "LevelTypeScene", on "MainProgramObj": one item
// per level type ("LevelTypeGroup" + the type in two digits) with its lock and the sum of
// its best scores, the total of all best scores, and the way back home. Entered from home
// only when the build has more than one level type.

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

class LevelTypeAlertDialogProgram;

class LevelTypeSceneProgram : public engine::Component {
  ENGINE_COMPONENT(LevelTypeSceneProgram)

 public:
  void Start() override;
  void Update() override;
  void InspectFields(engine::FieldWriter& out) const override;

  void ReturnToPreviousScene(engine::AudioSource* pAudioSound);
  void InitialData();
  void InitialView();

  // No leaderboard service is configured: these report a zero score and do nothing else.
  void SubmitScoreAndShowLeaderboard();
  void SubmitDetailScoreAndShowDetailLeaderboard(int pIndex);
  void ShowLeaderboard(int pSubmitScore, const std::string& pLeaderboardId);

  // Level types are locked only when both one-by-one settings are on and no level of the
  // type is open.
  static bool IsLevelTypeOpen(int pLevelType, const std::vector<int>& unlocked);

 private:
  void FindObjectsAndComponents();
  void ShowZeroScoreInformation();

  // Tuning values: the build's settings, set when the controller is created.
  std::vector<std::vector<std::string>> gLevelTypeTextString;
  std::vector<std::string> gLevelTypeImagePath;
  std::string gLeaderboardId;
  std::vector<std::string> gLeaderboardDetailId;
  bool gIsShowTotalBestScore = true;
  bool gIsShowLevelBestScore = true;
  std::string gScrollViewItemAutoAdjust = "ColumnCnt";
  bool gScrollViewItemSpaceWidthAufoAdjust = true;
  int gScrollViewSpaceBetweenMin = 30;
  int gScrollViewSpaceLeftRight = 20;
  int gTargetFrameRate = -1;

  engine::GameObject* gScrollViewContent = nullptr;
  engine::GameObject* gLevelTypeGroupOriginal = nullptr;
  std::vector<int> gLevelTypeUnlockList;
  std::vector<int> gScore;
  int gTotalScore = -1;
  LevelTypeAlertDialogProgram* gDialogProgram = nullptr;
};
