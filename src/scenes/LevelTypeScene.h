#pragma once
// The scene data of the level-type scene "LevelTypeScene".

#include "engine/core/Scene.h"

void BuildLevelTypeScene(engine::Scene& scene);
