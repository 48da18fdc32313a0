#pragma once
// A clickable control. A click is a touch that begins and ends on the same button (the
// topmost enabled raycast target under the touch must be this button's object or a child
// of it). While pressed, the object is drawn at pressedScale. A button that is not
// interactable takes taps (it blocks what is under it) but does not click.

#include "engine/ui/Binding.h"

namespace engine {

class Button : public Component {
  ENGINE_COMPONENT(Button)
 public:
  Event<> onClick;
  bool interactable = true;
  float pressedScale = 0.92f;
  // Dims the button's Image while not interactable.
  Color disabledTint{0.75f, 0.75f, 0.75f, 0.6f};

  bool Pressed() const { return pressed_; }
  void SetPressed(bool pressed) { pressed_ = pressed; }
  // Runs the click as a completed tap would (engine input and tests).
  void Click() const {
    if (interactable) onClick.Invoke();
  }
  void RemapReferences(const ObjectMap& map) override { onClick.Remap(map); }

 private:
  bool pressed_ = false;
};

}  // namespace engine
