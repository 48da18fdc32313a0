#pragma once
// The controller of the level scene "LevelScene", on "MainProgramObj": the levels of the
// current level type as a scrolling grid of items cloned from "LevelGroupOriginal", with
// their pictures, names, locks and best scores, the total of the best scores, the unlock
// of a level for stars, and the way back (to the level types, or home with one type).

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

class LevelAlertDialogProgram;

class LevelSceneProgram : public engine::Component {
  ENGINE_COMPONENT(LevelSceneProgram)

 public:
  LevelSceneProgram();

  void Start() override;
  void Update() override;
  void InspectFields(engine::FieldWriter& out) const override;

  // The on-screen back button with its click sound; the back key with none.
  void ReturnToPreviousScene(engine::AudioSource* pAudioSound);
  void InitialData();
  void InitialView();
  // Centres the scroll view on the item one frame later, once the new items are laid out.
  engine::Sequence ScrollViewGoToItemPosition(engine::GameObject* pScrollViewObj, engine::GameObject* pItemObj);
  // Pays for CommonLib::gWillUnlockIndex and opens it (after Yes on the unlock question).
  void UnLockLevelWithStar();

  // No leaderboard service is configured: these report a zero score and do nothing else.
  void SubmitScoreAndShowLeaderboard();
  void SubmitDetailScoreAndShowDetailLeaderboard(int pIndex);
  void ShowLeaderboard(int pSubmitScore, const std::string& pLeaderboardId);

  LevelAlertDialogProgram* Dialog() const { return gDialogProgram; }
  // The stars a level costs: the base price and the step per level id (the id minus one,
  // as the price table counts it).
  static int UnlockPrice(int pLevelId);
  // The lock rule of a level of the current type with the open ids `unlocked`.
  static bool IsLevelOpen(int pLevelId, int pLevelTypeStartIndex, const std::vector<int>& unlocked);

 private:
  void FindObjectsAndComponents();

  // Tuning values: the build's settings, set when the controller is created.
  std::vector<std::vector<std::string>> gLevelTextString;
  std::vector<std::string> gLevelImagePath;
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
  engine::GameObject* gLevelGroupOriginal = nullptr;
  int gLevelTypeStartIndex = 0;
  std::vector<int> gLevelUnlockList;
  int gTotalScore = -1;
  std::vector<int> gScore;
  LevelAlertDialogProgram* gDialogProgram = nullptr;
};
