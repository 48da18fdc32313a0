/*
 * Owns a scene's root objects, looks objects up by name or slash path, and frees those that were
 * destroyed. Both public lookups go through FindIn and differ only in the visibility flag handed
 * down to the recursive helpers. Destruction is deferred: NoteDestroyPending sets a flag, and
 * ReapDestroyed later removes the dead objects. Pointers handed out do not own; roots_ does, until
 * DetachRoot, ReapDestroyed or Teardown moves a root out.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/ObjectPath.h"

namespace engine {

namespace {

// Tests only the object's own flag. The helpers below apply it at each level on the way down, so a
// hidden parent hides its whole subtree.
bool Visible(const GameObject& object, bool includeInactive) {
  return !object.IsDestroyed() && (includeInactive || object.ActiveSelf());
}

GameObject* FindByName(GameObject& object, std::string_view name, bool includeInactive) {
  if (!Visible(object, includeInactive)) return nullptr;
  if (object.Name() == name) return &object;
  // A parent wins over its descendants, and an earlier sibling's subtree is searched before the
  // next sibling.
  for (GameObject* child : object.Children())
    if (GameObject* found = FindByName(*child, name, includeInactive)) return found;
  return nullptr;
}

// Follows `parts` downwards from `start`, whose own name must be parts[0].
GameObject* FollowPath(GameObject& start, const ObjectPathParts& parts, bool includeInactive) {
  if (!Visible(start, includeInactive) || start.Name() != parts[0]) return nullptr;
  GameObject* node = &start;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    GameObject* next = nullptr;
    for (GameObject* child : node->Children()) {
      // The first visible child with the right name settles this level; later siblings of the same
      // name are not tried.
      if (Visible(*child, includeInactive) && child->Name() == parts[i]) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    node = next;
  }
  return node;
}

GameObject* FindPathAnywhere(GameObject& object, const ObjectPathParts& parts, bool includeInactive) {
  if (!Visible(object, includeInactive)) return nullptr;
  // With "Panel/Title" and a root "Canvas", the match fails at Canvas itself, then succeeds when
  // the recursion reaches its child Panel.
  if (GameObject* found = FollowPath(object, parts, includeInactive)) return found;
  for (GameObject* child : object.Children())
    if (GameObject* found = FindPathAnywhere(*child, parts, includeInactive)) return found;
  return nullptr;
}

GameObject* FindIn(const std::vector<std::unique_ptr<GameObject>>& roots, std::string_view nameOrPath,
                   bool includeInactive) {
  const ObjectPathParts parts(nameOrPath);
  // The helpers read parts[0], so an empty path has to stop here.
  if (parts.empty()) return nullptr;
  if (parts.size() == 1) {
    for (auto& root : roots)
      if (GameObject* found = FindByName(*root, parts[0], includeInactive)) return found;
    return nullptr;
  }
  // A path from a root first; then the same path starting lower down, so that a path
  // that leaves out the canvas still resolves.
  for (auto& root : roots)
    if (GameObject* found = FollowPath(*root, parts, includeInactive)) return found;
  for (auto& root : roots)
    if (GameObject* found = FindPathAnywhere(*root, parts, includeInactive)) return found;
  return nullptr;
}

}  // namespace

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() { Teardown(); }

GameObject& Scene::CreateRoot(std::string name) {
  auto root = std::make_unique<GameObject>(std::move(name));
  // Taken before the move; the object stays at its heap address while ownership passes to roots_.
  GameObject& ref = *root;
  AdoptRoot(std::move(root));
  return ref;
}

std::vector<GameObject*> Scene::Roots() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (auto& r : roots_) out.push_back(r.get());
  return out;
}

GameObject* Scene::Find(std::string_view nameOrPath) const { return FindIn(roots_, nameOrPath, false); }

GameObject* Scene::FindIncludingInactive(std::string_view nameOrPath) const {
  return FindIn(roots_, nameOrPath, true);
}

void Scene::AdoptRoot(std::unique_ptr<GameObject> root) {
  root->SetScene(this);
  roots_.push_back(std::move(root));
}

std::unique_ptr<GameObject> Scene::DetachRoot(GameObject& root) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == &root; });
  // Null tells the caller that the object is not a root of this scene.
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  roots_.erase(it);
  return owned;
}

void Scene::ReapDestroyed() {
  if (!destroyPending_) return;
  // Cleared before the walk, so that a request made by a hook during a pass is noticed at its end.
  destroyPending_ = false;
  // Hooks may destroy more objects; repeat until the tree is clean.
  for (int pass = 0; pass < 16; ++pass) {
    for (std::size_t i = 0; i < roots_.size();) {
      if (roots_[i]->IsDestroyed()) {
        std::unique_ptr<GameObject> dead = std::move(roots_[i]);
        // The root leaves the list before its hooks run, so hooks may change roots_. The index
        // stays put because the next root slides into it: with [A, B] and A dead, B is now at 0.
        roots_.erase(roots_.begin() + static_cast<std::ptrdiff_t>(i));
        dead->RunDestroyHooks();
      } else {
        roots_[i]->ReapDestroyedChildren();
        ++i;
      }
    }
    if (!destroyPending_) break;
    destroyPending_ = false;
  }
}

void Scene::Teardown() {
  while (!roots_.empty()) {
    // Hooks that create roots add them to the emptied roots_, and the outer loop takes those in
    // turn. The hooks of all dying roots run before the first of them is freed.
    std::vector<std::unique_ptr<GameObject>> dying = std::move(roots_);
    roots_.clear();
    for (auto& root : dying) root->RunDestroyHooks();
    dying.clear();
  }
}

}  // namespace engine
