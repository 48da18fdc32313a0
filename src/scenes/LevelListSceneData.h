#pragma once
// Scene data shared by the level scene and the level-type scene: the camera, the title
// ribbon, the back button, "Scroll View" with the item template, the total button, the
// sounds and the dialog. Each scene names its controller, dialog and item components.
//
// Layout from the canvas's top and bottom edges: back button and title (40-200 from the
// top), the grid (down to 210 above the bottom), the total button (30-190 above it). An item is a 480 x 560 tile: picture, name, best score,
// and the lock over the picture.

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/ui/Binding.h"
#include "engine/ui/Button.h"

namespace LevelListSceneData {

struct Objects {
  engine::GameObject* program = nullptr;      // "MainProgramObj"
  engine::GameObject* dialogProgram = nullptr;  // "DialogProgramObj"
  engine::GameObject* item = nullptr;         // the template
  engine::Button* itemButton = nullptr;
  engine::Button* detailButton = nullptr;     // the template's "LeaderboardDetailButton"
  engine::Button* backButton = nullptr;
  engine::Button* totalButton = nullptr;      // "LeaderboardButton"
  engine::AudioSource* click = nullptr;
  engine::AudioSource* lockClick = nullptr;
  engine::GameObject* canvas = nullptr;
};

// Everything but the components of the controller, the dialog and the item, and the
// alert dialog, which the scene adds last (on top) with its own dialog component.
// `templatePicture` is what the item's "Image" shows until the controller gives it its own
// (empty: a plain white face).
Objects Build(engine::Scene& scene, const std::string& templateName, const std::string& templatePicture = {});

}  // namespace LevelListSceneData
