/*
 * Keeps a toggle's state, its checkmark child and its listeners in step.
 */
#include "engine/ui/Toggle.h"

namespace engine {

namespace {
void ShowCheckmark(const Toggle& toggle) {
  if (toggle.checkmarkPath.empty()) return;
  if (GameObject* mark = toggle.Owner().FindChild(toggle.checkmarkPath)) mark->SetActive(toggle.IsOn());
}
}  // namespace

void Toggle::SetIsOn(bool on, bool notify) {
  if (on == isOn_) return;
  isOn_ = on;
  ShowCheckmark(*this);
  // Comes last, so listeners find the new state and checkmark.
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::Update() { ShowCheckmark(*this); }

}  // namespace engine
