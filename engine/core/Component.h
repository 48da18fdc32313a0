#pragma once
// Components: the behaviour and data attached to a GameObject.
//
// Hooks (all optional) and when they run:
// - Awake: once, when the component is added (also for clones, right after cloning).
// - Start: once, before the component's first Update, only while the object is active in
//   the hierarchy and the component enabled. A clone renamed right after Instantiate sees
//   its new name in Start.
// - Update: every frame while active and enabled.
// - OnGUI: every GUI pass while active and enabled (draw with engine/gui/Gui.h).
// - OnDestroy: at teardown (Destroy, scene load, application end).
// An exception escaping a hook is logged as one line and ends only that call.
//
// Every concrete component class puts ENGINE_COMPONENT(ClassName) in its body: it names the
// type (for automation and logs) and clones it by copy construction. Copying a component
// copies its state, never its owner, start flag, sequences or pending calls.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Sequence.h"

namespace engine {

class GameObject;
class FieldWriter;

// Maps template objects to their clones during Instantiate.
using ObjectMap = std::unordered_map<const GameObject*, GameObject*>;

class Component {
 public:
  virtual ~Component();

  virtual std::string_view TypeName() const = 0;
  virtual std::unique_ptr<Component> Clone() const = 0;

  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnGUI() {}
  virtual void OnDestroy() {}
  // Publishes fields for the automation `inspect` command (see Inspect.h).
  virtual void InspectFields(FieldWriter&) const {}
  // After Instantiate copied a subtree: references to objects inside the copied subtree
  // are moved to their clones. Components holding GameObject pointers override this.
  virtual void RemapReferences(const ObjectMap&) {}

  GameObject& Owner() const { return *owner_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // Enabled and the object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Starts a timed sequence owned by this component (see Sequence.h). Runs it up to its
  // first wait before returning.
  void StartSequence(Sequence sequence);
  // Ends every sequence and pending Invoke of this component.
  void StopAllSequences();
  // Calls fn once after `seconds` of game time (at least one frame later). Cancelled with
  // the component, or when its object becomes inactive in the hierarchy.
  void Invoke(std::function<void()> fn, double seconds);
  std::size_t RunningSequenceCount() const;

  // Engine internals: the scheduler's view of this component's sequences and calls.
  struct ScheduledSequence {
    std::uint64_t order = 0;
    Sequence sequence;
    bool running = false;  // its step is executing; the scheduler holds the coroutine
  };
  struct ScheduledCall {
    std::uint64_t order = 0;
    double dueTime = 0;
    std::uint64_t dueFrame = 0;
    std::function<void()> fn;
  };
  std::vector<ScheduledSequence>& Sequences() { return sequences_; }
  std::vector<ScheduledCall>& Calls() { return calls_; }
  bool Started() const { return started_; }
  void MarkStarted() { started_ = true; }
  void AttachTo(GameObject* owner) { owner_ = owner; }

 protected:
  Component() = default;
  Component(const Component& other) : enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;

 private:
  GameObject* owner_ = nullptr;  // non-owning: the object owns its components
  bool enabled_ = true;
  bool started_ = false;
  std::vector<ScheduledSequence> sequences_;
  std::vector<ScheduledCall> calls_;
};

}  // namespace engine

#define ENGINE_COMPONENT(Type)                                                              \
 public:                                                                                    \
  static constexpr std::string_view kTypeName = #Type;                                      \
  std::string_view TypeName() const override { return kTypeName; }                          \
  std::unique_ptr<::engine::Component> Clone() const override { return std::make_unique<Type>(*this); } \
                                                                                            \
 private:
