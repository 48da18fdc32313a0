/*
 * Turns taps on a level item into actions, reading the level id from the item's name. An open
 * level stores its id and the list position in CommonLib and loads the game scene; a locked one
 * leads to a dialog, whose Yes makes LevelAlertDialogProgram call the level controller. The
 * leaderboard button passes its item's id to that controller directly.
 */
#include "src/menus/LevelItemPrograms.h"

#include "engine/core/Scene.h"
#include "src/common/CommonLib.h"
#include "src/menus/LevelAlertDialogProgram.h"
#include "src/menus/LevelListView.h"
#include "src/menus/LevelSceneProgram.h"
#include "src/ui/LocalText.h"

namespace {

constexpr std::size_t kItemPrefixLength = 10;  // "LevelGroup"

}  // namespace

void LevelGroupClickProgram::Start() {
  if (auto* object = engine::SceneManager::Current().Find("DialogProgramObj"))
    gDialogProgram = object->GetComponent<LevelAlertDialogProgram>();
}

void LevelGroupClickProgram::OpenLevel() {
  const engine::GameObject* lock = Owner().FindChild("Lock");
  const int id = LevelListView::IdFromName(Owner().Name(), kItemPrefixLength);
  // An item counts as open when its "Lock" child is inactive or does not exist.
  if (!lock || !lock->ActiveSelf()) {
    if (id < 0) return;
    CommonLib::PlaySoundEffect(gButtonClickAudio);
    // Stored before the scene is left, while the list still exists to be measured.
    if (engine::ScrollRect* scroll = LevelListView::SceneScrollView())
      CommonLib::gLevelSceneScrollbarPosition = LevelListView::ScrollPosition(*scroll);
    CommonLib::gLevelId = id;
    CommonLib::LoadSceneAsync(*this, CommonLib::GetMainSceneName(id), 0.2f);
    return;
  }
  // When levels open one by one, stars cannot buy them, so the tap only explains and never reaches
  // the offer below.
  if (CommonLib::gLevelOneByOne) {
    CommonLib::PlaySoundEffect(gLockClickAudio);
    if (gDialogProgram)
      gDialogProgram->Show(LocalText("info", "讯 息", "訊 息"),
                           LocalText("This level is not unlocked yet !!", "此关卡尚未解锁 !!", "此關卡尚未解鎖 !!"), 1,
                           true, "", false);
    return;
  }
  // A star number below 1 turns the offer off, and the tap on a locked level then does nothing.
  if (CommonLib::gUnlockLevelStarNum < 1 || id < 0) return;
  CommonLib::PlaySoundEffect(gButtonClickAudio);
  // Yes carries no level id, so the choice is left here for the purchase.
  CommonLib::gWillUnlockIndex = id;
  const std::string n = std::to_string(CommonLib::gStarNum);
  const std::string m = std::to_string(LevelSceneProgram::UnlockPrice(id));
  const std::string title = LocalText("Unlock Level", "解锁关卡", "解鎖關卡");
  if (!gDialogProgram) return;
  // Having exactly the price is enough: with 10 stars a price of 10 is offered and 11 is refused.
  // Only the offer is marked "unlock", the word the dialog's Yes looks for.
  if (CommonLib::gStarNum < LevelSceneProgram::UnlockPrice(id)) {
    gDialogProgram->Show(title,
                         LocalText("You have " + n + " stars,\n\nbut you need " + m + " stars to unlock level,\n\nso you can't unlock it.",
                                   "目前您有 " + n + " 颗星星，\n\n但解锁需要 " + m + " 颗星星，\n\n所以，无法解锁关卡 !!",
                                   "目前您有 " + n + " 顆星星，\n\n但解鎖需要 " + m + " 顆星星，\n\n所以，無法解鎖關卡 !!"),
                         1, true, "", false);
  } else {
    gDialogProgram->Show(title,
                         LocalText("You have " + n + " stars,\n\ndo you reduce " + m + " stars to unlock level ?",
                                   "目前您有 " + n + " 颗星星，\n\n是否扣除 " + m + " 颗星星来解锁关卡？",
                                   "目前您有 " + n + " 顆星星，\n\n是否扣除 " + m + " 顆星星來解鎖關卡？"),
                         2, true, "unlock", false);
  }
}

void LevelLeaderboardDetailClickProgram::Start() {
  if (auto* object = engine::SceneManager::Current().Find("MainProgramObj"))
    gMainProgram = object->GetComponent<LevelSceneProgram>();
}

void LevelLeaderboardDetailClickProgram::SubmitDetailScoreAndShowDetailLeaderboard() {
  // The button is a child of the item, and the id is in the item's name, not in its own.
  const engine::GameObject* item = Owner().Parent();
  if (!gMainProgram || !item) return;
  gMainProgram->SubmitDetailScoreAndShowDetailLeaderboard(LevelListView::IdFromName(item->Name(), kItemPrefixLength));
}
