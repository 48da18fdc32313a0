#pragma once
// Input as game code sees it. Touches reach UI controls and touch areas through the
// engine's dispatch; game code asks about the back key, the few keys a scene may give a
// meaning of its own, and the text typed in this frame.

#include <string>

namespace engine {

// Keys with a meaning in some scene. Escape is also the back key.
enum class Key { Left, Right, Backspace, Enter, Escape };

namespace Input {
// The back key (Escape, Android back, and Backspace unless text entry is claimed) went
// down in this frame; true for exactly one frame per press.
bool BackKeyDown();
// The key went down in this frame (held keys repeat) and no one has taken it yet.
bool KeyDown(Key key);
// KeyDown, and the key is taken: later readers in this frame do not see it, so one press
// acts once even where two handlers listen (a dialog over the scene that opened it).
bool TakeKey(Key key);
// The text typed in this frame, UTF-8, an input method's committed text included.
const std::string& TypedText();
// Called every frame by a scene that takes typed text: from the next frame on, Backspace
// is a key of its own instead of the back key. The claim lapses one frame after the last
// call, so a scene that stops taking text gives Backspace back without a reset.
void ClaimTextEntry();
bool TextEntryClaimed();
}  // namespace Input

// The keyboard input of one frame, as the application hands it to the frame loop.
struct FrameKeys {
  bool back = false;
  unsigned keys = 0;  // bit (1 << Key)
  std::string text;

  void Press(Key key) { keys |= 1u << static_cast<unsigned>(key); }
};

}  // namespace engine
