#pragma once
// A drop-down list. Tapping it opens the option list (a real list drawn over the UI, that
// scrolls when it is longer than the space below or above); tapping an option selects it,
// closes the list and calls onValueChanged with the new index when it changed. Tapping
// outside closes it. The caption label is the child "Label" (a Text) when present.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Binding.h"

namespace engine {

// How the open list is drawn. The defaults are plain greys; a game gives its lists its own
// palette.
struct DropdownLook {
  Color panel = Color::White();
  Color shadow{0, 0, 0, 0.22f};
  Color text{0.1f, 0.1f, 0.1f, 1};
  Color selected{0, 0, 0, 0.1f};  // behind the chosen option
  Color scrollbar{0.42f, 0.42f, 0.42f, 0.55f};
};

class Dropdown : public Component {
  ENGINE_COMPONENT(Dropdown)
 public:
  Event<int> onValueChanged;
  std::vector<std::string> options;
  bool interactable = true;
  int fontSize = 48;
  float itemHeight = 120;    // canvas units
  int maxVisibleItems = 6;
  DropdownLook look;

  int Value() const { return value_; }
  // Sets the index (clamped to the options); notifies only when it changes and notify is true.
  void SetValue(int value, bool notify = true);
  bool IsOpen() const { return open_; }
  void Open();
  void Close();
  void RefreshCaption();
  // While open: the screen rectangle (pixels, top-left) of option `index` in the list,
  // after scrolling the list so that the option is fully visible. False when closed or
  // out of range. (The automation `select` taps there, as a player would.)
  bool OptionScreenRect(int index, Rect& out);
  void Update() override;
  void RemapReferences(const ObjectMap& map) override { onValueChanged.Remap(map); }

  // The open list's scroll offset in canvas units (0: the first option at the top).
  float ListScroll() const { return listScroll_; }
  void SetListScroll(float offset);  // clamped to the list's length
  // Scrolls the open list so that option `index` is wholly in view.
  void RevealOption(int index);
  // Taps on the open list (engine input): selects the option under the canvas point and
  // closes the list; a point outside the list only closes it.
  void TapList(Vec2 canvasPoint);

 private:
  int value_ = 0;
  bool open_ = false;
  float listScroll_ = 0;
};

}  // namespace engine
