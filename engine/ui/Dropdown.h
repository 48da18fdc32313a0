#pragma once
// A drop-down list. Tapping it opens the option list (a real list drawn over the UI, that
// scrolls when it is longer than the space below or above); tapping an option selects it,
// closes the list and calls onValueChanged with the new index when it changed. Tapping
// outside closes it. The caption label is the child "Label" (a Text) when present.

#include <string>
#include <vector>

#include "engine/ui/Binding.h"

namespace engine {

class Dropdown : public Component {
  ENGINE_COMPONENT(Dropdown)
 public:
  Event<int> onValueChanged;
  std::vector<std::string> options;
  bool interactable = true;
  int fontSize = 48;
  float itemHeight = 120;    // canvas units
  int maxVisibleItems = 6;

  int Value() const { return value_; }
  // Sets the index (clamped to the options); notifies only when it changes and notify is true.
  void SetValue(int value, bool notify = true);
  bool IsOpen() const { return open_; }
  void Open();
  void Close();
  void RefreshCaption();
  void Update() override;
  void RemapReferences(const ObjectMap& map) override { onValueChanged.Remap(map); }

 private:
  int value_ = 0;
  bool open_ = false;
};

}  // namespace engine
