#include "engine/core/FrameLoop.h"

#include <algorithm>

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
};

FrameState& State() {
  static FrameState state;
  return state;
}

std::vector<Component*> ActiveComponents(Scene& scene) {
  std::vector<Component*> out;
  scene.ForEachObject([&](GameObject& object) {
    if (!object.ActiveInHierarchy()) return;
    for (auto& c : object.Components())
      if (c->Enabled()) out.push_back(c.get());
  });
  return out;
}

bool StillRunnable(const Component& c) { return c.IsActiveAndEnabled(); }

// An Invoke or sequence step found due this frame, identified by its schedule order so
// that it can be found again after earlier steps changed the component's lists.
struct DueItem {
  std::uint64_t order;
  Component* component;
};

void RunDueInvokes(const std::vector<Component*>& components, const FrameState& s) {
  std::vector<DueItem> due;
  for (Component* c : components)
    for (auto& call : c->Calls())
      if (s.frame >= call.dueFrame && s.now >= call.dueTime - 1e-9) due.push_back({call.order, c});
  std::sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.order < b.order; });
  for (auto& item : due) {
    Component& c = *item.component;
    if (!StillRunnable(c)) continue;
    auto& calls = c.Calls();
    auto it = std::find_if(calls.begin(), calls.end(), [&](auto& call) { return call.order == item.order; });
    if (it == calls.end()) continue;
    std::function<void()> fn = std::move(it->fn);
    calls.erase(it);
    Guarded(std::string(c.TypeName()) + " invoke", fn);
  }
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
    bool ok = Guarded(std::string(c.TypeName()) + " sequence", [&] { running.Resume(); });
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
}  // namespace Input

namespace FrameLoop {

void RunPendingLoad();  // SceneManager.cpp

void BeginFrame(double now, float delta, bool backKeyDown) {
  FrameState& s = State();
  s.now = now;
  s.delta = delta;
  s.backKeyDown = backKeyDown;
  ++s.frame;
}

void RunStartAndUpdate(Scene& scene) {
  // Components created by a Start hook (clones made at scene start) start in the same frame.
  for (int pass = 0; pass < 8; ++pass) {
    bool startedAny = false;
    for (Component* c : ActiveComponents(scene)) {
      if (c->Started() || !StillRunnable(*c)) continue;
      c->MarkStarted();
      startedAny = true;
      Guarded(std::string(c->TypeName()) + ".Start", [&] { c->Start(); });
    }
    if (!startedAny) break;
  }
  for (Component* c : ActiveComponents(scene)) {
    if (!c->Started() || !StillRunnable(*c)) continue;
    Guarded(std::string(c->TypeName()) + ".Update", [&] { c->Update(); });
  }
}

void RunDueCalls(Scene& scene) {
  const FrameState& s = State();
  RunDueInvokes(ActiveComponents(scene), s);
  RunDueSequences(ActiveComponents(scene), s);
}

void EndFrame() {
  SceneManager::Current().ReapDestroyed();
  RunPendingLoad();
}

}  // namespace FrameLoop

}  // namespace engine
