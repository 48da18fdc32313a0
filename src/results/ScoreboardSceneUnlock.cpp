// The unlock chooser: the tile frame styles with their locks, choosing and unlocking.

#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "src/common/CommonLib.h"
#include "src/common/MainSceneLib.h"
#include "src/common/ResourceNames.h"
#include "src/common/ScoreboardSceneLib.h"
#include "src/data/SQLiteHelper.h"
#include "src/data/Transaction.h"
#include "src/results/ScoreboardSceneProgram.h"

// Every entry but the last names one advert index, and the last is a threshold from which all
// higher indices count too. With {3, 7, 10}, indices 3, 7, 10 and 25 give true and 8 gives false;
// a single entry {4} is only a threshold, and an empty array means no adverts.
bool IsAdvertThing(const std::vector<int>& pWatchAdsUnlockArray, int index) {
  if (pWatchAdsUnlockArray.empty()) return false;
  for (std::size_t i = 0; i + 1 < pWatchAdsUnlockArray.size(); ++i)
    if (pWatchAdsUnlockArray[i] == index) return true;
  return index >= pWatchAdsUnlockArray.back();
}

namespace {

// Clones are found by name, so this depends on InitialViewForUnlockThing naming them with the same
// CloneName call; callers must handle null.
engine::GameObject* Thing(int index) {
  return engine::SceneManager::Current().Find(CloneName("ThingGroup", index));
}

}  // namespace

void ScoreboardSceneProgram::SetThingOutline(int index, bool selected) {
  engine::GameObject* thing = Thing(index);
  if (!thing) return;
  if (auto* image = thing->GetComponent<engine::Image>())
    image->sprite = engine::Resources::LoadSprite(selected ? ResourceNames::kOutline003Selected : ResourceNames::kOutline003);
}

// Index 0 is added after InitialDataForUnlockThing because that call clears the list; this keeps
// the first thing unlocked without a database row. Old and new choice start equal, which is how
// closing detects that nothing changed.
void ScoreboardSceneProgram::ChooseThingForChooseWordRect() {
  const int current = MainSceneLib::gChooseWordRectType;
  InitialDataForUnlockThing(1);
  gUnlockList.push_back(0);
  gOldChooseThingIndex = gNewChooseThingIndex = current;
  InitialViewForUnlockThing(1, "MainScene", MainSceneLib::gChooseWordRectTypeFileName,
                            ScoreboardSceneLib::gWatchAdsUnlockArrayForChooseWordRect, current);
}

// Sets the lock type that the clicks, the unlocking and the closing later branch on, then rebuilds
// the list from the rows whose unlock value is 1. A lock_id is the same number as the thing's
// position in the file name array.
void ScoreboardSceneProgram::InitialDataForUnlockThing(int pLockThingType) {
  gLockThingType = pLockThingType;
  gUnlockList.clear();
  SQLiteHelper db;
  db::DataReader reader = db.SelectFullData("unlockRecord", "lock_type = " + std::to_string(pLockThingType));
  while (reader.Read())
    if (reader.GetInt("unlock") == 1) gUnlockList.push_back(reader.GetInt("lock_id"));
  reader.Close();
  db.CloseDatabase();
}

// The template is active only while it is being cloned and is hidden again afterwards, leaving
// just the clones in view. InitialDataForUnlockThing must have filled gUnlockList first, since it
// decides which locks are hidden.
void ScoreboardSceneProgram::InitialViewForUnlockThing(int /*pLockThingType*/, const std::string& pPictureDirectory,
                                                       const std::vector<std::string>& pThingFileNameArray,
                                                       const std::vector<int>& pWatchAdsUnlockArray,
                                                       int pChooseThingIndex) {
  gScrollView->SetActive(true);
  gThingGroupOriginal->SetActive(true);
  gUnlockInvisibleImage->SetActive(true);
  const engine::Sprite clapper = engine::Resources::LoadSprite(ResourceNames::kFilmClapper);
  for (std::size_t i = 0; i < pThingFileNameArray.size(); ++i) {
    const int index = static_cast<int>(i);
    engine::GameObject& thing = engine::Instantiate(*gThingGroupOriginal, gScrollViewContent);
    thing.SetName(CloneName("ThingGroup", index));
    if (auto* picture = thing.FindChild("Image"))
      if (auto* image = picture->GetComponent<engine::Image>())
        image->sprite = engine::Resources::LoadSprite(pPictureDirectory + "/" + pThingFileNameArray[i]);
    engine::GameObject* lock = thing.FindChild("Lock");
    if (!lock) continue;
    // Three outcomes: an unlocked thing hides its lock, an advert thing shows the clapper if a
    // reward unit id is set, and any other keeps the template's lock picture.
    if (std::find(gUnlockList.begin(), gUnlockList.end(), index) != gUnlockList.end()) {
      lock->SetActive(false);
    } else if (!adRewardUnitIdForUnlock.empty() && IsAdvertThing(pWatchAdsUnlockArray, index)) {
      if (auto* image = lock->GetComponent<engine::Image>()) image->sprite = clapper;
    }
  }
  gThingGroupOriginal->SetActive(false);
  SetThingOutline(pChooseThingIndex, true);
}

// The old outline is removed before the index is overwritten, otherwise two things would stay
// outlined. Nothing is stored here; that waits for ReturnAndCloseUnlockScrollView.
void ScoreboardSceneProgram::SelectThing(int index) {
  SetThingOutline(gNewChooseThingIndex, false);
  gNewChooseThingIndex = index;
  SetThingOutline(index, true);
}

// Unlocks the thing whose index the click left in gWillUnlockIndex. Type 0 pays with stars, so 20
// stars at a cost of 5 leave 15; other types keep the balance. Whether the stars suffice is not
// checked here but in ChooseSomeThing, before the question is asked.
void ScoreboardSceneProgram::UnlockThingProcess(int pUnlockType) {
  const int thing = CommonLib::gWillUnlockIndex;
  const int balance = CommonLib::gStarNum - (pUnlockType == 0 ? ScoreboardSceneLib::gUnlockStarNum : 0);
  {
    // The stars paid and the unlock are stored together or not at all.
    SQLiteHelper db;
    db::Transaction transaction(db);
    if (pUnlockType == 0) db.WriteAssetRecord(0, balance);
    db.WriteUnlockRecord(gLockThingType, thing, 1);
    transaction.Commit();
    db.CloseDatabase();
  }
  // The count in memory changes only after the commit, so an exception from a write leaves it as
  // it was.
  CommonLib::gStarNum = balance;
  if (engine::GameObject* object = Thing(thing))
    if (engine::GameObject* lock = object->FindChild("Lock")) lock->SetActive(false);
  SetThingOutline(gNewChooseThingIndex, false);
  ChooseThingFinish(thing);
  gNewChooseThingIndex = thing;
  SetThingOutline(thing, true);
  if (pUnlockType == 0) StartSequence(StarReduceAnimation(""));
}

// Lock type 1 is the only one with a setting to update; for others the call has no effect.
void ScoreboardSceneProgram::ChooseThingFinish(int pNewChooseThingIndex) {
  if (gLockThingType == 1) MainSceneLib::gChooseWordRectType = pNewChooseThingIndex;
}

void ScoreboardSceneProgram::ReturnAndCloseUnlockScrollView() {
  // A missing or already hidden view ends the call, so closing twice does no work the second time.
  if (!gScrollView || !gScrollView->ActiveSelf()) return;
  if (gLockThingType == 1) {
    const int count = static_cast<int>(MainSceneLib::gChooseWordRectTypeFileName.size());
    // The clones are destroyed because the next opening builds a new set under the same names, and
    // Thing looks them up by name.
    for (int i = 0; i < count; ++i)
      if (engine::GameObject* thing = Thing(i)) engine::Destroy(*thing);
  }
  if (gNewChooseThingIndex != gOldChooseThingIndex) {
    ChooseThingFinish(gNewChooseThingIndex);
    SQLiteHelper db;
    db.WriteDbPreference(MainSceneLib::gPicEffectType, MainSceneLib::gChooseWordRectType);
    db.CloseDatabase();
  }
  gScrollView->SetActive(false);
  gUnlockInvisibleImage->SetActive(false);
}
