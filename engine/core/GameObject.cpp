/*
 * Implements the object tree, in which each parent owns its children and components through
 * unique_ptr, and parent_ and scene_ are plain back pointers. Removal has two stages: Destroy
 * marks a subtree and stops its timed work, and ReapDestroyedChildren later runs the OnDestroy
 * hooks and frees the objects. Instantiate builds a complete copy before any hook of it runs.
 * Moves between parents pass ownership through DetachChild and AdoptChild, which keep the back
 * pointers in step.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Guard.h"
#include "engine/core/ObjectPath.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

// Components go before children so that a component's destructor may still look at them.
GameObject::~GameObject() {
  components_.clear();
  children_.clear();
}

std::string GameObject::Path() const {
  std::string path = name_;
  for (const GameObject* p = parent_; p; p = p->parent_) path = p->name_ + "/" + path;
  return path;
}

GameObject& GameObject::AddChild(std::string name) {
  auto child = std::make_unique<GameObject>(std::move(name));
  GameObject& ref = *child;
  AdoptChild(std::move(child));
  return ref;
}

// Moves the object with its whole subtree. A null parent makes it a root; for an object that is a
// root already there is no early return, so it is detached and adopted again.
void GameObject::SetParent(GameObject* newParent) {
  if (newParent == parent_ && newParent) return;
  // The walk starts at newParent itself, so an object cannot become its own parent either. It must
  // come before the detach: throwing while `self` held the object would destroy the subtree.
  for (const GameObject* p = newParent; p; p = p->parent_)
    if (p == this) throw std::invalid_argument("SetParent: '" + name_ + "' cannot become its own descendant");
  std::unique_ptr<GameObject> self;
  if (parent_) {
    self = parent_->DetachChild(*this);
  } else if (scene_) {
    self = scene_->DetachRoot(*this);
  }
  if (!self) throw std::logic_error("SetParent: '" + name_ + "' is not owned by a parent or scene");
  if (newParent) {
    newParent->AdoptChild(std::move(self));
  } else {
    // DetachChild clears parent_ but not scene_, so a child turned into a root stays in the scene
    // it was in. The current scene serves a child whose tree belonged to none.
    Scene* scene = scene_ ? scene_ : &SceneManager::Current();
    scene->AdoptRoot(std::move(self));
  }
}

// Objects marked destroyed still count until they are reaped. An object with neither parent nor
// scene gives 0.
std::size_t GameObject::SiblingIndex() const {
  if (!parent_) {
    if (!scene_) return 0;
    auto roots = scene_->Roots();
    return static_cast<std::size_t>(std::find(roots.begin(), roots.end(), this) - roots.begin());
  }
  for (std::size_t i = 0; i < parent_->children_.size(); ++i)
    if (parent_->children_[i].get() == this) return i;
  return 0;
}

bool GameObject::ActiveInHierarchy() const {
  for (const GameObject* p = this; p; p = p->parent_)
    if (!p->active_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (active == active_) return;
  // Read before active_ changes. If an ancestor is already inactive this is false, and the subtree
  // is not walked again.
  bool wasActive = ActiveInHierarchy();
  active_ = active;
  // Sequences end for good when their object leaves the active hierarchy: switching it on
  // again does not resume them, its code starts what it needs anew.
  if (wasActive && !active) StopSequencesInSubtree();
}

// At each level the first living child with the name is taken, with no turning back: if two
// children are called A and only the second holds B, "A/B" gives null.
GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* node = this;
  for (std::string_view part : ObjectPathParts(path)) {
    const GameObject* next = nullptr;
    for (auto& child : node->children_) {
      if (!child->destroyed_ && child->name_ == part) {
        next = child.get();
        break;
      }
    }
    if (!next) return nullptr;
    node = next;
  }
  // A path without parts leaves `node` at this object and yields null, not the object itself.
  return node == this ? nullptr : const_cast<GameObject*>(node);
}

// Depth first: a child's whole subtree is searched before its next sibling, so a deep match under
// the first child wins over a direct second child.
GameObject* GameObject::FindDescendant(std::string_view name) const {
  for (auto& child : children_) {
    if (child->destroyed_) continue;
    if (child->name_ == name) return child.get();
    if (GameObject* found = child->FindDescendant(name)) return found;
  }
  return nullptr;
}

// The component is attached before Awake runs, so Awake can use Owner(). It also stays attached if
// Awake throws, as Guarded ends only the call.
void GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component& ref = AdoptComponent(std::move(component));
  Guarded(ref.TypeName(), [&] { ref.Awake(); });
}

Component& GameObject::AdoptComponent(std::unique_ptr<Component> component) {
  Component& ref = *component;
  ref.AttachTo(this);
  components_.push_back(std::move(component));
  return ref;
}

// Memory and components stay in place, so references to the object hold until it is reaped.
// OnDestroy does not run here.
void GameObject::MarkDestroyed() {
  if (destroyed_) return;
  destroyed_ = true;
  for (auto& c : components_) c->StopAllSequences();
  for (auto& child : children_) child->MarkDestroyed();
}

void GameObject::SetScene(Scene* scene) {
  scene_ = scene;
  for (auto& child : children_) child->SetScene(scene);
}

// Hands ownership to the caller, who must place the object elsewhere or let it die. Null means it
// was not a direct child.
std::unique_ptr<GameObject> GameObject::DetachChild(GameObject& child) {
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (it->get() == &child) {
      std::unique_ptr<GameObject> owned = std::move(*it);
      children_.erase(it);
      owned->parent_ = nullptr;
      return owned;
    }
  }
  return nullptr;
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
  InsertChild(std::move(child), children_.size());
}

void GameObject::InsertChild(std::unique_ptr<GameObject> child, std::size_t index) {
  child->parent_ = this;
  child->SetScene(scene_);
  // An index past the end appends: 9 with three children becomes 3.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

// Runs the parent's hooks before the children's and frees nothing, so OnDestroy still finds the
// whole subtree in place.
void GameObject::RunDestroyHooks() {
  for (auto& c : components_) {
    c->StopAllSequences();
    Guarded(c->TypeName(), [&] { c->OnDestroy(); });
  }
  for (auto& child : children_) child->RunDestroyHooks();
}

void GameObject::StopSequencesInSubtree() {
  for (auto& c : components_) c->StopAllSequences();
  for (auto& child : children_) child->StopSequencesInSubtree();
}

void GameObject::ReapDestroyedChildren() {
  for (std::size_t i = 0; i < children_.size();) {
    if (children_[i]->destroyed_) {
      // The dead child leaves the list before its hooks run, so a hook that changes children_
      // cannot upset the erase. `i` stays put because the next sibling has moved into its place.
      // The object is freed at the end of this block.
      std::unique_ptr<GameObject> dead = std::move(children_[i]);
      children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
      dead->RunDestroyHooks();
    } else {
      children_[i]->ReapDestroyedChildren();
      ++i;
    }
  }
}

namespace {

std::unique_ptr<GameObject> CopyTree(const GameObject& original, ObjectMap& map) {
  auto copy = std::make_unique<GameObject>(original.Name());
  copy->SetActive(original.ActiveSelf());
  copy->GetTransform() = original.GetTransform();
  copy->Rect() = original.Rect();
  if (original.SurvivesSceneLoad()) copy->MarkSurvivesSceneLoad();
  // Destroyed children are skipped below and get no entry, so RemapReferences finds no clone for
  // them.
  map[&original] = copy.get();
  for (GameObject* child : original.Children()) {
    if (child->IsDestroyed()) continue;
    copy->AdoptChild(CopyTree(*child, map));
  }
  return copy;
}

// Components are attached after the whole tree exists, so references can be remapped
// before any Awake runs.
void CopyComponents(const GameObject& original, GameObject& copy, std::vector<Component*>& added) {
  for (auto& c : original.Components()) {
    added.push_back(&copy.AdoptComponent(c->Clone()));
  }
  auto originals = original.Children();
  // `j` counts only the children that were copied. With A, a destroyed B and C, the copy of C is
  // child 1, not 2. The skip must match the one in CopyTree, or components would land on the wrong
  // objects.
  std::size_t j = 0;
  for (GameObject* child : originals) {
    if (child->IsDestroyed()) continue;
    CopyComponents(*child, copy.Child(j++), added);
  }
}

}  // namespace

// The order matters: all objects, then all components, then remapped references, then the place in
// the tree, and Awake last. An Awake can therefore reach its parent, its scene and the other
// clones' components.
GameObject& Instantiate(const GameObject& original, GameObject* parent) {
  ObjectMap map;
  std::unique_ptr<GameObject> copy = CopyTree(original, map);
  std::vector<Component*> added;
  CopyComponents(original, *copy, added);
  for (Component* c : added) c->RemapReferences(map);
  GameObject& ref = *copy;
  if (parent) {
    parent->AdoptChild(std::move(copy));
  } else {
    SceneManager::Current().AdoptRoot(std::move(copy));
  }
  for (Component* c : added) Guarded(c->TypeName(), [&] { c->Awake(); });
  return ref;
}

void Destroy(GameObject& object) {
  object.MarkDestroyed();
  // Tells the scene there is something to reap. An object in no scene is only marked.
  if (Scene* scene = object.OwnerScene()) scene->NoteDestroyPending();
}

void DontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object;
  while (root->Parent()) root = root->Parent();
  // The mark goes on the topmost ancestor, so calling this on a child marks the root of its tree
  // and not the child itself.
  root->MarkSurvivesSceneLoad();
}

}  // namespace engine
