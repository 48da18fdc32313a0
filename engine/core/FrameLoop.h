#pragma once
// Internal: the core steps of a frame, called by the Application in this order:
//   BeginFrame            time advances, the keys and text of this frame are set
//   RunStarts             Start for components not started yet: no input reaches an
//                         object of a newly loaded scene before its scene has started
//   (pointer dispatch)    UI and touch areas (ui/PointerDispatch.h)
//   RunStartAndUpdate     Start for components not started yet, then Update
//   RunDueCalls           Invoke calls due, then timed sequences due, in start order
//   (rendering, GUI pass)
//   EndFrame              deferred destroys, then a requested scene load
//   (present)
//   RunAfterFrameShown    work that waited for the frame to be shown
// Every hook, call and sequence step runs inside the exception boundary (Guard.h).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Input.h"

namespace engine {

class Scene;

namespace FrameLoop {
void BeginFrame(double now, float delta, bool backKeyDown);
void BeginFrame(double now, float delta, FrameKeys keys);
void RunStarts(Scene& scene);
void RunStartAndUpdate(Scene& scene);
void RunDueCalls(Scene& scene);
void EndFrame();
// Loads a registered scene immediately (application start, tests). Throws
// std::invalid_argument for an unregistered name.
void LoadSceneNow(std::string_view name);
// Destroys the current scene and every surviving object (application end, tests).
void Shutdown();

// Work that can wait until the frame under way is on screen (what a start writes to disk):
// it runs once, in the order queued, after that frame's present and before the next frame
// is built, or at the application's end if no frame follows. `what` names it in the log
// when it throws.
void AfterFrameShown(std::string what, std::function<void()> work);
// The application runs the waiting work: after presenting a frame, before building the
// next (under automation the reply to a frame goes out first), and at its end.
void RunAfterFrameShown();
}  // namespace FrameLoop

}  // namespace engine
