#pragma once
// The scene data of the quiz scene "MainScene001".

#include "engine/core/Scene.h"

void BuildMainScene001(engine::Scene& scene);
