#pragma once
// The device's local date and time. Started from a fixed moment (--now), it advances with
// game time, so a test's calendar moves exactly as its frames do; otherwise it is the
// real local clock.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/platform/Device.h"

namespace engine {

// "YYYY-MM-DD HH:MM:SS" with a real calendar date; empty when malformed.
std::optional<LocalDateTime> ParseLocalDateTime(std::string_view text);
// Seconds since 1970-01-01 00:00:00 of the same calendar (no time zone involved).
std::int64_t ToEpochSeconds(const LocalDateTime& t);
LocalDateTime FromEpochSeconds(std::int64_t seconds);

class LocalClock {
 public:
  LocalClock() = default;
  // `start` is the local time at game time `gameTimeAtStart`.
  LocalClock(std::optional<LocalDateTime> start, double gameTimeAtStart) : start_(start), gameTimeAtStart_(gameTimeAtStart) {}
  // `gameTimeNow`: Time::Now() of the caller.
  LocalDateTime Now(double gameTimeNow) const;
  bool Fixed() const { return start_.has_value(); }

 private:
  std::optional<LocalDateTime> start_;
  double gameTimeAtStart_ = 0;
};

}  // namespace engine
