/*
 * Ties each scene name to the function that builds it and names the scene to start with, so a
 * scene can be requested by its string alone.
 */
#include "src/scenes/AllScenes.h"

#include "engine/core/Scene.h"
#include "src/scenes/BookScene.h"
#include "src/scenes/HomeScene.h"
#include "src/scenes/LevelScene.h"
#include "src/scenes/LevelTypeScene.h"
#include "src/scenes/MainScene001.h"
#include "src/scenes/ScoreboardScene.h"
#include "src/scenes/SetupScene.h"

// Each string is the key for looking a scene up, so renaming one means changing its users too.
void RegisterAllScenes() {
  engine::SceneManager::Register("HomeScene", BuildHomeScene);
  engine::SceneManager::Register("LevelScene", BuildLevelScene);
  engine::SceneManager::Register("LevelTypeScene", BuildLevelTypeScene);
  engine::SceneManager::Register("MainScene001", BuildMainScene001);
  engine::SceneManager::Register("SetupScene", BuildSetupScene);
  engine::SceneManager::Register("BookScene", BuildBookScene);
  engine::SceneManager::Register("ScoreboardScene", BuildScoreboardScene);
  engine::SceneManager::Register("EngineDemoScene", BuildEngineDemoScene);
  engine::SceneManager::Register("DialogDemoScene", BuildDialogDemoScene);
}

// Must match a name registered above.
std::string DefaultStartScene() { return "HomeScene"; }
