#include "src/scenes/AllScenes.h"

#include "engine/core/Scene.h"
#include "src/scenes/MainScene001.h"

void RegisterAllScenes() {
  engine::SceneManager::Register("MainScene001", BuildMainScene001);
  engine::SceneManager::Register("EngineDemoScene", BuildEngineDemoScene);
  engine::SceneManager::Register("DialogDemoScene", BuildDialogDemoScene);
}

std::string DefaultStartScene() {
  for (const char* name : {"HomeScene", "MainScene001", "EngineDemoScene"})
    if (engine::SceneManager::IsRegistered(name)) return name;
  return "EngineDemoScene";
}
