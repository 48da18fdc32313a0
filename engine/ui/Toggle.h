#pragma once
// An on/off control. A click flips isOn and calls onValueChanged with the new value.
// The child named by checkmarkPath (default "Checkmark", if present) is shown while on.

#include <string>

#include "engine/ui/Binding.h"

namespace engine {

class Toggle : public Component {
  ENGINE_COMPONENT(Toggle)
 public:
  Event<bool> onValueChanged;
  bool interactable = true;
  std::string checkmarkPath = "Checkmark";

  bool IsOn() const { return isOn_; }
  // Sets the value; calls onValueChanged only when it changes and notify is true.
  void SetIsOn(bool on, bool notify = true);
  void RemapReferences(const ObjectMap& map) override { onValueChanged.Remap(map); }
  void Update() override;

 private:
  bool isOn_ = false;
};

}  // namespace engine
