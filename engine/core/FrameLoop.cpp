#include "engine/core/FrameLoop.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/FramePulse.h"
#include "engine/core/Guard.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// An Invoke or sequence step found due this frame, identified by its schedule order so
// that it can be found again after earlier steps changed the component's lists.
struct DueItem {
  std::uint64_t order;
  Component* component;
};

struct FrameState {
  double now = 0;
  float delta = 0;
  std::uint64_t frame = 0;
  bool backKeyDown = false;
  unsigned keysDown = 0;  // bits of engine::Key not yet taken
  std::string typedText;
  bool textEntryClaimed = false;  // by this frame's scene, read by the next frame's input
  // Lists kept from frame to frame, so that a steady frame allocates none.
  std::vector<std::vector<Component*>> componentLists;
  std::vector<std::vector<DueItem>> dueLists;
};

FrameState& State() { return Context::Current().Get<FrameState>(); }

// A list taken from a pool for one use and given back empty, its storage kept. Each use
// takes its own, so a hook that runs part of the loop again cannot disturb the caller's.
template <class T>
class PooledList {
 public:
  explicit PooledList(std::vector<std::vector<T>>& pool) : pool_(pool) {
    if (!pool_.empty()) {
      items = std::move(pool_.back());
      pool_.pop_back();
    }
  }
  ~PooledList() {
    items.clear();
    pool_.push_back(std::move(items));
  }
  PooledList(const PooledList&) = delete;
  PooledList& operator=(const PooledList&) = delete;

  std::vector<T> items;

 private:
  std::vector<std::vector<T>>& pool_;
};
using ComponentList = PooledList<Component*>;
using DueList = PooledList<DueItem>;

struct ShownFrameWork {
  std::vector<std::pair<std::string, std::function<void()>>> queue;
};

// Enabled components of active objects, in hierarchy order. The walk only collects, so it
// may look at the tree directly; hooks run afterwards on the collected list.
void CollectActive(const GameObject& object, std::vector<Component*>& out) {
  if (object.IsDestroyed() || !object.ActiveSelf()) return;
  for (auto& c : object.Components())
    if (c->Enabled()) out.push_back(c.get());
  for (std::size_t i = 0; i < object.ChildCount(); ++i) CollectActive(object.Child(i), out);
}

void ActiveComponents(const Scene& scene, std::vector<Component*>& out) {
  out.clear();
  for (std::size_t i = 0, n = scene.RootCount(); i < n; ++i) CollectActive(scene.Root(i), out);
}

template <class F>
void GuardedHook(const Component& c, const char* hook, F&& fn) {
  Guarded([&c, hook] { return std::string(c.TypeName()) + hook; }, std::forward<F>(fn));
}

bool StillRunnable(const Component& c) { return c.IsActiveAndEnabled(); }

// Returns whether any call ran.
bool RunDueInvokes(const std::vector<Component*>& components, FrameState& s) {
  DueList dueList(s.dueLists);
  std::vector<DueItem>& due = dueList.items;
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

void RunDueSequences(const std::vector<Component*>& components, FrameState& s) {
  DueList dueList(s.dueLists);
  std::vector<DueItem>& due = dueList.items;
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
  FramePulse::Beat();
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

// Starts what has not started; `components` ends as the active components afterwards.
void StartPending(Scene& scene, std::vector<Component*>& components) {
  // Components created by a Start hook (clones made at scene start) start in the same frame.
  ActiveComponents(scene, components);
  for (int pass = 0; pass < 8; ++pass) {
    bool startedAny = false;
    for (Component* c : components) {
      if (c->Started() || !StillRunnable(*c)) continue;
      c->MarkStarted();
      startedAny = true;
      GuardedHook(*c, ".Start", [&] { c->Start(); });
    }
    if (!startedAny) break;
    ActiveComponents(scene, components);
  }
}

}  // namespace

void RunStarts(Scene& scene) {
  ComponentList components(State().componentLists);
  StartPending(scene, components.items);
}

void RunStartAndUpdate(Scene& scene) {
  ComponentList components(State().componentLists);
  // Again after the input: a handler may have made objects that start in this frame.
  StartPending(scene, components.items);
  for (Component* c : components.items) {
    if (!c->Started() || !StillRunnable(*c)) continue;
    GuardedHook(*c, ".Update", [&] { c->Update(); });
  }
}

void RunDueCalls(Scene& scene) {
  FrameState& s = State();
  ComponentList active(s.componentLists), scheduledList(s.componentLists);
  std::vector<Component*>& scheduled = scheduledList.items;
  ActiveComponents(scene, active.items);
  for (Component* c : active.items)
    if (!c->Calls().empty() || !c->Sequences().empty()) scheduled.push_back(c);
  if (scheduled.empty()) return;
  if (RunDueInvokes(scheduled, s)) {
    // A call may have started sequences on components that had none: look again.
    scheduled.clear();
    ActiveComponents(scene, active.items);
    for (Component* c : active.items)
      if (!c->Sequences().empty()) scheduled.push_back(c);
  }
  RunDueSequences(scheduled, s);
}

void EndFrame() {
  SceneManager::Current().ReapDestroyed();
  RunPendingLoad();
}

void AfterFrameShown(std::string what, std::function<void()> work) {
  Context::Current().Get<ShownFrameWork>().queue.emplace_back(std::move(what), std::move(work));
}

void RunAfterFrameShown() {
  auto& queue = Context::Current().Get<ShownFrameWork>().queue;
  // Work queued by this work waits for the next shown frame.
  auto due = std::exchange(queue, {});
  for (auto& [what, work] : due) Guarded(what, work);
}

}  // namespace FrameLoop

}  // namespace engine
