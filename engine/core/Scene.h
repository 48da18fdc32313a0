#pragma once
// Scenes: a named tree of objects, built by a registered builder.
//
// Loading (SceneManager::LoadScene) is requested at any time and happens at the end of the
// frame: every object of the current scene is destroyed (OnDestroy runs) except objects
// marked DontDestroyOnLoad, then the new scene's builder runs. Start hooks of the new
// scene run in the next frame's step 3.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }

  GameObject& CreateRoot(std::string name);
  // A copy: the roots may change while it is walked.
  std::vector<GameObject*> Roots() const;
  std::size_t RootCount() const { return roots_.size(); }
  GameObject& Root(std::size_t index) const { return *roots_[index]; }

  // Finds an object by name or slash path among objects active in the hierarchy only.
  // A plain name matches any active object (depth first, hierarchy order); a path starts
  // at a root ("Canvas/TopicText").
  GameObject* Find(std::string_view nameOrPath) const;
  // Like Find, but inactive objects count too (automation addressing).
  GameObject* FindIncludingInactive(std::string_view nameOrPath) const;
  // Every object, depth first in hierarchy order, inactive ones included. `fn` may add
  // and destroy objects but must not move them to other parents. Walked by index, copying
  // nothing: children added during the walk are visited, roots added during it are not.
  template <class Fn>
  void ForEachObject(Fn&& fn) const {
    for (std::size_t i = 0, n = roots_.size(); i < n && i < roots_.size(); ++i) Walk(*roots_[i], fn);
  }

  // Engine internals.
  void AdoptRoot(std::unique_ptr<GameObject> root);
  std::unique_ptr<GameObject> DetachRoot(GameObject& root);
  // Frees objects destroyed during the frame, after their OnDestroy hooks (end of frame).
  void ReapDestroyed();
  void NoteDestroyPending() { destroyPending_ = true; }
  // Runs every OnDestroy hook and frees every object (scene unload).
  void Teardown();

 private:
  template <class Fn>
  static void Walk(GameObject& object, Fn& fn) {
    if (object.IsDestroyed()) return;
    fn(object);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Walk(object.Child(i), fn);
  }

  std::string name_;
  bool destroyPending_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

namespace SceneManager {
using Builder = std::function<void(Scene&)>;
void Register(std::string name, Builder builder);
bool IsRegistered(std::string_view name);
std::vector<std::string> RegisteredNames();
// Requests a load at the end of the current frame. Throws std::invalid_argument for a name
// that is not registered.
void LoadScene(std::string_view name);
// A load was requested and happens at the end of this frame.
bool LoadPending();
// The scene being played. Always exists once the application runs (an empty one before
// the first load).
Scene& Current();
}  // namespace SceneManager

}  // namespace engine
