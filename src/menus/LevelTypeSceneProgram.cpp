// Scene start, the lock rule, the back key and the leaderboard reports of the level-type
// scene.

#include "src/menus/LevelTypeSceneProgram.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "engine/core/Input.h"
#include "engine/core/Inspect.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/common/CommonLib.h"
#include "src/data/Preferences.h"
#include "src/data/SQLiteHelper.h"
#include "src/menus/LevelListView.h"
#include "src/menus/LevelTypeAlertDialogProgram.h"
#include "src/ui/LocalText.h"

namespace {

engine::GameObject& Need(const char* name) {
  engine::GameObject* object = engine::SceneManager::Current().Find(name);
  if (!object) throw std::runtime_error(std::string("LevelTypeScene: scene object '") + name + "' is missing");
  return *object;
}

std::string TwoDigits(int i) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", i);
  return buffer;
}

}  // namespace

void LevelTypeSceneProgram::Start() {
  LevelListView::ApplyFrameRate(gTargetFrameRate);
  Preferences::EnsureReadForDirectStart();
  FindObjectsAndComponents();
  InitialData();
  InitialView();
}

void LevelTypeSceneProgram::FindObjectsAndComponents() {
  gScrollViewContent = &Need("Content");
  gDialogProgram = Need("DialogProgramObj").GetComponent<LevelTypeAlertDialogProgram>();
  gLevelTypeGroupOriginal = &Need("LevelTypeGroupOriginal");
}

void LevelTypeSceneProgram::InitialData() {
  gLevelTypeUnlockList.clear();
  gScore.clear();
  SQLiteHelper db;
  {
    db::DataReader reader =
        db.SelectData("levelRecord", {"level_type", "sum(level_best_score) score_sum"}, "level_unlock = 1 group by level_type");
    while (reader.Read()) {
      const int type = reader.GetInt("level_type");
      if (std::find(gLevelTypeUnlockList.begin(), gLevelTypeUnlockList.end(), type) != gLevelTypeUnlockList.end()) continue;
      gLevelTypeUnlockList.push_back(type);
      gScore.push_back(reader.GetIntOr("score_sum", 0));
    }
  }
  if (gLevelTypeUnlockList.empty()) gLevelTypeUnlockList.push_back(0);
  if (gScore.empty()) gScore.push_back(0);
  if (!gLeaderboardId.empty() || gIsShowTotalBestScore) {
    gTotalScore = 0;
    db::DataReader reader = db.SelectData("levelRecord", {"sum(level_best_score) score_sum"}, "level_unlock = 1");
    while (reader.Read()) gTotalScore = reader.GetIntOr("score_sum", 0);
  }
  db.CloseDatabase();
}

bool LevelTypeSceneProgram::IsLevelTypeOpen(int pLevelType, const std::vector<int>& unlocked) {
  if (!CommonLib::gLevelOneByOne || !CommonLib::gLevelTypeOneByOne) return true;
  return std::find(unlocked.begin(), unlocked.end(), pLevelType) != unlocked.end();
}

void LevelTypeSceneProgram::InitialView() {
  if (auto* camera = engine::SceneManager::Current().Find("Main Camera"))
    if (auto* component = camera->GetComponent<engine::Camera>()) CommonLib::ChangeBackground(*component);
  if (auto* title = Need("Title").GetComponent<engine::Text>())
    title->text = LocalText("Game Type", "游戏类型", "遊戲類型");
  CommonLib::ScrollViewItemsAutoAdjust("Scroll View", gScrollViewItemAutoAdjust, gScrollViewItemSpaceWidthAufoAdjust,
                                       gScrollViewSpaceBetweenMin, gScrollViewSpaceLeftRight);

  const int types = static_cast<int>(CommonLib::gLevelCount.size());
  const int language = CommonLib::gIsChineseLanguage;
  const std::size_t row = language == 0 ? 0 : (language == 1 ? 1 : 2);
  for (int type = 0; type < types; ++type) {
    engine::GameObject& item = engine::Instantiate(*gLevelTypeGroupOriginal, gScrollViewContent);
    item.SetName("LevelTypeGroup" + TwoDigits(type));
    const auto index = static_cast<std::size_t>(type);
    if (index < gLevelTypeImagePath.size())
      if (engine::GameObject* image = item.FindChild("Image"))
        if (auto* component = image->GetComponent<engine::Image>())
          component->sprite = engine::Resources::LoadSprite(gLevelTypeImagePath[index]);
    if (engine::GameObject* text = item.FindChild("Text"))
      if (auto* label = text->GetComponent<engine::Text>())
        label->text = row < gLevelTypeTextString.size() && index < gLevelTypeTextString[row].size()
                          ? gLevelTypeTextString[row][index]
                          : TwoDigits(type + 1);
    LevelListView::ShowItemState(
        item, IsLevelTypeOpen(type, gLevelTypeUnlockList),
        gIsShowLevelBestScore ? LevelListView::BestScoreOf(type, gLevelTypeUnlockList, gScore) : 0);
    if (gLeaderboardDetailId.empty() || index >= gLeaderboardDetailId.size())
      if (engine::GameObject* detail = item.FindChild("LeaderboardDetailButton")) detail->SetActive(false);
  }
  engine::Destroy(*gLevelTypeGroupOriginal);
  gLevelTypeGroupOriginal = nullptr;

  LevelListView::ShowTotal(gTotalScore, !gLeaderboardId.empty() || gIsShowTotalBestScore, !gLeaderboardId.empty());

  if (CommonLib::gLevelTypeSceneScrollbarPosition > 0) {
    if (auto* grid = gScrollViewContent->GetComponent<engine::GridLayout>()) grid->Layout();
    if (engine::ScrollRect* scroll = LevelListView::SceneScrollView())
      LevelListView::SetScrollPosition(*scroll, CommonLib::gLevelTypeSceneScrollbarPosition);
  }
}

void LevelTypeSceneProgram::SubmitScoreAndShowLeaderboard() {
  if (gTotalScore <= 0) LevelListView::ShowZeroScoreInformation(gDialogProgram);
}

void LevelTypeSceneProgram::SubmitDetailScoreAndShowDetailLeaderboard(int pIndex) {
  if (LevelListView::BestScoreOf(pIndex, gLevelTypeUnlockList, gScore) <= 0)
    LevelListView::ShowZeroScoreInformation(gDialogProgram);
}

void LevelTypeSceneProgram::ShowLeaderboard(int, const std::string&) {}

void LevelTypeSceneProgram::Update() {
  if (!engine::Input::BackKeyDown()) return;
  if (gDialogProgram && gDialogProgram->IsOpen()) {
    gDialogProgram->NoButtonProcess(nullptr);
  } else {
    ReturnToPreviousScene(nullptr);
  }
}

void LevelTypeSceneProgram::ReturnToPreviousScene(engine::AudioSource* pAudioSound) {
  LevelListView::LeaveTo(*this, "HomeScene", pAudioSound);
}

void LevelTypeSceneProgram::InspectFields(engine::FieldWriter& out) const {
  out.Field("gLevelTypeUnlockList", gLevelTypeUnlockList);
  out.Field("gScore", gScore);
  out.Field("gTotalScore", gTotalScore);
  out.Field("gIsShowTotalBestScore", gIsShowTotalBestScore);
  out.Field("gIsShowLevelBestScore", gIsShowLevelBestScore);
  out.Field("gTargetFrameRate", gTargetFrameRate);
}
