#include "engine/app/Monkey.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/ApplicationImpl.h"
#include "engine/app/Driver.h"
#include "engine/app/ObjectJson.h"
#include "engine/core/Guard.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kRecentEvents = 20;

// What the monkey can touch in the scene as it is now.
struct Targets {
  std::vector<GameObject*> controls;   // buttons, toggles, drop-downs, touch areas
  std::vector<GameObject*> dropdowns;
  std::vector<GameObject*> scrollViews;
};

Targets CollectTargets(const Scene& scene) {
  Targets t;
  scene.ForEachObject([&](GameObject& o) {
    if (o.IsDestroyed() || !o.ActiveInHierarchy()) return;
    const bool dropdown = o.GetComponent<Dropdown>() != nullptr;
    if (o.GetComponent<Button>() || o.GetComponent<Toggle>() || o.GetComponent<TouchArea>() || dropdown)
      t.controls.push_back(&o);
    if (dropdown) t.dropdowns.push_back(&o);
    if (o.GetComponent<ScrollRect>()) t.scrollViews.push_back(&o);
  });
  return t;
}

// Kills the process with a report when one event takes longer than the limit: a hung
// frame never returns to the loop that would notice.
class Watchdog {
 public:
  Watchdog(double seconds, std::function<void()> onHang) : limit_(seconds), onHang_(std::move(onHang)) {
    thread_ = std::thread([this] { Watch(); });
  }
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  void Begin() {
    std::lock_guard<std::mutex> lock(mutex_);
    started_ = Clock::now();
    running_ = true;
  }
  void End() {
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = false;
  }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
      wake_.wait_for(lock, std::chrono::milliseconds(100));
      if (running_ && std::chrono::duration<double>(Clock::now() - started_).count() > limit_) {
        onHang_();
        std::_Exit(3);
      }
    }
  }

  double limit_;
  std::function<void()> onHang_;
  std::mutex mutex_;
  std::condition_variable wake_;
  Clock::time_point started_{};
  bool running_ = false;
  bool stop_ = false;
  std::thread thread_;
};

class Monkey {
 public:
  Monkey(AppOptions options, const MonkeyRun& run, std::ostream& out)
      : options_(std::move(options)), run_(run), out_(out), random_(static_cast<std::uint32_t>(run.seed)) {
    options_.automation = true;  // virtual time, and links recorded rather than opened
    options_.virtualTime = true;
    if (!options_.seed) options_.seed = run.seed;
  }

  int Run() {
    Watchdog watchdog(run_.hangSeconds, [this] { Report("a frame did not complete in time (a hang)"); });
    Start();
    watchdog_ = &watchdog;
    for (index_ = 0; index_ < run_.events; ++index_) {
      std::string problem = OneEvent();
      if (!problem.empty()) return Fail(problem);
      if (app_->QuitRequested() || app_->GetImpl().GetDevice().quitRequested) {
        ++restarts_;
        Remember("(the game quit: started again on the same data folder)");
        Start();
      }
    }
    std::string problem = run_.finalCheck ? run_.finalCheck() : std::string();
    if (problem.empty() && UncaughtExceptionCount() != uncaughtAtStart_)
      problem = std::to_string(UncaughtExceptionCount() - uncaughtAtStart_) +
                " exception(s) reached the engine's boundary (see the log)";
    if (!problem.empty()) return Fail(problem);
    out_ << "monkey: seed " << run_.seed << ": " << run_.events << " events, " << frames_ << " frames, " << restarts_
         << " restarts, survived; events by scene:";
    for (const auto& [scene, count] : eventsByScene_) out_ << " " << scene << " " << count;
    out_ << "\n";
    return 0;
  }

 private:
  void Start() {
    driver_.reset();
    app_.reset();  // one application at a time
    app_ = std::make_unique<Application>(options_);
    driver_ = std::make_unique<Driver>(*app_);
    if (index_ == 0) uncaughtAtStart_ = UncaughtExceptionCount();
  }

  // Runs one random event; returns a problem, or empty.
  std::string OneEvent() {
    const std::uint64_t before = app_->GetImpl().frame;
    json command = NextCommand();
    std::string problem;
    if (command.is_number()) {
      // A wait runs frame by frame, so that the watchdog times each frame, not the wait.
      const int frames = command.get<int>();
      Remember("(wait " + std::to_string(frames) + " frames)");
      for (int i = 0; i < frames && !app_->QuitRequested(); ++i) Frame();
    } else if (!command.is_null()) {
      Remember(command.dump());
      watchdog_->Begin();
      json reply = driver_->Execute(command);
      watchdog_->End();
      // A refused command (an object covered, a drop-down closed) is the monkey's bad luck;
      // an internal error is the engine's fault.
      const std::string error = reply.value("error", "");
      if (error.rfind("internal error", 0) == 0) problem = "the command failed inside the engine: " + error;
    }
    frames_ += app_->GetImpl().frame - before;
    return problem;
  }

  // The next event: a command for the driver, a number of frames to wait, or null for an
  // event already done.
  json NextCommand() {
    Application::Impl& impl = app_->GetImpl();
    const Targets targets = CollectTargets(SceneManager::Current());
    const int roll = random_.Range(0, 100);
    ++eventsByScene_[SceneManager::Current().Name()];
    if (roll < 40 && !targets.controls.empty()) return {{"cmd", "tap"}, {"path", Pick(targets.controls)->Path()}};
    if (roll < 54)
      return {{"cmd", "tap_at"}, {"x", random_.Range(0, impl.width)}, {"y", random_.Range(0, impl.height)}};
    if (roll < 63 && !targets.scrollViews.empty()) return Drag(*Pick(targets.scrollViews));
    // Rare enough that the monkey gets deep into the game before it leaves it.
    if (roll < 67) return {{"cmd", "back"}};
    if (roll < 72 && !targets.dropdowns.empty()) {
      GameObject* dropdown = Pick(targets.dropdowns);
      const int count = static_cast<int>(dropdown->GetComponent<Dropdown>()->options.size());
      return {{"cmd", "select"}, {"path", dropdown->Path()}, {"index", random_.Range(0, count > 0 ? count : 1)}};
    }
    if (roll < 75) {
      // Hidden for a while, then shown again: time must stand still in between.
      Remember("(window hidden for 30 frames, then shown)");
      app_->SetSuspended(true);
      for (int i = 0; i < 30; ++i) Frame();
      app_->SetSuspended(false);
      return nullptr;
    }
    if (roll < 78) return {{"cmd", "set"}, {"network", random_.Range(0, 2) == 1}};
    if (roll < 81) {
      static const char* const kModes[] = {"fill", "no-fill", "network-error", "broken"};
      return {{"cmd", "set"}, {"ads", kModes[random_.Range(0, 4)]}};
    }
    if (roll < 84) return {{"cmd", "set"}, {"adAction", random_.Range(0, 2) == 1 ? "watch" : "close-early"}};
    // Waits: mostly short, sometimes long enough for a clock to run out.
    return random_.Range(0, 10) == 0 ? random_.Range(120, 900) : random_.Range(1, 40);
  }

  // A press inside the scroll view, moved across it over a few frames, and released.
  json Drag(GameObject& view) {
    Application::Impl& impl = app_->GetImpl();
    Rect r;
    if (!ObjectScreenRect(SceneManager::Current(), view, impl.width, impl.height, r) || r.w < 2 || r.h < 2) return 1;
    auto point = [&] { return Vec2{r.x + random_.Range(0.0f, r.w), r.y + random_.Range(0.0f, r.h)}; };
    const Vec2 from = point(), to = point();
    const int steps = random_.Range(2, 12);
    Remember("(drag in " + view.Path() + " from " + std::to_string(static_cast<int>(from.x)) + "," +
             std::to_string(static_cast<int>(from.y)) + " to " + std::to_string(static_cast<int>(to.x)) + "," +
             std::to_string(static_cast<int>(to.y)) + " over " + std::to_string(steps) + " frames)");
    impl.QueuePointer({PointerEvent::Type::Down, from, 0});
    Frame();
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      impl.QueuePointer({PointerEvent::Type::Move, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}, 0});
      Frame();
    }
    impl.QueuePointer({PointerEvent::Type::Up, to, 0});
    return 1;
  }

  void Frame() {
    watchdog_->Begin();
    app_->Step();
    watchdog_->End();
  }

  GameObject* Pick(const std::vector<GameObject*>& from) {
    return from[static_cast<std::size_t>(random_.Range(0, static_cast<int>(from.size())))];
  }

  void Remember(std::string event) {
    std::lock_guard<std::mutex> lock(recentMutex_);
    recent_.push_back("#" + std::to_string(index_) + " " + std::move(event));
    while (recent_.size() > kRecentEvents) recent_.pop_front();
  }

  int Fail(const std::string& problem) {
    Report(problem);
    return 1;
  }

  // Safe from the watchdog's thread: reads only the recent events, under their lock.
  void Report(const std::string& problem) {
    std::lock_guard<std::mutex> lock(recentMutex_);
    out_ << "monkey: FAILED at event " << index_ << " of " << run_.events << ", seed " << run_.seed << ": " << problem
         << "\nrepeat with: --monkey " << run_.events << " --seed " << run_.seed << "\nlast events:\n";
    for (const auto& event : recent_) out_ << "  " << event << "\n";
    out_.flush();
  }

  AppOptions options_;
  MonkeyRun run_;
  std::ostream& out_;
  XorShift128 random_;
  std::unique_ptr<Application> app_;
  std::unique_ptr<Driver> driver_;
  Watchdog* watchdog_ = nullptr;
  std::atomic<std::uint64_t> index_{0};
  std::uint64_t frames_ = 0;
  std::uint64_t restarts_ = 0;
  std::uint64_t uncaughtAtStart_ = 0;
  std::map<std::string, std::uint64_t> eventsByScene_;
  std::mutex recentMutex_;
  std::deque<std::string> recent_;
};

}  // namespace

int RunMonkey(AppOptions options, const MonkeyRun& run, std::ostream& out) {
  Monkey monkey(std::move(options), run, out);
  return monkey.Run();
}

}  // namespace engine
