#include "engine/core/FramePulse.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace engine::FramePulse {

namespace {

// For the process: the waiters are background threads, which no run owns.
struct Pulse {
  std::mutex mutex;
  std::condition_variable beat;
  std::uint64_t beats = 0;
};

Pulse& State() {
  static Pulse pulse;
  return pulse;
}

}  // namespace

void Beat() {
  Pulse& p = State();
  {
    std::lock_guard lock(p.mutex);
    ++p.beats;
  }
  p.beat.notify_all();
}

void WaitForNextBeat(const std::function<bool()>& stop, std::chrono::milliseconds timeout) {
  Pulse& p = State();
  std::unique_lock lock(p.mutex);
  const std::uint64_t seen = p.beats;
  p.beat.wait_for(lock, timeout, [&] { return p.beats != seen || stop(); });
}

void Wake() {
  Pulse& p = State();
  // Taken and let go so that a waiter between its test and its sleep sees the change.
  { std::lock_guard lock(p.mutex); }
  p.beat.notify_all();
}

}  // namespace engine::FramePulse
