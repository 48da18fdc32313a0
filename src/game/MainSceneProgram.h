#pragma once
// The controller of the quiz scene "MainScene001", on "MainProgramObj": one game of one
// level. The implementation is split by concern:
//   MainSceneSetup.cpp     start, picture choice, Restart, back key, leaving
//   MainSceneInput.cpp     offered characters, cells and tiles, input handlers
//   MainSceneAnswer.cpp    OK, the clock, timeout, wrong-answer sequence, score count-up
//   MainScenePrompt.cpp    prompts
//   MainSceneGameOver.cpp  pause, extra chance, game over, records
//   MainSceneAdverts.cpp   banner and rewarded-video calls
//   MainSceneEffects.cpp   picture effects and their label
//   MainSceneFeedback.cpp  the moments after a right answer and in the clock's last seconds
//
// Two flags coordinate the sequences that run at once (clock, wrong answer, count-up,
// prompt clearing, game over): gGameRunFlag (the game runs; cleared at game over, which
// ends the clock) and gTimeRunFlag (the clock runs and input is taken; cleared while a
// dialog is open, during the wrong-answer sequence and from game over on).

#include <optional>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/game/PicturePrefetch.h"

class MainAlertDialogProgram;
class SineWave;
namespace engine {
class PostProcessStack;
class RainDropController;
class FrostController;
}  // namespace engine

class MainSceneProgram : public engine::Component {
  ENGINE_COMPONENT(MainSceneProgram)

 public:
  MainSceneProgram();

  bool gTimeRunFlag = true;
  std::vector<bool> gAnswerWordCellInputFlag;
  int gAnswerInputIndex = 0;

  void Start() override;
  void Update() override;
  // Takes the banner down, which outlives the scene.
  void OnDestroy() override;
  void InspectFields(engine::FieldWriter& out) const override;

  // Leaving the game (return button with its click sound; the back key with none).
  void ReturnToPreviousScene(engine::AudioSource* pAudioSound);
  void Restart();

  // Input.
  std::vector<std::string> GenerateChooseWordList();
  // The characters offered for picture `pictureRow` when `open` are the cells the player
  // types, drawing from `range` (min, max exclusive) as the game's generator would.
  std::vector<std::string> ChooseWords(int pictureRow, const std::vector<bool>& open,
                                       const std::function<int(int, int)>& range) const;
  // The cells the player types for an answer of `areaLength` + `nameLength` characters;
  // the others the game fills in.
  std::vector<bool> OpenCells(int areaLength, int nameLength) const;
  void SetAnswerWord(int pChooseWordIndex);
  void AnswerInputMoveIndexWithAudio(bool pMoveLeftFlag);
  void AnswerInputMoveIndex(bool pMoveLeftFlag);
  void AnswerSwitchInputColorProcess(int pOldInputIndex, int pNewInputIndex);
  void AnswerInputClear();
  void AnswerWordClearAndChooseWordReturn();
  static engine::Color GetAnswerCurrentInputColor() { return {1, 1, 0.5f, 1}; }

  // Answer, clock, score.
  void AnswerInputOk();
  engine::Sequence SetTime(double pWaitSeconds);
  void TimeOutProcess();
  engine::Sequence AnswerErrorProcess();
  engine::Sequence ScoreAnimation(int pAddScore);

  // Prompts.
  void PromptProcess();
  void PromptConfirmOk(const std::string& pPromptFrom);
  engine::Sequence PromptHideChooseWords(std::string pPromptFrom);

  // Pause, extra chance, game over.
  void GamePauseProcess();
  // Hides the picture, cells and tiles (the pause) or shows them again.
  void CoverPuzzle(bool covered);
  void GetOneChance(bool pGetOneMoreTime, const std::string& pGetOneMoreTimeFrom);
  engine::Sequence GameOverViewProcessAnimation(bool pGameOverTrueFlag);

  // Adverts (the advertising service).
  void ShowAdmobBannerAds();
  void InitAdmobRewardAds();
  void ShowAdmobRewardAds(int pRewardType);

  // Picture effects: the label, and the effect of the picture's level weakened by the
  // prompts bought for it (0 to 2; other counts keep the last strength).
  void Effect_Auto_Process(int pEffectType, int pPromptTimes);
  void Effect_All_Disable();
  void Effect_PostProcess_Color(const std::string& pColorType, int pPromptTimes);
  void Effect_PostProcess_Grain(int pPromptTimes);
  void Effect_PostProcess_Depth(int pPromptTimes);
  void Effect_RainDrop_Rain(int pPromptTimes);
  void Effect_RainDrop_WaterSplash(int pPromptTimes);
  void Effect_RainDrop_Frozen(int pPromptTimes);
  void Effect_SineWave_Wave(int pPromptTimes);
  void Effect_Mix(int pPromptTimes);

  // Read by tests and the dialog.
  int Score() const { return gScore; }
  const std::string& AnswerWords() const { return gAnswerWords; }
  bool GameRunning() const { return gGameRunFlag; }

 private:
  friend class MainSceneProgramTestAccess;
  friend class MainSceneKeyboardProgram;  // reads the cells and tiles as the player sees them

  // Start.
  void FindObjectsAndComponents();
  void FindEffectComponents();
  void InitialData();
  void InitialView();
  void ReadRecord();
  void ReadStoredRecord();
  void StartGame();
  void GetTopicPicList();
  int GetTopicIndex();
  // Where in `candidates` the draw `drawn` leads for picture number `topicNum`: the fixed
  // first pictures of the first levels' first games stand in for the random one.
  int TopicPosition(const std::vector<int>& candidates, int topicNum, int drawn) const;
  // The picture row GetTopicIndex would give if asked now, drawing from `random`; -1 when
  // there is no next picture.
  int NextRowGuess(engine::XorShift128& random) const;
  // Guesses the next picture and its tiles from `random` (a copy of the game's generator):
  // the tiles' labels are made ahead. Returns the picture's resource, "" when none.
  std::string ForeseeNextPicture(engine::XorShift128& random);
  void ShowTitle();
  void ShowTimer();
  void PrepareAnswerCells(const std::string& area, const std::string& name);
  void ApplyPictureViewport();
  void SpaceChooseGrid();
  // The tiles' grid and the picture's camera are fitted to the scene's size, which the
  // banner's strip changes after the start: taken when the start creates the banner,
  // given back when it fails to load.
  void FitLayoutToScreen();

  // Prompts: the first open cell, from the input cell on, that lacks its right
  // character (-1: the answer is complete); a shown tile with `character`, taken back
  // from a cell other than `keepCell` that holds it wrongly when none is shown (-1: none).
  int PromptTargetCell() const;
  int ShownTileWith(const std::string& character) const;
  int FreeTileWith(const std::string& character, int keepCell);

  // Feedback: none of it holds up input.
  void ShowRightAnswerMoment(const std::string& answer, int points);
  engine::Sequence FadeMoment(engine::GameObject& object, int moment, double seconds, float rise);
  void ClockWarning();
  engine::Sequence PulseClock(engine::GameObject& pill);

  // Game over.
  void ShowGetOneChanceDialog();
  engine::Sequence GameOver(bool pGameOverTrueFlag, bool pGameOverSuccessFlag, float pDelayTime);
  void GameOver(bool pGameOverTrueFlag, bool pGameOverSuccessFlag);
  bool IsGameOverPass();
  bool PassesLevel() const;
  // The sun rays, the glow and the words in the player's script, loaded only when a passed
  // game is about to show them.
  void LoadCelebration();
  void SetGameOverScore();
  void SaveRecord(int pScore);

  // Adverts' events.
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoCompleted();
  void HandleRewardBasedVideoRewarded(double amount);
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void AfterRewardViewedProcess();
  void Trace(const std::string& line);
  std::string AdvertEndTag() const;

  void ShowDialog(const std::string& title, const std::string& message, int buttons, const std::string& tag);
  void HideTile(int index);
  void ShowTile(int index);
  bool TileShown(int index) const;
  std::string CellText(int index) const;
  void SetCellText(int index, const std::string& text);
  const std::vector<std::string>& Row(int row) const;

  // Tuning values: the build's settings, set when the controller is created.
  std::string adsBannerUnitId;
  std::string adsRewardUnitId;
  std::string adsRewardUnitIdForPrompt;
  int gAgainMaxTimes = 2;
  int gAgainStarNum = 10;
  int gPromptMaxTimes = 2;
  int gPromptStarNum = 5;
  bool gScoreMoreZeroReturnBoard = true;
  bool gShowPauseButtonFlag = true;
  bool gTimerStartFlag = true;
  bool gTimerAddFlag = false;
  int gTimerInitialValue = 60;
  int gTargetFrameRate = -1;
  bool gChooseWordRepeatFlag = true;
  bool gChooseWordSortFlag = false;
  int gAnswerWordMaxNum = 9;
  bool gAnswerWordDistColor = true;
  int gChooseWordNum = 24;
  bool gAutoPromptAreaFlag = true;
  std::vector<std::string> gLevelMapTopicPrefix{"02_", "03_", "04_", "01_", "05_", "06_", "ALL"};

  // Game state.
  bool gGameRunFlag = true;
  bool gGameOverFlag = false;  // the game-over view has started; nothing leaves the game again
  // Start did not finish: the scene judges no answer and never shows a game over, and the
  // back key still leaves it.
  bool gStartFailed = false;
  int gLayoutScreenWidth = 0;  // the scene's size that the layout is fitted to
  int gLayoutScreenHeight = 0;
  int gLevelPlayTimes = 0;
  int gAgainTimes = 0;
  int gPromptTimes = 0;
  int gScore = 0;
  int gScoreNotCounted = 0;  // points that running count-ups have yet to add to gScore
  int gTimer = 0;
  double gTimerWaitForSeconds = 0;  // the clock's one-second wait
  engine::Text* gTitleText = nullptr;
  engine::Text* gTimerText = nullptr;
  engine::GameObject* gPauseButton = nullptr;
  MainAlertDialogProgram* gDialogProgram = nullptr;
  bool bannerAd = false;  // this visit created the banner
  bool rewardBasedVideo = false;  // subscribed to the process-wide video
  int gAdMobRewardType = 0;
  double gAdMobRewardNum = 0;
  int gAdMobRewardedTimes = 0;
  // The process-wide video reports to whichever scene is subscribed now, also the end of a
  // video that an earlier game showed: this game asked for the video in progress.
  bool gAdMobVideoShowing = false;
  std::string gAdmobGuiText;
  engine::GameObject* gAnswerScrollViewContent = nullptr;
  engine::GameObject* gAnswerWordOriginal = nullptr;
  std::vector<engine::GameObject*> gAnswerWordObj;
  std::vector<engine::Image*> gAnswerWordObjImageComp;
  std::vector<engine::Text*> gAnswerWordObjTextComp;
  std::string gAnswerWords;
  int gAnswerWordTopicNum = 0;
  engine::Sprite gOutlineRedSprite;
  engine::Sprite gOutlineBlackSprite;
  int gPreviousOutlineRedNum = 0;
  engine::GameObject* gChooseScrollViewContent = nullptr;
  engine::GameObject* gChooseWordOriginal = nullptr;
  std::vector<engine::GameObject*> gChooseWordWordObj;
  std::vector<engine::Image*> gChooseWordWordObjImageComp;
  std::vector<engine::Text*> gChooseWordWordObjTextComp;
  std::vector<std::string> gChooseWordList;
  engine::Text* gTopicText = nullptr;
  engine::Text* gTopicRightText = nullptr;
  engine::Text* gPicEffectTypeTextComp = nullptr;
  engine::GameObject* gErrorImageObj = nullptr;
  engine::GameObject* gAllRightImageObj = nullptr;
  engine::GameObject* gSunLightImageObj = nullptr;
  engine::GameObject* gPauseCoverObj = nullptr;  // "PauseCover"; optional in the scene data
  int gEffectType = 0;
  std::vector<std::vector<std::string>> gEffectTypeName;
  engine::PostProcessStack* gPostEffectStack = nullptr;
  engine::RainDropController* gRain2Controller = nullptr;
  engine::RainDropController* gWaterSplashInController = nullptr;
  engine::FrostController* gFrozenController = nullptr;
  SineWave* gSineWaveComp = nullptr;
  engine::AudioSource* gFunctionButtonClickAudio = nullptr;
  engine::AudioSource* gAnswerRightAudio = nullptr;
  engine::AudioSource* gAnswerErrorAudio = nullptr;
  engine::SpriteRenderer* gTopicPicRenderer = nullptr;
  int gTopicNum = 0;
  int gAnswerRightNum = 0;
  int gPicTopicIndex = 0;
  std::vector<int> gPicIndexList;
  std::vector<int> gAnswerErrorIndexList;
  PicturePrefetch gNextPicture;
  engine::AudioSource* gReturnSoundAudio = nullptr;
  engine::AudioSource* gClockTickAudio = nullptr;  // "ClockTickSound"
  int gRightMoment = 0;  // counts right-answer moments; a newer one ends the older
  std::optional<engine::Vec2> gPointsFloatRest;  // where "PointsFloat" starts rising
};

// Index of a cloned cell or tile from its name: the decimal number after the first 10
// characters ("AnswerWord003" gives 3). -1 when there is none.
int IndexFromCloneName(const std::string& name);
