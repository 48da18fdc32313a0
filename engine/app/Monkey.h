#pragma once
// The built-in monkey: a seeded stream of random player and machine events, in virtual
// time, against a headless game: taps on active controls and at random points, drags in
// scroll views, the back key, drop-down choices, the window hidden and shown, network and
// advertising changes, rewarded videos watched or closed early, and waits. The same seed
// gives the same run.
//
// After each event the frame must have completed within a few seconds of wall time; a quit
// (the back key on the home screen) starts the game again on the same data folder. At the
// end the game's own check runs and no exception may have reached the engine's boundary.
// A failure names the seed, the event and the last events, so the run can be repeated.

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "engine/app/Application.h"

namespace engine {

struct MonkeyRun {
  std::uint64_t events = 0;
  std::uint64_t seed = 1;
  // The game's check of what it stored, run while the last application is alive; empty
  // when all holds.
  std::function<std::string()> finalCheck;
  // Wall time one frame (or one command) may take before the game counts as hung.
  double hangSeconds = 5;
};

// Runs the monkey on applications made from `options` (virtual time is forced). Returns 0
// when the game survived and passed its checks, else 1; a summary or the failure report
// goes to `out`.
int RunMonkey(AppOptions options, const MonkeyRun& run, std::ostream& out);

}  // namespace engine
