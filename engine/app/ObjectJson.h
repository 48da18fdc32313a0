#pragma once
// Internal: scene objects as the automation protocol reports and addresses them.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "engine/core/Scene.h"

namespace engine {

class Text;

// Every field of the object reply that applies: name, path, active flags, text, colour,
// sprite, enabled flags, screen rectangle, interactable, toggle, drop-down, scroll
// position, components, bindings, and children as names (or, with `childTree`, as objects).
nlohmann::json ObjectToJson(const Scene& scene, const GameObject& object, int screenWidth, int screenHeight,
                            bool childTree = false);

// What the object reads as: its own Text, else the Text of its first child that has one
// (a button's label). Null when neither.
const Text* ObjectLabel(const GameObject& object);

// The object's screen rectangle (pixels, top-left): UI objects through their canvas, world
// objects through the camera that shows them. False when it has none.
bool ObjectScreenRect(const Scene& scene, const GameObject& object, int screenWidth, int screenHeight, Rect& out);

// The first object, depth first in hierarchy order, active or not, with exactly this name.
GameObject* FindObjectByName(const Scene& scene, std::string_view name);
// A slash path from a root object ("Canvas/Dialog/Title"), active or not; like the scene's
// own lookup, a path that leaves out the upper levels ("Dialog/Title") also resolves.
GameObject* FindObjectByPath(const Scene& scene, std::string_view path);
// The first object active in the hierarchy whose button, toggle or drop-down has a
// binding of this name ("MainSceneProgram.AnswerInputOk").
GameObject* FindObjectByBinding(const Scene& scene, std::string_view binding);
// The names of the object's bindings, in order.
std::vector<std::string> BindingNames(const GameObject& object);

}  // namespace engine
