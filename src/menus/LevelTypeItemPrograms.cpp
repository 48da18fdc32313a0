/*
 * Handles the taps on a level-type item and on its leaderboard button. Both take the type from the
 * digits in the item's name. An open item passes the type on through CommonLib and loads the level
 * scene, while the leaderboard button hands it to the scene's controller found in Start.
 */
#include "src/menus/LevelTypeItemPrograms.h"

#include "engine/core/Scene.h"
#include "src/common/CommonLib.h"
#include "src/menus/LevelListView.h"
#include "src/menus/LevelTypeAlertDialogProgram.h"
#include "src/menus/LevelTypeSceneProgram.h"
#include "src/ui/LocalText.h"

namespace {

// Has to match the name LevelTypeSceneProgram gives its items: "LevelTypeGroup07" leaves "07",
// which is type 7.
constexpr std::size_t kItemPrefixLength = 14;  // "LevelTypeGroup"

}  // namespace

void LevelTypeGroupClickProgram::Start() {
  if (auto* object = engine::SceneManager::Current().Find("DialogProgramObj"))
    gDialogProgram = object->GetComponent<LevelTypeAlertDialogProgram>();
}

// An item without a "Lock" child counts as open, as does one whose lock is switched off.
void LevelTypeGroupClickProgram::OpenLevelType() {
  const engine::GameObject* lock = Owner().FindChild("Lock");
  if (!lock || !lock->ActiveSelf()) {
    const int type = LevelListView::IdFromName(Owner().Name(), kItemPrefixLength);
    if (type < 0) return;
    CommonLib::PlaySoundEffect(gButtonClickAudio);
    // Stored before leaving, because the level-type scene restores this position when it is
    // entered again.
    if (engine::ScrollRect* scroll = LevelListView::SceneScrollView())
      CommonLib::gLevelTypeSceneScrollbarPosition = LevelListView::ScrollPosition(*scroll);
    // Set before the load: the level scene picks its levels and scores by this value.
    CommonLib::gLevelType = type;
    CommonLib::LoadSceneAsync(*this, "LevelScene", 0.2f);
    return;
  }
  CommonLib::PlaySoundEffect(gLockClickAudio);
  if (gDialogProgram)
    gDialogProgram->Show(LocalText("info", "讯 息", "訊 息"),
                         LocalText("This level type is not unlocked yet !!", "此游戏类型尚未解锁 !!", "此遊戲類型尚未解鎖 !!"),
                         1, true, "", false);
}

void LevelTypeLeaderboardDetailClickProgram::Start() {
  if (auto* object = engine::SceneManager::Current().Find("MainProgramObj"))
    gMainProgram = object->GetComponent<LevelTypeSceneProgram>();
}

void LevelTypeLeaderboardDetailClickProgram::SubmitDetailScoreAndShowDetailLeaderboard() {
  // The button is a child of the item, so the numbered name is the parent's.
  const engine::GameObject* item = Owner().Parent();
  if (!gMainProgram || !item) return;
  gMainProgram->SubmitDetailScoreAndShowDetailLeaderboard(LevelListView::IdFromName(item->Name(), kItemPrefixLength));
}
