#pragma once

namespace engine {
class Scene;
}

// Scene data of the result scene "ScoreboardScene".
void BuildScoreboardScene(engine::Scene& scene);
