#pragma once
// Named event bindings of buttons, toggles and drop-downs. Scene data binds a control to
// an operation of a component on some target object, under the name
// "Component.Operation" (automation lists and addresses bindings by that name). An
// operation bound with a fixed argument names it, "Component.Operation(true)", so that two
// controls bound to the same operation can each be addressed; the bare name still
// addresses the first of them.
// When a subtree is cloned, a binding whose target lies inside the subtree is moved to
// the clone's corresponding object, so a cloned tile calls its own component.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

template <class... Args>
struct Binding {
  std::string name;               // "MainSceneProgram.AnswerInputOk"
  ObjectHandle target;             // remapped by Instantiate
  std::function<void(GameObject& target, Args...)> call;
};

template <class... Args>
class Event {
 public:
  void Add(std::string name, GameObject& target, std::function<void(GameObject&, Args...)> call) {
    bindings_.push_back({std::move(name), ObjectHandle(&target), std::move(call)});
  }
  // Calls every binding in order. A binding whose target was destroyed (or already freed,
  // when the control outlives it) is skipped.
  // Exceptions propagate to the engine's boundary (the caller of Invoke).
  void Invoke(Args... args) const {
    auto copy = bindings_;
    for (auto& b : copy)
      if (GameObject* target = b.target.Get(); target && b.call) b.call(*target, args...);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (auto& b : bindings_) names.push_back(b.name);
    return names;
  }
  // A binding named `name`, or named `name` with an argument list ("Op" finds "Op(true)").
  bool Has(std::string_view name) const {
    for (auto& b : bindings_) {
      std::string_view bound = b.name;
      if (bound == name) return true;
      if (bound.size() > name.size() && bound.substr(0, name.size()) == name && bound[name.size()] == '(') return true;
    }
    return false;
  }
  void Remap(const ObjectMap& map) {
    for (auto& b : bindings_)
      if (auto it = map.find(b.target.Address()); it != map.end()) b.target = it->second;
  }
  void Clear() { bindings_.clear(); }

 private:
  std::vector<Binding<Args...>> bindings_;
};

// Binds `event` to operation `op` of component T on `target`:
//   BindTo<MainSceneProgram>(button.onClick, *mainProgramObj, "AnswerInputOk",
//                            [](MainSceneProgram& p) { p.AnswerInputOk(); });
template <class T, class... Args, class F>
void BindTo(Event<Args...>& event, GameObject& target, std::string_view op, F fn) {
  std::string name = std::string(T::kTypeName) + "." + std::string(op);
  event.Add(std::move(name), target, [fn](GameObject& obj, Args... args) {
    if (auto* c = obj.GetComponent<T>()) fn(*c, args...);
  });
}

}  // namespace engine
