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
// Frames completed since start.
std::uint64_t FrameCount();
}  // namespace Time

}  // namespace engine
