/*
 * Runs the base dialog's lookup, then finds the scene's controller, leaving null when its object
 * is missing.
 */
#include "src/menus/BookAlertDialogProgram.h"

#include "engine/core/Scene.h"
#include "src/menus/BookSceneProgram.h"

void BookAlertDialogProgram::FindObjectsAndComponents() {
  DialogBaseProgram::FindObjectsAndComponents();
  engine::GameObject* main = engine::SceneManager::Current().Find("MainProgramObj");
  gMainProgram = main ? main->GetComponent<BookSceneProgram>() : nullptr;
}
