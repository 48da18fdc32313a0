#include "engine/core/FrameLoop.h"

#include <algorithm>

#include "engine/core/Context.h"
#include "engine/core/Guard.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

struct FrameState {
  double now = 0;
  float delta = 0;
  std::uint64_t frame = 0;
  bool backKeyDown = false;
  unsigned keysDown = 0;  // bits of engine::Key not yet taken
  std::string typedText;
  bool textEntryClaimed = false;  // by this frame's scene, read by the next frame's input
};

FrameState& State() { return Context::Current().Get<FrameState>(); }

// Enabled components of active objects, in hierarchy order. The walk only collects, so it
// may look at the tree directly; hooks run afterwards on the collected list.
void CollectActive(const GameObject& object, std::vector<Component*>& out) {
  if (object.IsDestroyed() || !object.ActiveSelf()) return;
  for (auto& c : object.Components())
    if (c->Enabled()) out.push_back(c.get());
  for (std::size_t i = 0; i < object.ChildCount(); ++i) CollectActive(object.Child(i), out);
}

std::vector<Component*> ActiveComponents(Scene& scene) {
  std::vector<Component*> out;
  out.reserve(256);
  for (GameObject* root : scene.Roots()) CollectActive(*root, out);
  return out;
}

template <class F>
void GuardedHook(const Component& c, const char* hook, F&& fn) {
  Guarded([&c, hook] { return std::string(c.TypeName()) + hook; }, std::forward<F>(fn));
}

bool StillRunnable(const Component& c) { return c.IsActiveAndEnabled(); }

// An Invoke or sequence step found due this frame, identified by its schedule order so
// that it can be found again after earlier steps changed the component's lists.
struct DueItem {
  std::uint64_t order;
  Component* component;
};

// Returns whether any call ran.
bool RunDueInvokes(const std::vector<Component*>& components, const FrameState& s) {
  std::vector<DueItem> due;
  for (Component* c : components)
    for (auto& call : c->Calls())
      if (s.frame >= call.dueFrame && Time::Reached(s.now, call.dueTime)) due.push_back({call.order, c});
  std::sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.order < b.order; });
  bool ranAny = false;
  for (auto& item : due) {
    Component& c = *item.component;
    if (!StillRunnable(c)) continue;
    auto& calls = c.Calls();
    auto it = std::find_if(calls.begin(), calls.end(), [&](auto& call) { return call.order == item.order; });
    if (it == calls.end()) continue;
    std::function<void()> fn = std::move(it->fn);
    calls.erase(it);
    ranAny = true;
    GuardedHook(c, " invoke", fn);
  }
  return ranAny;
}

void RunDueSequences(const std::vector<Component*>& components, const FrameState& s) {
  std::vector<DueItem> due;
  for (Component* c : components)
    for (auto& seq : c->Sequences())
      if (seq.sequence.Due(s.now, s.frame)) due.push_back({seq.order, c});
  std::sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.order < b.order; });
  for (auto& item : due) {
    Component& c = *item.component;
    if (!StillRunnable(c)) continue;
    auto find = [&]() {
      auto& seqs = c.Sequences();
      return std::find_if(seqs.begin(), seqs.end(), [&](auto& e) { return e.order == item.order; });
    };
    auto it = find();
    if (it == c.Sequences().end()) continue;
    // The coroutine is held here while it runs: its step may start or stop sequences of
    // this very component, which reallocates or clears the list.
    Sequence running = std::move(it->sequence);
    it->running = true;
    bool ok = true;
    GuardedHook(c, " sequence", [&] {
      ok = false;
      running.Resume();
      ok = true;
    });
    it = find();
    if (it == c.Sequences().end()) continue;  // stopped during its own step: `running` dies here
    if (!ok || running.Done()) {
      c.Sequences().erase(it);
    } else {
      it->sequence = std::move(running);
      it->running = false;
    }
  }
}

}  // namespace

namespace Time {
double Now() { return State().now; }
float Delta() { return State().delta; }
std::uint64_t FrameCount() { return State().frame; }
}  // namespace Time

namespace Input {
bool BackKeyDown() { return State().backKeyDown; }
bool KeyDown(Key key) { return (State().keysDown & (1u << static_cast<unsigned>(key))) != 0; }
bool TakeKey(Key key) {
  if (!KeyDown(key)) return false;
  State().keysDown &= ~(1u << static_cast<unsigned>(key));
  return true;
}
const std::string& TypedText() { return State().typedText; }
void ClaimTextEntry() { State().textEntryClaimed = true; }
bool TextEntryClaimed() { return State().textEntryClaimed; }
}  // namespace Input

namespace FrameLoop {

void RunPendingLoad();  // SceneManager.cpp

void BeginFrame(double now, float delta, bool backKeyDown) {
  FrameKeys keys;
  keys.back = backKeyDown;
  BeginFrame(now, delta, std::move(keys));
}

void BeginFrame(double now, float delta, FrameKeys keys) {
  FrameState& s = State();
  s.now = now;
  s.delta = delta;
  s.backKeyDown = keys.back;
  s.keysDown = keys.keys;
  s.typedText = std::move(keys.text);
  s.textEntryClaimed = false;
  ++s.frame;
}

namespace {

// Starts what has not started; returns the active components afterwards.
std::vector<Component*> StartPending(Scene& scene) {
  // Components created by a Start hook (clones made at scene start) start in the same frame.
  std::vector<Component*> components = ActiveComponents(scene);
  for (int pass = 0; pass < 8; ++pass) {
    bool startedAny = false;
    for (Component* c : components) {
      if (c->Started() || !StillRunnable(*c)) continue;
      c->MarkStarted();
      startedAny = true;
      GuardedHook(*c, ".Start", [&] { c->Start(); });
    }
    if (!startedAny) break;
    components = ActiveComponents(scene);
  }
  return components;
}

}  // namespace

void RunStarts(Scene& scene) { StartPending(scene); }

void RunStartAndUpdate(Scene& scene) {
  // Again after the input: a handler may have made objects that start in this frame.
  for (Component* c : StartPending(scene)) {
    if (!c->Started() || !StillRunnable(*c)) continue;
    GuardedHook(*c, ".Update", [&] { c->Update(); });
  }
}

void RunDueCalls(Scene& scene) {
  const FrameState& s = State();
  std::vector<Component*> scheduled;
  for (Component* c : ActiveComponents(scene))
    if (!c->Calls().empty() || !c->Sequences().empty()) scheduled.push_back(c);
  if (scheduled.empty()) return;
  if (RunDueInvokes(scheduled, s)) {
    // A call may have started sequences on components that had none: look again.
    scheduled.clear();
    for (Component* c : ActiveComponents(scene))
      if (!c->Sequences().empty()) scheduled.push_back(c);
  }
  RunDueSequences(scheduled, s);
}

void EndFrame() {
  SceneManager::Current().ReapDestroyed();
  RunPendingLoad();
}

}  // namespace FrameLoop

}  // namespace engine
