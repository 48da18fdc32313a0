#pragma once
// Timed sequences: C++20 coroutines owned by a component.
//
//   Sequence Clock() {
//     while (running_) { co_await WaitSeconds(1); --seconds_; }
//   }
//   StartSequence(Clock());
//
// Rules:
// - A sequence runs synchronously inside StartSequence up to its first co_await.
// - `co_await WaitSeconds(s)` resumes in the first later frame in which at least s seconds
//   of game time have passed since the wait began; never in the frame it began, so even
//   WaitSeconds(0) takes a frame. `co_await NextFrame()` resumes next frame.
// - Due sequences are resumed in the frame's step 4, in the order they were started.
// - A sequence ends for good when its component's object is destroyed or becomes inactive
//   in the hierarchy, or on Component::StopAllSequences. Its frame is then destroyed
//   (locals' destructors run); it is never resumed again.
// - An exception escaping a step is logged by the engine as one line and ends that
//   sequence only.
// A Sequence object that is never started is destroyed with the object, its body having
// run up to its first wait.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class Sequence {
 public:
  struct promise_type {
    // When to resume: not before frame `resumeFrame`, and not before `waitStart + waitSeconds`.
    double waitStart = 0;
    double waitSeconds = 0;
    std::uint64_t resumeFrame = 0;
    std::exception_ptr error;

    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Reset(); }

  bool Done() const { return !handle_ || handle_.done(); }
  // The exception that ended the sequence's last step, if any.
  std::exception_ptr Error() const { return handle_ ? handle_.promise().error : nullptr; }
  // True when the next wait is over at `now` in frame `frame`.
  bool Due(double now, std::uint64_t frame) const;
  // Resumes one step; rethrows an exception that escaped the step.
  void Resume();
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

 private:
  Handle handle_;
};

// Awaitable: resumes after `seconds` of game time (at least one frame later).
struct WaitSeconds {
  explicit WaitSeconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Awaitable: resumes next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

}  // namespace engine
