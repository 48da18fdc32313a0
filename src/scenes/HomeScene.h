#pragma once
// The scene data of the home scene "HomeScene".

#include "engine/core/Scene.h"

void BuildHomeScene(engine::Scene& scene);
