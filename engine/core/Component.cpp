/*
 * Answers whether a component may run and queues its timed work. Sequences and delayed calls are
 * only stored here; the frame loop finds the due ones and runs them sorted by their order number.
 * Both lists draw that number from one counter per Context, so it reflects the order of starting
 * across components.
 */
#include "engine/core/Component.h"

#include "engine/core/Context.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
struct ScheduleOrder {
  std::uint64_t last = 0;
};
std::uint64_t NextOrder() { return ++Context::Current().Get<ScheduleOrder>().last; }
}  // namespace

Component::~Component() = default;

bool Component::IsActiveAndEnabled() const {
  return enabled_ && owner_ && !owner_->IsDestroyed() && owner_->ActiveInHierarchy();
}

void Component::StartSequence(Sequence sequence) {
  // The body already ran up to its first wait when the coroutine was called.
  if (sequence.Error()) {
    LogException(std::string(TypeName()) + " sequence", sequence.Error());
    return;
  }
  if (sequence.Done()) return;
  if (!owner_ || owner_->IsDestroyed() || !owner_->ActiveInHierarchy()) {
    Log::Warning(std::string(TypeName()) + ": sequence not started, its object is inactive");
    return;
  }
  sequences_.push_back({NextOrder(), std::move(sequence)});
}

void Component::StopAllSequences() {
  // Moved out first: destroying a coroutine frame may run destructors that touch us.
  auto sequences = std::move(sequences_);
  sequences_.clear();
  calls_.clear();
  sequences.clear();
}

// Dropped silently when the object is inactive or destroyed. Example: at time 2.0 in frame 10, a
// delay of 0.5 is due from time 2.5 and not before frame 11; a delay of 0 still waits for frame
// 11.
void Component::Invoke(std::function<void()> fn, double seconds) {
  if (!owner_ || owner_->IsDestroyed() || !owner_->ActiveInHierarchy()) return;
  calls_.push_back({NextOrder(), Time::Now() + seconds, Time::FrameCount() + 1, std::move(fn)});
}

std::size_t Component::RunningSequenceCount() const {
  std::size_t n = 0;
  // While a step runs, the scheduler has moved the sequence out of its entry, so `running` is what
  // keeps it counted.
  for (auto& s : sequences_)
    if (!s.sequence.Done() || s.running) ++n;
  return n;
}

}  // namespace engine
