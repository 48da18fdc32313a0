#pragma once
// Game time. In a window it follows the real clock (frame rate capped); in automation and
// tests it is virtual: exactly 1/60 s per frame. While the window is minimised or hidden,
// game time stands still.

#include <cstdint>

namespace engine {

namespace Time {
// Seconds of game time since the application started.
double Now();
// Seconds of game time of the current frame.
float Delta();
// The number of the current frame: 1 in the first frame, 0 before any frame ran.
std::uint64_t FrameCount();

// Whether `elapsed` seconds cover a wait of `wanted` seconds. Times are sums of 1/60 s
// steps and delays often come as float (0.2f is a hair above 12/60), so the comparison
// allows far more than float rounding and far less than a frame.
constexpr double kTolerance = 1e-5;
constexpr bool Reached(double elapsed, double wanted) { return elapsed >= wanted - kTolerance; }
}  // namespace Time

}  // namespace engine
