#include "engine/core/Sequence.h"

#include "engine/core/Time.h"

namespace engine {

namespace {
// Frame times are sums of 1/60 steps; allow for their rounding.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

bool Sequence::Due(double now, std::uint64_t frame) const {
  if (Done()) return false;
  const promise_type& p = handle_.promise();
  return frame >= p.resumeFrame && now - p.waitStart >= p.waitSeconds - kTimeEpsilon;
}

void Sequence::Resume() {
  if (Done()) return;
  handle_.resume();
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
