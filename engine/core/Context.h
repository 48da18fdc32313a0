#pragma once
// The engine's run state in one place. Each engine folder keeps the state it carries from
// frame to frame (frame clock, caches of sprites and clips, the GUI pass, the screen size,
// the random generators, the recent log lines...) in a type of its own, and reaches it
// with Context::Current().Get<T>(): one instance per context, made on first use.
//
// The Application owns the context of its run and installs it for its lifetime, so a run
// never sees what an earlier run in the same process left behind (tests run many
// applications in one process, shuffled). Without an application (unit tests of one
// folder) a fallback context of the process serves.
//
// Kept for the process on purpose: what it registers once (scene builders, inspect
// holders), the one-time library set-up, the log (it writes before and after any run),
// the registry of live render devices and the shared font (sprites and devices may outlive
// a run), and id sources whose ids must stay unique for the whole process.

#include <memory>
#include <mutex>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class Context {
 public:
  Context() = default;
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // The installed context, else the fallback.
  static Context& Current();
  // Makes `context` current (null: the fallback) and returns the one it replaces, for the
  // installer to put back when it is done.
  static Context* Install(Context* context);

  // Safe from any thread; the state itself guards what it shares across threads.
  template <class T>
  T& Get() {
    const std::type_index type(typeid(T));
    std::lock_guard lock(mutex_);
    for (auto& slot : slots_)
      if (slot.type == type) return *static_cast<T*>(slot.state.get());
    slots_.push_back({type, std::unique_ptr<void, void (*)(void*)>(new T(), [](void* p) { delete static_cast<T*>(p); })});
    return *static_cast<T*>(slots_.back().state.get());
  }

 private:
  struct Slot {
    std::type_index type;
    std::unique_ptr<void, void (*)(void*)> state;
  };
  std::mutex mutex_;
  std::vector<Slot> slots_;  // destroyed newest first
};

}  // namespace engine
