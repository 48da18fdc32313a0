#pragma once
// The controller of the level-type scene "LevelTypeScene", on "MainProgramObj": one item
// per level type ("LevelTypeGroup" + the type in two digits) with its lock and the sum of
// its best scores, the total of all best scores, and the way back home. Entered from home
// only when the build has more than one level type.

#include <string>
#include <vector>

#include "src/menus/LevelListSceneProgram.h"

class LevelTypeAlertDialogProgram;

class LevelTypeSceneProgram : public LevelListSceneProgram {
  ENGINE_COMPONENT(LevelTypeSceneProgram)

 public:
  void InspectFields(engine::FieldWriter& out) const override;

  void ReturnToPreviousScene(engine::AudioSource* pAudioSound) override;
  void InitialData() override;
  void InitialView() override;

  // Level types are locked only when both one-by-one settings are on and no level of the
  // type is open.
  static bool IsLevelTypeOpen(int pLevelType, const std::vector<int>& unlocked);

 protected:
  void FindObjectsAndComponents() override;
  const std::vector<int>& UnlockList() const override { return gLevelTypeUnlockList; }
  DialogBaseProgram* ListDialog() const override;

 private:
  // None: the items show their number and keep the template's picture.
  std::vector<std::vector<std::string>> gLevelTypeTextString;
  std::vector<std::string> gLevelTypeImagePath;

  engine::GameObject* gLevelTypeGroupOriginal = nullptr;
  std::vector<int> gLevelTypeUnlockList;
  LevelTypeAlertDialogProgram* gDialogProgram = nullptr;
};
