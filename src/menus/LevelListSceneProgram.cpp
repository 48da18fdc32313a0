/*
 * Runs the common part of the two list scenes: the start, the back key, the filling of items and
 * the score messages. Derived controllers supply the steps, the unlocked entries and the dialog
 * through virtual methods, and call the helpers here from those steps. The helpers share
 * gScrollViewContent, gScore and gTotalScore, which must be set before items are added or the
 * total is shown.
 */
#include "src/menus/LevelListSceneProgram.h"

#include "engine/core/Input.h"
#include "engine/core/Inspect.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/common/CommonLib.h"
#include "src/data/Preferences.h"
#include "src/menus/LevelListView.h"
#include "src/ui/DialogBaseProgram.h"

void LevelListSceneProgram::Start() {
  CommonLib::RequestSceneFrameRate(gTargetFrameRate);
  Preferences::EnsureReadForDirectStart();
  // The preferences are read before these steps, so a derived class can rely on them in each one.
  FindObjectsAndComponents();
  InitialData();
  InitialView();
}

void LevelListSceneProgram::Update() {
  if (!engine::Input::BackKeyDown()) return;
  DialogBaseProgram* dialog = ListDialog();
  // A scene without a dialog is allowed; the key then leaves the scene at once.
  if (dialog && dialog->IsOpen()) {
    dialog->NoButtonProcess(nullptr);
  } else {
    ReturnToPreviousScene(nullptr);
  }
}

void LevelListSceneProgram::PrepareList() const {
  if (auto* camera = engine::SceneManager::Current().Find("Main Camera"))
    if (auto* component = camera->GetComponent<engine::Camera>()) CommonLib::ChangeBackground(*component);
  CommonLib::ScrollViewItemsAutoAdjust("Scroll View", gScrollViewItemAutoAdjust, gScrollViewItemSpaceWidthAufoAdjust,
                                       gScrollViewSpaceBetweenMin, gScrollViewSpaceLeftRight);
}

// Two numbers describe the entry and must not be mixed up: `index` is its place in the picture,
// name and leaderboard lists, while `id` is what its best score is looked up by.
engine::GameObject& LevelListSceneProgram::AddItem(const engine::GameObject& original, const std::string& name,
                                                   std::size_t index, const std::vector<std::string>& imagePaths,
                                                   const std::vector<std::vector<std::string>>& names,
                                                   const std::string& fallbackName, bool open, int id) {
  engine::GameObject& item = engine::Instantiate(original, gScrollViewContent);
  item.SetName(name);
  // An entry beyond the end of the pictures keeps the one cloned from the original.
  if (index < imagePaths.size())
    if (engine::GameObject* image = item.FindChild("Image"))
      if (auto* component = image->GetComponent<engine::Image>())
        component->sprite = engine::Resources::LoadSprite(imagePaths[index]);
  const int language = CommonLib::gIsChineseLanguage;
  // Language 0 takes row 0, 1 takes row 1, and every other number takes row 2.
  const std::size_t row = language == 0 ? 0 : (language == 1 ? 1 : 2);
  // Both the row and the entry in it may be missing; the fallback name then fills the label.
  if (engine::GameObject* text = item.FindChild("Text"))
    if (auto* label = text->GetComponent<engine::Text>())
      label->text = row < names.size() && index < names[row].size() ? names[row][index] : fallbackName;
  // With level scores turned off, 0 is passed in place of the best score.
  LevelListView::ShowItemState(item, open, gIsShowLevelBestScore ? LevelListView::BestScoreOf(id, UnlockList(), gScore) : 0);
  // With three board ids, the items at index 0 to 2 keep the button and the one at index 3 loses
  // it.
  if (index >= gLeaderboardDetailId.size())
    if (engine::GameObject* detail = item.FindChild("LeaderboardDetailButton")) detail->SetActive(false);
  return item;
}

void LevelListSceneProgram::ShowTotal() const {
  LevelListView::ShowTotal(gTotalScore, WantsTotal(), !gLeaderboardId.empty());
}

void LevelListSceneProgram::RestoreScrollPosition(float position) const {
  // A position of 0 or less needs no work, so the list stays as it was built.
  if (position <= 0) return;
  // The position spans the content's overhang, known once the new items are laid out.
  if (gScrollViewContent)
    if (auto* grid = gScrollViewContent->GetComponent<engine::GridLayout>()) grid->Layout();
  if (engine::ScrollRect* scroll = LevelListView::SceneScrollView()) LevelListView::SetScrollPosition(*scroll, position);
}

void LevelListSceneProgram::SubmitScoreAndShowLeaderboard() {
  // The total is -1 until it is read, so a press before that is answered like a zero score.
  if (gTotalScore <= 0) LevelListView::ShowZeroScoreInformation(ListDialog());
}

void LevelListSceneProgram::SubmitDetailScoreAndShowDetailLeaderboard(int pIndex) {
  // The score is looked up by entry id through UnlockList, since gScore follows the order of that
  // list and not the ids.
  if (LevelListView::BestScoreOf(pIndex, UnlockList(), gScore) <= 0) LevelListView::ShowZeroScoreInformation(ListDialog());
}

void LevelListSceneProgram::ShowLeaderboard(int, const std::string&) {}

void LevelListSceneProgram::InspectListFields(engine::FieldWriter& out) const {
  out.Field("gScore", gScore);
  out.Field("gTotalScore", gTotalScore);
  out.Field("gIsShowTotalBestScore", gIsShowTotalBestScore);
  out.Field("gIsShowLevelBestScore", gIsShowLevelBestScore);
  out.Field("gScrollViewItemAutoAdjust", gScrollViewItemAutoAdjust);
  out.Field("gScrollViewSpaceBetweenMin", gScrollViewSpaceBetweenMin);
  out.Field("gScrollViewSpaceLeftRight", gScrollViewSpaceLeftRight);
  out.Field("gTargetFrameRate", gTargetFrameRate);
}
