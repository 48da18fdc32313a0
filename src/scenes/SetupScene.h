#pragma once
// The scene data of the settings scene "SetupScene".

#include "engine/core/Scene.h"

void BuildSetupScene(engine::Scene& scene);
