/*
 * Turns a press on a thing of the unlock chooser into a choice or into a question about unlocking
 * it. The base class decides by the state of the "Lock" child, and the derived class supplies the
 * scene's objects, the advert table and the reaction to a choice. For a locked thing that can be
 * unlocked, the index goes into CommonLib::gWillUnlockIndex before the dialog opens, and
 * ScoreboardSceneProgram::UnlockThingProcess reads it from there.
 */
#include "src/results/UnlockClickPrograms.h"

#include <string>

#include "engine/core/Scene.h"
#include "src/common/CommonLib.h"
#include "src/common/ScoreboardSceneLib.h"
#include "src/results/ScoreboardAlertDialogProgram.h"
#include "src/results/ScoreboardSceneProgram.h"
#include "src/ui/LocalText.h"

void UnlockClickBaseProgram::Start() {
  // The lookup must come first, because the derived InitialData reads the lock type through
  // gMainProgram.
  FindObjectsAndComponents();
  InitialData();
}

void UnlockClickBaseProgram::InitialData() {
  const std::string& name = Owner().Name();
  const auto digit = name.find_first_of("0123456789");
  gObjectNameDigitalStartIndex = digit == std::string::npos ? -1 : static_cast<int>(digit);
  gUnlockStarNum = ScoreboardSceneLib::gUnlockStarNum;
}

// std::stoi reads decimal despite leading zeros, so "012" gives 12. A number too large for int
// throws and ends as -1 as well, which callers treat as no index.
int UnlockClickBaseProgram::GetChooseThingIndex() const {
  if (gObjectNameDigitalStartIndex < 0) return -1;
  try {
    return std::stoi(Owner().Name().substr(static_cast<std::size_t>(gObjectNameDigitalStartIndex)));
  } catch (const std::exception&) {
    return -1;
  }
}

// A missing or hidden lock counts as unlocked. UnlockThingProcess hides the lock, so a thing just
// unlocked can be chosen at once without rebuilding the list. The result is left in
// gIsChooseThingUnlock for the override to read.
void UnlockClickBaseProgram::ChooseSomeThing() {
  engine::GameObject* lock = Owner().FindChild("Lock");
  if (!lock || !lock->ActiveSelf()) {
    CommonLib::PlaySoundEffect(gUnlockThingClickAudio);
    gIsChooseThingUnlock = true;
    return;
  }
  gIsChooseThingUnlock = false;
  CommonLib::PlaySoundEffect(gLockThingClickAudio);
  const int index = GetChooseThingIndex();
  if (!gDialogProgram || index < 0) return;
  const std::string title = LocalText("info", "讯 息", "訊 息");
  // An advert thing never falls through to the star offer. With a maximum of 3, counts 0 to 2 lead
  // to the advert question and 3 shows only the limit message.
  if (IsAdvertThing(gWatchAdsUnlockArray, index)) {
    if (ScoreboardSceneLib::gRewardCurrentTimesForUnlock < ScoreboardSceneLib::gRewardMaxTimesForUnlock) {
      CommonLib::gWillUnlockIndex = index;
      ShowAdmobRewardAds();
    } else {
      const std::string m = std::to_string(ScoreboardSceneLib::gRewardMaxTimesForUnlock);
      gDialogProgram->Show(title,
                           LocalText("Unlock up to " + m + " at the end of each game.",
                                     "每次游戏结束，最多解锁 " + m + " 个 !!", "每次遊戲結束，最多解鎖 " + m + " 個 !!"),
                           1, true, "", false);
    }
    return;
  }
  const std::string n = std::to_string(CommonLib::gStarNum);
  const std::string c = std::to_string(gUnlockStarNum);
  // An exact match is enough: 5 stars at a cost of 5 may be spent down to 0. The index is stored
  // only on this path, not when the stars fall short.
  if (CommonLib::gStarNum >= gUnlockStarNum) {
    CommonLib::gWillUnlockIndex = index;
    gDialogProgram->Show(title,
                         LocalText("You have " + n + " stars,\n\ndo you reduce " + c + " stars to unlock ?",
                                   "目前您有 " + n + " 颗星星，\n\n是否扣除 " + c + " 颗星星来解锁？",
                                   "目前您有 " + n + " 顆星星，\n\n是否扣除 " + c + " 顆星星來解鎖？"),
                         2, true, "star_unlock_thing", false);
  } else {
    gDialogProgram->Show(title,
                         LocalText("You only have " + n + " stars,\n\nbut you need " + c +
                                       " stars to unlock,\n\nso you can't unlock it.",
                                   "目前您只有 " + n + " 颗星星，\n\n但解锁需要 " + c + " 颗星星，\n\n所以，无法进行解锁 !!",
                                   "目前您只有 " + n + " 顆星星，\n\n但解鎖需要 " + c + " 顆星星，\n\n所以，無法進行解鎖 !!"),
                         1, true, "", false);
  }
}

// An object that is not found leaves its pointer null, and the methods below test for that before
// use.
void UnlockThingClickProgram::FindObjectsAndComponents() {
  engine::Scene& scene = engine::SceneManager::Current();
  if (auto* dialog = scene.Find("DialogProgramObj")) gDialogProgram = dialog->GetComponent<ScoreboardAlertDialogProgram>();
  if (auto* program = scene.Find("MainProgramObj")) gMainProgram = program->GetComponent<ScoreboardSceneProgram>();
}

void UnlockThingClickProgram::InitialData() {
  UnlockClickBaseProgram::InitialData();
  // The lock type is already set when the things are cloned. For any other type the table stays
  // empty, so every locked thing is offered for stars.
  if (gMainProgram && gMainProgram->gLockThingType == 1)
    gWatchAdsUnlockArray = ScoreboardSceneLib::gWatchAdsUnlockArrayForChooseWordRect;
}

void UnlockThingClickProgram::ChooseSomeThing() {
  // The base call has to run first, since it sets the flag tested next.
  UnlockClickBaseProgram::ChooseSomeThing();
  if (!gIsChooseThingUnlock || !gMainProgram) return;
  gMainProgram->SelectThing(GetChooseThingIndex());
}

// Opens a question rather than a video; the caller has already stored the index it refers to.
void UnlockThingClickProgram::ShowAdmobRewardAds() {
  if (!gDialogProgram) return;
  gDialogProgram->Show(LocalText("Unlock word circle", "解锁选字外框", "解鎖選字外框"),
                       LocalText("Do you watch ads to unlock ?", "是否「看广告」来解锁？", "是否「看廣告」來解鎖？"), 2, true,
                       "unlock_reward", false);
}
