#include "src/scenes/SceneBuilding.h"

#include "engine/resources/Resources.h"

namespace SceneBuilding {

engine::AudioSource& AddSound(engine::GameObject& root, const std::string& name, const std::string& clip) {
  engine::GameObject& o = root.AddChild(name);
  auto& source = o.AddComponent<engine::AudioSource>();
  source.clip = engine::Resources::LoadAudio(clip);
  return source;
}

}  // namespace SceneBuilding
