#pragma once
// The controller of the result scene "ScoreboardScene", on "MainProgramObj": the stars a
// game earned, the result screen and where it leads. The implementation is split by concern:
//   ScoreboardSceneStart.cpp     start, star award, the view, star-bar sequences, back key
//   ScoreboardSceneNavigation.cpp  home or levels, play again, next level, leaderboard
//   ScoreboardSceneAdverts.cpp   the rewarded-video flow (stars, unlocks)
//   ScoreboardSceneUnlock.cpp    the chooser of tile frame styles
//   ScoreboardSceneReview.cpp    the wrong-answer review

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Text.h"
#include "src/common/SceneObjects.h"

class ScoreboardAlertDialogProgram;

class ScoreboardSceneProgram : public engine::Component {
  ENGINE_COMPONENT(ScoreboardSceneProgram)

 public:
  ScoreboardSceneProgram();

  // Read and written by the chooser's items.
  int gLockThingType = 0;
  int gOldChooseThingIndex = 0;
  int gNewChooseThingIndex = 0;

  void Start() override;
  void Update() override;
  // Disconnects from the rewarded video.
  void OnDestroy() override;
  void InspectFields(engine::FieldWriter& out) const override;

  // Start and the star bar.
  void RibbonPartileProcess();
  engine::Sequence StarAddAnimation(std::string pProcessAfterAnimation);
  engine::Sequence StarReduceAnimation(std::string pProcessAfterAnimation);
  void StarInfoBarHelp();

  // Leaving.
  void HomeOrBackGotoProcess();
  void RetryProcess();
  void NextLevelProcess();
  void ShowLeaderboardProcess();
  void ShowLeaderboard(int pSubmitScore, const std::string& pLeaderboardId);

  // Rewarded videos: reward type 0 stars, 1 the unlock of CommonLib::gWillUnlockIndex.
  void ShowAdmobRewardAdsProcess(int pAdMobRewardType);
  void ShowAdmobRewardAds(int pAdMobRewardType);
  void InitAdmobRewardAds();
  void AfterRewardViewedProcess();

  // The chooser of tile frame styles.
  void ChooseThingForChooseWordRect();
  void InitialDataForUnlockThing(int pLockThingType);
  void InitialViewForUnlockThing(int pLockThingType, const std::string& pPictureDirectory,
                                 const std::vector<std::string>& pThingFileNameArray,
                                 const std::vector<int>& pWatchAdsUnlockArray, int pChooseThingIndex);
  void UnlockThingProcess(int pUnlockType);
  void ChooseThingFinish(int pNewChooseThingIndex);
  void ReturnAndCloseUnlockScrollView();
  // Moves the chooser's highlight to `index` (the choice is applied when the chooser closes).
  void SelectThing(int index);

  // The wrong-answer review.
  void ShowErrorInfoList();
  void HideInfoArea(engine::AudioSource* pButtonClickAudio);

  bool IsDisplayInfoView() const { return gIsDisplayInfoView; }
  int RewardAddStars() const;

 private:
  friend class ScoreboardSceneProgramTestAccess;

  void FindObjectsAndComponents();
  void InitialData();
  void InitialView();
  void SetCaption(const char* name, const std::string& text);
  void ShowStarNum(int value);
  bool DialogOpen() const;
  void ShowMessage(const std::string& title, const std::string& message, int buttons, const std::string& tag,
                   bool loading = false);
  std::string BackSceneName() const;
  void LeaveTo(const std::string& sceneName);
  void SetThingOutline(int index, bool selected);

  // Advert events.
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoCompleted();
  void HandleRewardBasedVideoRewarded(const std::string& type, double amount);
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoLeftApplication();
  void Trace(const std::string& line);

  // Tuning values: the build's settings, set when the controller is created.
  std::string adRewardUnitId;
  std::string adRewardUnitIdForUnlock;
  int gRewardMaxTimes = 2;
  std::string gLeaderboardId;
  bool gIsShowTopText = true;
  int gTargetFrameRate = -1;
  bool gShowErrorInfoLink = true;

  // Visit state.
  bool rewardBasedVideo = false;  // subscribed to the process-wide video
  int gAdMobRewardType = 0;
  double gAdMobRewardNum = 0;
  int gAdMobRewardedTimes = 0;
  std::string gAdmobGuiText;
  // The process-wide video reports to whichever scene listens now: only the end of a video
  // that this visit asked for counts here.
  bool gAdMobVideoRequested = false;
  engine::GameObject* gBackImage = nullptr;
  engine::GameObject* gNextImage = nullptr;
  engine::GameObject* gRewardImage = nullptr;
  engine::GameObject* gRewardDescText = nullptr;
  engine::GameObject* gRewardSunLightImage = nullptr;
  engine::GameObject* gLeaderboardImage = nullptr;
  engine::Text* gStarNumText = nullptr;
  int gStarOldNum = 0;
  int gRewardAddStarIndex = 0;
  int gRewardCurrentTimes = 0;
  bool gIsNextLevelUnlocked = false;
  engine::AudioSource* gButtonClickAudio = nullptr;
  engine::GameObject* gParticleProjectile = nullptr;
  engine::GameObject* gParticleLiberate05 = nullptr;
  engine::GameObject* gParticleFirework = nullptr;
  bool gIsShowConditionText = false;
  ScoreboardAlertDialogProgram* gDialogProgram = nullptr;
  engine::GameObject* gScrollView = nullptr;
  engine::GameObject* gScrollViewContent = nullptr;
  engine::GameObject* gThingGroupOriginal = nullptr;
  engine::GameObject* gUnlockInvisibleImage = nullptr;
  std::vector<int> gUnlockList;
  engine::GameObject* gInfoArea = nullptr;
  engine::GameObject* gInfoScrollView = nullptr;
  engine::GameObject* gInfoButtonOriginal = nullptr;
  bool gIsDisplayInfoView = false;
  // The best-score effect RibbonPartileProcess showed: 0 none, 1 fairy dust, 2 fireworks.
  int gShownTopScoreEffect = 0;
};

// True when the advert table makes `index` a thing unlocked by a video: every element but
// the last names one thing, the last starts a range to the end. An empty table names none.
bool IsAdvertThing(const std::vector<int>& pWatchAdsUnlockArray, int index);

// Star-bar steps: a count-up of `gain` stars steps by 1, or from 9 on by an eighth of the
// gain rounded half to even; a count-down of `spent` stars by 1, or from 9 on by spent / 8.
int StarAddStep(int gain);
int StarReduceStep(int spent);
