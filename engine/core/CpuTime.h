#pragma once
// The calling thread's processor time: what a piece of work costs a core, whatever else
// the machine runs meanwhile.

#include <ctime>

namespace engine {

inline double ThreadCpuMillis() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace engine
