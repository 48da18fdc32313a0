#pragma once
// Drives the engine's core frame steps without an Application, at 60 frames a second.

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace coretest {

inline void RunFrames(int count = 1) {
  for (int i = 0; i < count; ++i) {
    double now = engine::Time::Now() + 1.0 / 60.0;
    engine::FrameLoop::BeginFrame(now, 1.0f / 60.0f, false);
    engine::FrameLoop::RunStartAndUpdate(engine::SceneManager::Current());
    engine::FrameLoop::RunDueCalls(engine::SceneManager::Current());
    engine::FrameLoop::EndFrame();
  }
}

}  // namespace coretest
