#pragma once
// Input as game code sees it. Touches reach UI controls and touch areas through the
// engine's dispatch; game code only asks about the back key.

namespace engine {

namespace Input {
// The back key (Escape, Backspace, Android back) went down in this frame; true for
// exactly one frame per press.
bool BackKeyDown();
}  // namespace Input

}  // namespace engine
