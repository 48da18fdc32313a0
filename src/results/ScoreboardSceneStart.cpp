// Scene start, the star award, the result view, the star-bar sequences, the star help and
// the back key.

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/core/Input.h"
#include "engine/core/Inspect.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "src/common/CommonLib.h"
#include "src/common/MainSceneLib.h"
#include "src/common/ResourceNames.h"
#include "src/common/SceneObjects.h"
#include "src/common/ScoreboardSceneLib.h"
#include "src/data/Preferences.h"
#include "src/data/RunOnlyDatabase.h"
#include "src/data/SQLiteHelper.h"
#include "src/results/ScoreboardAlertDialogProgram.h"
#include "src/results/ScoreboardSceneProgram.h"
#include "src/settings/BuildSettings.h"
#include "src/ui/LocalText.h"
#include "src/ui/StorageNotice.h"

namespace {

using SceneObjects::Need;

// Gives the address of the component that SceneObjects returns by reference, to suit the pointer
// members.
template <class T>
T* NeedComponent(const char* name) {
  return &SceneObjects::NeedComponent<T>(name);
}

// Takes null, for objects looked up with Find that a scene may lack.
void Hide(engine::GameObject* object) {
  if (object) object->SetActive(false);
}

}  // namespace

// The result is at least 1 for any gain, which the loop in StarAddAnimation needs in order to end.
int StarAddStep(int gain) {
  if (gain < 9) return 1;
  // Half to even: 2.5 steps by 2, 12.5 by 12.
  const double exact = gain * 0.125;
  // A multiple of 0.125 is exact in a double, so the comparison of the fraction with 0.5 below is
  // reliable.
  const double floor = std::floor(exact);
  const double fraction = exact - floor;
  int step = static_cast<int>(floor);
  // A gain of 12 gives 1.5: the floor 1 is odd, so the step is 2. A gain of 20 gives 2.5: the
  // floor 2 is even and stays. A gain of 13 gives 1.625 and rounds up to 2.
  if (fraction > 0.5 || (fraction == 0.5 && step % 2 != 0)) step += 1;
  return step;
}

// The division truncates: 9 to 15 give 1, 16 gives 2. The result is never below 1, so the
// count-down ends.
int StarReduceStep(int spent) { return spent >= 9 ? spent / 8 : 1; }

ScoreboardSceneProgram::ScoreboardSceneProgram()
    : adRewardUnitId(BuildSettings::gAdRewardUnitId), adRewardUnitIdForUnlock(BuildSettings::gAdRewardUnitIdForUnlock) {}

// An index outside the list, which includes index 0 of an empty list, means a reward of 0 stars.
int ScoreboardSceneProgram::RewardAddStars() const {
  const auto& amounts = ScoreboardSceneLib::gRewardAddStarNum;
  if (gRewardAddStarIndex < 0 || static_cast<std::size_t>(gRewardAddStarIndex) >= amounts.size()) return 0;
  return amounts[static_cast<std::size_t>(gRewardAddStarIndex)];
}

// The order matters: InitialView uses the objects found first and the values InitialData works
// out, such as the old star number, the reward index and the unlock state of the next level.
void ScoreboardSceneProgram::Start() {
  Preferences::EnsureReadForDirectStart();
  CommonLib::RequestSceneFrameRate(gTargetFrameRate);
  FindObjectsAndComponents();
  InitialData();
  InitialView();
  // TakeNotice is called only when there is a dialog to show the notice in.
  if (gDialogProgram && RunOnlyDatabase::TakeNotice()) ShowStorageNotice(*gDialogProgram);
  if (!adRewardUnitId.empty()) InitAdmobRewardAds();
}

// Has to run before InitialView, which uses most of these pointers without a null check.
void ScoreboardSceneProgram::FindObjectsAndComponents() {
  gBackImage = &Need("BackImage");
  gNextImage = &Need("NextImage");
  gRewardImage = &Need("RewardImage");
  gRewardDescText = &Need("RewardDescText");
  gRewardSunLightImage = &Need("RewardSunLightImage");
  gLeaderboardImage = &Need("LeaderboardImage");
  gButtonClickAudio = NeedComponent<engine::AudioSource>("ButtonClickSound");
  gStarNumText = NeedComponent<engine::Text>("star_num");
  gParticleProjectile = &Need("Projectile_01 Noise");
  gParticleLiberate05 = &Need("Liberate_05 Fairydust");
  gParticleFirework = &Need("Fireworks");
  gDialogProgram = NeedComponent<ScoreboardAlertDialogProgram>("DialogProgramObj");
  gInfoArea = &Need("InfoArea");
  gInfoScrollView = &Need("Info Scroll View");
  gInfoButtonOriginal = &Need("InfoButtonOriginal");
  gScrollView = &Need("Scroll View");
  gScrollViewContent = &Need("Scroll View/Viewport/Content");
  gThingGroupOriginal = &Need("ThingGroupOriginal");
  gUnlockInvisibleImage = &Need("UnlockInvisibleImage");
}

void ScoreboardSceneProgram::InitialData() {
  // The total before the award; the star bar starts from it and counts up.
  gStarOldNum = CommonLib::gStarNum;
  const int perStar = ScoreboardSceneLib::gAddOneStarScore;
  // Whole stars only: a score of 250 at 100 per star earns 2. A score per star of 0 or less
  // switches the award off and avoids a division by zero.
  const int earned = perStar > 0 ? CommonLib::gLevelCurrentScore / perStar : 0;
  gRewardCurrentTimes = 0;
  // This counter is static and outlives the scene, so every visit resets it.
  ScoreboardSceneLib::gRewardCurrentTimesForUnlock = 0;
  if (earned > 0) {
    CommonLib::gStarNum += earned;
    SQLiteHelper db;
    // Saved right away, before the count-up is shown, so leaving early loses no stars.
    db.WriteAssetRecord(0, CommonLib::gStarNum);
    db.CloseDatabase();
  }

  {
    SQLiteHelper db;
    // Asks for the level that NextLevelProcess would move to. A matching row yields the constant 1
    // as "cnt"; without a row gIsNextLevelUnlocked keeps its initial false.
    db::DataReader reader = db.SelectData(
        "levelRecord", {"1 cnt"}, "game_level_id = " + std::to_string(CommonLib::gLevelId + 1) + " and level_unlock = 1");
    while (reader.Read()) gIsNextLevelUnlocked = reader.GetInt("cnt") == 1;
    reader.Close();
    db.CloseDatabase();
  }

  engine::Random::InitState(engine::NewGuidHash());
  const int score = CommonLib::gLevelCurrentScore;
  const bool best = score > 0 && score == CommonLib::gLevelBestScore;
  // The condition covers both tests: fewer than 4 plays, or a score equal to the best, leaves the
  // first reward amount out of the draw.
  const int lower = CommonLib::gGamePlayTimes < 4 || best ? 1 : 0;
  const int count = static_cast<int>(ScoreboardSceneLib::gRewardAddStarNum.size());
  // With a single amount and a lower bound of 1, 1 > 1 fails and index 0 is taken, so Range is not
  // asked for an empty range.
  gRewardAddStarIndex = count > lower ? engine::Random::Range(lower, count) : 0;
}

// Colours change only on a deep background; otherwise the label keeps those of the scene.
void ScoreboardSceneProgram::SetCaption(const char* name, const std::string& text) {
  engine::Text* label = NeedComponent<engine::Text>(name);
  label->text = text;
  if (CommonLib::gIsBackgroundDeep) {
    label->color = engine::Color{1, 1, 1, 1};
    // The light halo of the scene data would blur white letters; a soft shadow sets them off.
    label->outlineColor = engine::Color{0, 0, 0, 0.45f};
  }
}

void ScoreboardSceneProgram::InitialView() {
  if (auto* camera = engine::SceneManager::Current().Find("Main Camera"))
    if (auto* component = camera->GetComponent<engine::Camera>()) CommonLib::ChangeBackground(*component);
  CommonLib::ScrollViewItemsAutoAdjust("Scroll View for Buttons", "ColumnCnt", true, 140, 20);

  const auto& counts = CommonLib::gLevelCount;
  const std::size_t type = static_cast<std::size_t>(CommonLib::gLevelType);
  const int score = CommonLib::gLevelCurrentScore;
  auto* backImage = gBackImage->GetComponent<engine::Image>();
  // One type with one level leaves nothing to choose from, so the back button leads home and says
  // so.
  if (counts.size() == 1 && type < counts.size() && counts[type] == 1) {
    if (backImage) backImage->sprite = engine::Resources::LoadSprite(ResourceNames::kHomeButton);
    SetCaption("BackDescText", LocalText("Home", "开始画面", "開始畫面"));
  } else {
    if (backImage) backImage->sprite = engine::Resources::LoadSprite(ResourceNames::kLevelButton);
    if (counts.size() > 1 || CommonLib::gLevelOneByOne)
      SetCaption("BackDescText", LocalText("Level", "关卡画面", "關卡畫面"));
    else
      SetCaption("BackDescText", LocalText("Game Type", "游戏类型", "遊戲類型"));
  }

  // The bound is the level count at which Next ends. If levels open one by one but types do not,
  // it is asked for the type after the current one, otherwise for all levels.
  const int bound = CommonLib::gLevelOneByOne && !CommonLib::gLevelTypeOneByOne
                        ? CommonLib::GetLevelTypePreviousTotalNum(CommonLib::gLevelType + 1)
                        : CommonLib::GetLevelTotalNum();
  const int minScore = CommonLib::gOpenNextLevelMiniScore;
  // A negative minimum score hands the decision to gCustomConditionPassFlag. With a minimum of 0
  // or more the score decides, and reaching it exactly is enough.
  const bool conditionUnmet =
      (minScore >= 0 && score < minScore) || (minScore < 0 && !CommonLib::gCustomConditionPassFlag);
  // With a bound of 10, level id 9 is the last one: 9 + 1 equals 10 and Next is hidden.
  if (!CommonLib::gLevelOneByOne || conditionUnmet || CommonLib::gLevelId + 1 == bound) {
    gNextImage->SetActive(false);
  } else {
    SetCaption("NextDescText", LocalText("Next Level", "下一关卡", "下一關卡"));
  }

  if (gRewardMaxTimes < 1) {
    gRewardImage->SetActive(false);
    gRewardSunLightImage->SetActive(false);
  } else {
    // The amount drawn in InitialData; AfterRewardViewedProcess grants the same one, as the index
    // does not change in between.
    const std::string amount = std::to_string(RewardAddStars());
    SetCaption("RewardDescText", LocalText("Star +" + amount, "星星+" + amount, "星星+" + amount));
  }

  if (!gLeaderboardId.empty()) {
    SetCaption("LeaderboardDescText", LocalText("Leaderboard", "全球排行榜", "全球排行榜"));
  } else {
    gLeaderboardImage->SetActive(false);
  }

  SetCaption("RetryDescText", LocalText("Play Again", "再玩一次", "再玩一次"));

  // The review is offered only if something was answered wrongly.
  if (gShowErrorInfoLink && !MainSceneLib::gErrorPlayerAnswerList.empty()) {
    SetCaption("AnswerInfoDescText", LocalText("Info Link", "答错资讯", "答錯資訊"));
  } else {
    Hide(engine::SceneManager::Current().Find("AnswerInfoImage"));
  }

  SetCaption("ChooseWordRectDescText", LocalText("Word Button\nOutline", "选字钮外框", "選字鈕外框"));
  NeedComponent<engine::Text>("CurrentScore")->text = std::to_string(score);

  // The condition is explained only when a further level exists within the bound, the database
  // does not have it unlocked, and this game missed the condition.
  const bool showCondition = bound > 1 && CommonLib::gLevelOneByOne && CommonLib::gLevelId + 1 < bound &&
                             !gIsNextLevelUnlocked && conditionUnmet;
  engine::GameObject& condition = Need("NextLevelConditionText");
  if (showCondition) {
    // Under the custom condition the text gives the numbers of questions in the level and to be
    // answered, otherwise the minimum score.
    if (minScore < 0) {
      const std::string has = std::to_string(MainSceneLib::gCurrentLevelHasTopicNum);
      const std::string pass = std::to_string(MainSceneLib::gCurrentLevelPassTopicNum);
      SetCaption("NextLevelConditionText",
                 LocalText("Next Level: " + has + " questions in this level,\nneed to answer " + pass + " questions",
                           "过关条件：\n关卡有 " + has + " 题，需答对 " + pass + " 题",
                           "過關條件：\n關卡有 " + has + " 題，需答對 " + pass + " 題"));
    } else {
      const std::string min = std::to_string(minScore);
      SetCaption("NextLevelConditionText",
                 LocalText("Next Level: Score >= " + min, "过关条件：分数 >= " + min, "過關條件：分數 >= " + min));
    }
  } else if (!gIsShowConditionText) {
    // Skipped when gIsShowConditionText is set, which leaves the object as the scene has it.
    condition.SetActive(false);
  }

  engine::GameObject& top = Need("TopScore");
  // A best score of 0 counts as none. When this game equals the best, the label omits the number,
  // as "CurrentScore" already shows it.
  if (CommonLib::gLevelBestScore != 0 && gIsShowTopText) {
    const std::string best = std::to_string(CommonLib::gLevelBestScore);
    top.GetComponent<engine::Text>()->text = CommonLib::gLevelBestScore == score
                                                 ? LocalText("Best", "最 佳", "最 佳")
                                                 : LocalText("Best: " + best, "最佳: " + best, "最佳: " + best);
  } else {
    top.SetActive(false);
  }

  // Starts at the old total, which RibbonPartileProcess then counts up from. With neither reward
  // videos nor stars for score, the bar is hidden; StarAddAnimation tests the same pair.
  if (gRewardMaxTimes != 0 || ScoreboardSceneLib::gAddOneStarScore != 0) {
    ShowStarNum(gStarOldNum);
  } else {
    Hide(engine::SceneManager::Current().Find("star_info_bar"));
  }

  gScrollView->SetActive(false);
  gThingGroupOriginal->SetActive(false);
  gUnlockInvisibleImage->SetActive(false);
  if (auto* laser = engine::SceneManager::Current().Find("LaserSound"))
    CommonLib::PlaySoundEffect(laser->GetComponent<engine::AudioSource>());
  // A flat scene has no depth to turn the effect through; it plays as it stands.
  gParticleProjectile->GetTransform().localRotation = 0;
  gParticleLiberate05->SetActive(false);
  gParticleFirework->SetActive(false);
  gInfoArea->SetActive(false);
  // Only a template: ShowErrorInfoList switches it on, copies it and destroys it.
  gInfoButtonOriginal->SetActive(false);
  // The delay lets the opening effect play and the old star total stand before the best-score
  // effect and the count-up begin.
  Invoke([this] { RibbonPartileProcess(); }, 0.75);
}

void ScoreboardSceneProgram::ShowStarNum(int value) {
  if (gStarNumText) gStarNumText->text = std::to_string(value);
}

void ScoreboardSceneProgram::RibbonPartileProcess() {
  Hide(engine::SceneManager::Current().Find("Projectile_01 Noise"));
  const int score = CommonLib::gLevelCurrentScore;
  // Also true when an earlier best is equalled; a score of 0 is never celebrated.
  if (score > 0 && score == CommonLib::gLevelBestScore) {
    int effect = CommonLib::gTopScoreEffectType;
    // Type 0 draws one of the two effects. A type of 1 means fairy dust and any other value
    // fireworks.
    if (effect == 0) {
      engine::Random::InitState(engine::NewGuidHash());
      effect = engine::Random::Range(1, 3);
    }
    gShownTopScoreEffect = effect == 1 ? 1 : 2;
    (effect == 1 ? gParticleLiberate05 : gParticleFirework)->SetActive(true);
  }
  // Equal totals mean that no stars were earned, so nothing is counted up.
  if (gStarOldNum < CommonLib::gStarNum) StartSequence(StarAddAnimation(""));
}

engine::Sequence ScoreboardSceneProgram::StarAddAnimation(std::string /*pProcessAfterAnimation*/) {
  // Nothing is shown in this case, as InitialView has hidden the bar; the sequence just ends after
  // one frame.
  if (gRewardMaxTimes == 0 && ScoreboardSceneLib::gAddOneStarScore == 0) {
    co_await engine::NextFrame();
    co_return;
  }
  const int step = StarAddStep(CommonLib::gStarNum - gStarOldNum);
  // One value per frame. From 5 to 18 the gain is 13 and the step 2: 5, 7, 9, 11, 13, 15, 17, and
  // the line after the loop adds 18.
  for (int value = gStarOldNum; value <= CommonLib::gStarNum; value += step) {
    co_await engine::NextFrame();
    ShowStarNum(value);
  }
  // Needed whenever the gain is not a multiple of the step, so the bar ends on the true total.
  ShowStarNum(CommonLib::gStarNum);
}

engine::Sequence ScoreboardSceneProgram::StarReduceAnimation(std::string /*pProcessAfterAnimation*/) {
  const int spent = ScoreboardSceneLib::gUnlockStarNum;
  const int step = StarReduceStep(spent);
  // gStarNum must already be reduced when this starts, since the old total is rebuilt by adding
  // the price. With 100 left after spending 17 the step is 2: 117, 115, down to 101, then 100 from
  // the last line.
  for (int value = CommonLib::gStarNum + spent; value >= CommonLib::gStarNum; value -= step) {
    co_await engine::NextFrame();
    ShowStarNum(value);
  }
  ShowStarNum(CommonLib::gStarNum);
}

void ScoreboardSceneProgram::StarInfoBarHelp() {
  ScoreboardSceneLib::StarInfoBarHelp(gDialogProgram, DialogOpen(), gButtonClickAudio);
}

bool ScoreboardSceneProgram::DialogOpen() const { return gDialogProgram && gDialogProgram->IsOpen(); }

// Every message of this scene goes through here with the panel background on; without a dialog it
// is dropped.
void ScoreboardSceneProgram::ShowMessage(const std::string& title, const std::string& message, int buttons,
                                         const std::string& tag, bool loading) {
  if (gDialogProgram) gDialogProgram->Show(title, message, buttons, true, tag, loading);
}

// The back key closes one layer per press, tested in this order: the review, the dialog, the
// chooser of frame styles. Only with none of them open does it leave the scene.
void ScoreboardSceneProgram::Update() {
  if (!engine::Input::BackKeyDown()) return;
  if (gIsDisplayInfoView) {
    engine::AudioSource* hideSound = nullptr;
    if (auto* object = engine::SceneManager::Current().Find("DialogHideSound"))
      hideSound = object->GetComponent<engine::AudioSource>();
    HideInfoArea(hideSound);
  } else if (DialogOpen()) {
    gDialogProgram->NoButtonProcess(nullptr);
  } else if (gScrollView && gScrollView->ActiveSelf()) {
    ReturnAndCloseUnlockScrollView();
  } else {
    // Loads at once, without the click sound and the 0.2 delay of LeaveTo.
    engine::SceneManager::LoadScene(BackSceneName());
  }
}

void ScoreboardSceneProgram::InspectFields(engine::FieldWriter& out) const {
  out.Field("adRewardUnitId", adRewardUnitId);
  out.Field("adRewardUnitIdForUnlock", adRewardUnitIdForUnlock);
  out.Field("gRewardMaxTimes", gRewardMaxTimes);
  out.Field("gAdMobRewardType", gAdMobRewardType);
  out.Field("gAdMobRewardNum", gAdMobRewardNum);
  out.Field("gAdMobRewardedTimes", gAdMobRewardedTimes);
  out.Field("gAdmobGuiText", gAdmobGuiText);
  out.Field("gStarOldNum", gStarOldNum);
  out.Field("gRewardAddStarIndex", gRewardAddStarIndex);
  // Not a member but the amount that gRewardAddStarIndex stands for.
  out.Field("gRewardAddStars", RewardAddStars());
  out.Field("gRewardCurrentTimes", gRewardCurrentTimes);
  out.Field("gIsNextLevelUnlocked", gIsNextLevelUnlocked);
  out.Field("gUnlockList", gUnlockList);
  out.Field("gLockThingType", gLockThingType);
  out.Field("gOldChooseThingIndex", gOldChooseThingIndex);
  out.Field("gNewChooseThingIndex", gNewChooseThingIndex);
  out.Field("gIsDisplayInfoView", gIsDisplayInfoView);
  out.Field("gShownTopScoreEffect", gShownTopScoreEffect);
}
