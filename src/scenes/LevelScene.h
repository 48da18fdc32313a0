#pragma once
// The scene data of the level scene "LevelScene".

#include "engine/core/Scene.h"

void BuildLevelScene(engine::Scene& scene);
