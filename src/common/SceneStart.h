#pragma once
// What every scene's controller does as it starts: the frame rate it asks for, the named
// objects it cannot do without, and the names of the items it clones from a template.

#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace SceneStart {

// The controller's own frame rate when above 0, else CommonLib::gTargetFrameRate when above
// 0; otherwise the engine's default stays.
void RequestFrameRate(int pControllerFrameRate);

// The active object `name` of the current scene. A missing one throws std::runtime_error
// naming the scene and the object, which ends the scene start that needed it.
engine::GameObject& Need(std::string_view scene, std::string_view name);

// A clone's name: the prefix and its index in three digits ("PictureGroup007").
std::string CloneName(std::string_view prefix, int index);
// The index back from a clone's name: the digits after the first prefixLength characters;
// -1 when they are missing or not all digits.
int CloneIndex(std::string_view name, std::size_t prefixLength);

}  // namespace SceneStart
