/*
 * Stores in the coroutine's promise when a wait may end, for Due to test before Resume runs the
 * next step.
 */
#include "engine/core/Sequence.h"

#include "engine/core/Time.h"

namespace engine {

bool Sequence::Due(double now, std::uint64_t frame) const {
  if (Done()) return false;
  const promise_type& p = handle_.promise();
  // Both must hold: WaitSeconds(0) begun in frame 10 is due from frame 11.
  return frame >= p.resumeFrame && Time::Reached(now - p.waitStart, p.waitSeconds);
}

void Sequence::Resume() {
  if (Done()) return;
  handle_.resume();
  // Taking the error out clears it, so it is rethrown once.
  if (auto error = std::exchange(handle_.promise().error, nullptr)) std::rethrow_exception(error);
}

void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
  auto& p = h.promise();
  p.waitStart = Time::Now();
  p.waitSeconds = seconds;
  p.resumeFrame = Time::FrameCount() + 1;
}

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
  auto& p = h.promise();
  p.waitStart = Time::Now();
  p.waitSeconds = 0;
  p.resumeFrame = Time::FrameCount() + 1;
}

}  // namespace engine
