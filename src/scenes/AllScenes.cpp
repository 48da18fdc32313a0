#include "src/scenes/AllScenes.h"

#include "engine/core/Scene.h"

void RegisterAllScenes() { engine::SceneManager::Register("EngineDemoScene", BuildEngineDemoScene); }

std::string DefaultStartScene() {
  for (const char* name : {"HomeScene", "MainScene001", "EngineDemoScene"})
    if (engine::SceneManager::IsRegistered(name)) return name;
  return "EngineDemoScene";
}
