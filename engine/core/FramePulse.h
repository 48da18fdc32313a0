#pragma once
// A beat for every frame begun, for background work that paces itself by frames rather
// than by the clock (under automation the game's time is not the clock's). Any thread may
// wait for the next beat.

#include <chrono>
#include <functional>

namespace engine::FramePulse {

// The frame loop beats once a frame.
void Beat();
// Waits until the next beat, `stop()` turns true, or `timeout` passes (no frames come
// while the application is away).
void WaitForNextBeat(const std::function<bool()>& stop, std::chrono::milliseconds timeout);
// Wakes every waiter to look at its `stop` again.
void Wake();

}  // namespace engine::FramePulse
