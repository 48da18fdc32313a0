#pragma once
// Every scene of the game, registered by name with its builder.

#include <string>

namespace engine {
class Scene;
}

// Registers all scenes with the engine's scene manager (once per process; repeating it
// replaces the builders with the same ones).
void RegisterAllScenes();

// The scene the game starts with: the home scene.
std::string DefaultStartScene();

// The engine's own demonstration scene (text in three scripts, controls, a scroll grid, a
// world sprite, particles).
void BuildEngineDemoScene(engine::Scene& scene);
// Development scene: the background themes and the alert dialog.
void BuildDialogDemoScene(engine::Scene& scene);
