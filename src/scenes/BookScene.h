#pragma once
// The scene data of the collection book "BookScene".

#include "engine/core/Scene.h"

void BuildBookScene(engine::Scene& scene);
