#pragma once
// Scene objects: a named node with ordered children, an active flag and components.
//
// Ownership: a parent owns its children (unique_ptr); a scene owns its roots; an object
// owns its components. Parent and scene links are non-owning.
// Active: an object is active in the hierarchy when it and all its ancestors are active.
// Destroy (engine::Destroy) is deferred to the end of the frame; a destroyed object is out
// of every lookup at once.
//
// Every object has both a Transform (world sprites: local position and scale in world
// units) and a RectTransform (UI objects under a Canvas: anchors, pivot, size in canvas
// units). Which one matters depends on where the object lives.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Scene;

struct Transform {
  Vec2 localPosition{0, 0};
  Vec2 localScale{1, 1};
  float localRotation = 0;  // degrees, counter-clockwise
};

// A UI rectangle. Anchors and pivot are normalised to the parent rectangle with
// (0,0) at its bottom-left. The object's rectangle is the anchor rectangle grown by
// sizeDelta, placed so that its pivot sits at anchoredPosition from the anchors' pivot point.
struct RectTransform {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
};

class GameObject {
 public:
  explicit GameObject(std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Slash-separated path from the root object ("Canvas/TopicText").
  std::string Path() const;

  GameObject* Parent() const { return parent_; }
  Scene* OwnerScene() const { return scene_; }
  std::size_t ChildCount() const { return children_.size(); }
  GameObject& Child(std::size_t index) const { return *children_[index]; }
  // Children in order, as non-owning pointers, walked by index so that nothing is copied:
  // children added during a walk are not visited; a walk must not reparent children.
  class ChildList;
  ChildList Children() const;
  // Creates a new child at the end of the child list.
  GameObject& AddChild(std::string name);
  // Moves this object under `newParent` (null: becomes a root of its scene), at the end.
  void SetParent(GameObject* newParent);
  std::size_t SiblingIndex() const;

  bool ActiveSelf() const { return active_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);
  bool IsDestroyed() const { return destroyed_; }
  // Expires when the object is freed: lets a non-owning holder tell a freed object from
  // a live one without touching it.
  std::weak_ptr<const void> Lifetime() const { return lifetime_; }
  // Set by DontDestroyOnLoad on a root object.
  bool SurvivesSceneLoad() const { return survivesLoad_; }

  // Finds a descendant by name or slash path, active or not ("Viewport/Content").
  // A single name searches direct children only, like a one-step path.
  GameObject* FindChild(std::string_view path) const;
  // Depth-first search of all descendants for the first with this exact name.
  GameObject* FindDescendant(std::string_view name) const;

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  RectTransform& Rect() { return rect_; }
  const RectTransform& Rect() const { return rect_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    AttachComponent(std::move(component));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // First component of type T on this object or a descendant (inactive ones included when
  // asked).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Engine internals.
  void AttachComponent(std::unique_ptr<Component> component);
  // Attaches without running Awake (Instantiate runs Awake once the copy is complete).
  Component& AdoptComponent(std::unique_ptr<Component> component);
  void MarkDestroyed();
  void MarkSurvivesSceneLoad() { survivesLoad_ = true; }
  // Runs OnDestroy of every component in this subtree (each inside the exception boundary).
  void RunDestroyHooks();
  // Ends the sequences and pending calls of every component in this subtree.
  void StopSequencesInSubtree();
  void SetScene(Scene* scene);
  std::unique_ptr<GameObject> DetachChild(GameObject& child);
  void AdoptChild(std::unique_ptr<GameObject> child);
  void InsertChild(std::unique_ptr<GameObject> child, std::size_t index);
  // Frees children already marked destroyed (end of frame).
  void ReapDestroyedChildren();

 private:
  std::string name_;
  GameObject* parent_ = nullptr;  // non-owning
  Scene* scene_ = nullptr;        // non-owning
  bool active_ = true;
  bool destroyed_ = false;
  bool survivesLoad_ = false;
  Transform transform_;
  RectTransform rect_;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<const void> lifetime_ = std::make_shared<const bool>(true);
};

class GameObject::ChildList {
 public:
  struct End {
    std::size_t count;
  };
  class Iterator {
   public:
    Iterator(const GameObject& parent, std::size_t index) : parent_(&parent), index_(index) {}
    GameObject* operator*() const { return &parent_->Child(index_); }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    bool operator==(End end) const { return index_ >= end.count || index_ >= parent_->ChildCount(); }

   private:
    const GameObject* parent_;
    std::size_t index_;
  };

  explicit ChildList(const GameObject& parent) : parent_(parent), count_(parent.ChildCount()) {}
  Iterator begin() const { return {parent_, 0}; }
  End end() const { return {count_}; }
  std::size_t size() const { return count_; }

 private:
  const GameObject& parent_;
  std::size_t count_;  // the children there were when the list was taken
};

inline GameObject::ChildList GameObject::Children() const { return ChildList(*this); }

// Deep copy of `original` (children, components and their state) as the last child of
// `parent` (or a root of the current scene when null). Awake runs on the copies' components;
// Start runs later, before their first frame. The clone is active when the original is.
GameObject& Instantiate(const GameObject& original, GameObject* parent);
// Deferred to the end of the frame; out of lookups at once; children go with it.
void Destroy(GameObject& object);
// Keeps a root object alive across scene loads.
void DontDestroyOnLoad(GameObject& object);

// A non-owning reference that knows when its object is gone: Get() is null once the object
// is destroyed (at once) or freed (end of frame, scene load). The one way to keep an
// object between frames or events without owning it.
class ObjectHandle {
 public:
  ObjectHandle() = default;
  ObjectHandle(GameObject* object) : object_(object), lifetime_(object ? object->Lifetime() : std::weak_ptr<const void>{}) {}
  GameObject* Get() const { return object_ && !lifetime_.expired() && !object_->IsDestroyed() ? object_ : nullptr; }
  // The object it was made with, alive or not: for comparisons only, never to touch.
  const GameObject* Address() const { return object_; }

 private:
  GameObject* object_ = nullptr;  // non-owning
  std::weak_ptr<const void> lifetime_;
};

}  // namespace engine
