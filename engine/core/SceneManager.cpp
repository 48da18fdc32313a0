/*
 * Keeps the registered builders, the current scene and at most one pending load in a single
 * registry, and carries out scene changes. LoadScene only records a name; RunPendingLoad hands it
 * to LoadSceneNow, which moves surviving roots across, tears the old scene down and runs the new
 * builder.
 */
#include <optional>
#include <stdexcept>

#include "engine/core/FrameLoop.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

struct SceneRegistry {
  std::vector<std::pair<std::string, SceneManager::Builder>> builders;
  std::unique_ptr<Scene> current;
  std::optional<std::string> pendingLoad;

  // The pointer leads into the vector, so it holds only until Register adds another entry.
  const SceneManager::Builder* Find(std::string_view name) const {
    for (auto& [n, b] : builders)
      if (n == name) return &b;
    return nullptr;
  }
};

SceneRegistry& Registry() {
  // Built on first use, so registration works even during static initialisation of other files.
  static SceneRegistry registry;
  return registry;
}

}  // namespace

namespace SceneManager {

void Register(std::string name, Builder builder) {
  auto& r = Registry();
  for (auto& [n, b] : r.builders) {
    if (n == name) {
      // Registering a name again replaces its builder and keeps its place in RegisteredNames.
      b = std::move(builder);
      return;
    }
  }
  r.builders.emplace_back(std::move(name), std::move(builder));
}

bool IsRegistered(std::string_view name) { return Registry().Find(name) != nullptr; }

std::vector<std::string> RegisteredNames() {
  std::vector<std::string> names;
  for (auto& [n, b] : Registry().builders) names.push_back(n);
  return names;
}

void LoadScene(std::string_view name) {
  if (!IsRegistered(name)) throw std::invalid_argument("LoadScene: no scene named '" + std::string(name) + "'");
  // The last request wins: asking for A and then B in one frame loads only B.
  Registry().pendingLoad = std::string(name);
}

bool LoadPending() { return Registry().pendingLoad.has_value(); }

Scene& Current() {
  auto& r = Registry();
  if (!r.current) r.current = std::make_unique<Scene>("");
  return *r.current;
}

}  // namespace SceneManager

namespace FrameLoop {

void LoadSceneNow(std::string_view name) {
  auto& r = Registry();
  const SceneManager::Builder* builder = r.Find(name);
  if (!builder) throw std::invalid_argument("LoadScene: no scene named '" + std::string(name) + "'");
  // Cleared before any hook or builder runs, so a LoadScene call made by one of them stays
  // pending.
  r.pendingLoad.reset();
  auto next = std::make_unique<Scene>(std::string(name));
  if (r.current) {
    r.current->ReapDestroyed();
    // Roots() returns a copy, which lets DetachRoot erase from the real list during the loop.
    for (GameObject* root : r.current->Roots())
      if (root->SurvivesSceneLoad()) next->AdoptRoot(r.current->DetachRoot(*root));
    std::unique_ptr<Scene> old = std::move(r.current);
    old->Teardown();
  }
  // Made current before the builder runs, so Current() inside it is the scene being built.
  r.current = std::move(next);
  Log::Info("scene: " + std::string(name));
  Guarded("scene builder " + std::string(name), [&] { (*builder)(*r.current); });
}

// Called from EndFrame.
void RunPendingLoad() {
  auto& r = Registry();
  if (r.pendingLoad) {
    // A copy, because LoadSceneNow resets pendingLoad while still using the name.
    std::string name = *r.pendingLoad;
    LoadSceneNow(name);
  }
}

void Shutdown() {
  auto& r = Registry();
  r.pendingLoad.reset();
  // Torn down while still current, so hooks can reach it through Current().
  if (r.current) r.current->Teardown();
  r.current.reset();
}

}  // namespace FrameLoop

}  // namespace engine
