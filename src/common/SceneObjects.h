#pragma once
// Finding a scene's objects by name at scene start, and naming the clones of a template.

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Scene.h"

namespace SceneObjects {

// The active object of the current scene with that name; a missing one is a broken scene
// layout: std::runtime_error naming the scene and the object.
inline engine::GameObject& Need(const char* name) {
  engine::Scene& scene = engine::SceneManager::Current();
  engine::GameObject* object = scene.Find(name);
  if (!object) throw std::runtime_error(scene.Name() + ": scene object '" + name + "' is missing");
  return *object;
}

// The component of the active object `name`; null when either is missing.
template <class T>
T* ComponentOf(const char* name) {
  engine::GameObject* object = engine::SceneManager::Current().Find(name);
  return object ? object->GetComponent<T>() : nullptr;
}

// Like ComponentOf, but both must exist.
template <class T>
T& NeedComponent(const char* name) {
  T* component = Need(name).GetComponent<T>();
  if (!component)
    throw std::runtime_error(engine::SceneManager::Current().Name() + ": '" + name + "' lacks its component");
  return *component;
}

}  // namespace SceneObjects

// A template's clone name: the prefix and the index as three digits ("ThingGroup007").
std::string CloneName(const std::string& prefix, int index);
// The index back from a clone's name: the digits after the first prefixLength characters;
// -1 when they are missing or not all digits.
int CloneIndex(std::string_view name, std::size_t prefixLength);
