/*
 * Extends the shared dialog by one action: Yes first runs the base handling, then, if the question
 * was "unlock" and the level controller was found, starts the purchase.
 */
#include "src/menus/LevelAlertDialogProgram.h"

#include "engine/core/Scene.h"
#include "src/menus/LevelSceneProgram.h"

void LevelAlertDialogProgram::FindObjectsAndComponents() {
  DialogBaseProgram::FindObjectsAndComponents();
  if (auto* object = engine::SceneManager::Current().Find("MainProgramObj"))
    gMainProgram = object->GetComponent<LevelSceneProgram>();
}

void LevelAlertDialogProgram::YesButtonProcess(engine::AudioSource* pButtonClickAudio) {
  DialogBaseProgram::YesButtonProcess(pButtonClickAudio);
  if (gMainProgram && gDialogWhich == "unlock") gMainProgram->UnLockLevelWithStar();
}
