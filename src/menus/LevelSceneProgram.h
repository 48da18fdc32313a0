#pragma once
// The controller of the level scene "LevelScene", on "MainProgramObj": the levels of the
// current level type as a scrolling grid of items cloned from "LevelGroupOriginal", with
// their pictures, names, locks and best scores, the total of the best scores, the unlock
// of a level for stars, and the way back (to the level types, or home with one type).

#include <string>
#include <vector>

#include "src/menus/LevelListSceneProgram.h"

class LevelAlertDialogProgram;

class LevelSceneProgram : public LevelListSceneProgram {
  ENGINE_COMPONENT(LevelSceneProgram)

 public:
  LevelSceneProgram();

  void InspectFields(engine::FieldWriter& out) const override;

  void ReturnToPreviousScene(engine::AudioSource* pAudioSound) override;
  void InitialData() override;
  void InitialView() override;
  // Centres the scroll view on the item one frame later, once the new items are laid out.
  engine::Sequence ScrollViewGoToItemPosition(engine::GameObject* pScrollViewObj, engine::GameObject* pItemObj);
  // Pays for CommonLib::gWillUnlockIndex and opens it (after Yes on the unlock question).
  void UnLockLevelWithStar();

  // The stars a level costs: the base price and the step per level id (the id minus one,
  // as the price table counts it).
  static int UnlockPrice(int pLevelId);
  // The lock rule of a level of the current type with the open ids `unlocked`.
  static bool IsLevelOpen(int pLevelId, int pLevelTypeStartIndex, const std::vector<int>& unlocked);

 protected:
  void FindObjectsAndComponents() override;
  const std::vector<int>& UnlockList() const override { return gLevelUnlockList; }
  DialogBaseProgram* ListDialog() const override;

 private:
  std::vector<std::vector<std::string>> gLevelTextString;
  std::vector<std::string> gLevelImagePath;

  engine::GameObject* gLevelGroupOriginal = nullptr;
  int gLevelTypeStartIndex = 0;
  std::vector<int> gLevelUnlockList;
  LevelAlertDialogProgram* gDialogProgram = nullptr;
};
