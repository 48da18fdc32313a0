#pragma once
// Internal: the state of the GUI pass shared by GuiPass and the Gui:: calls.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"

namespace engine {

struct GuiPassState {
  bool active = false;  // between GuiPass::Begin and End
  RenderDevice* device = nullptr;
  std::unique_ptr<RenderDevice> ownDevice;
  int width = 0;
  int height = 0;
  Vec2 pointer;
  bool pointerDown = false;
  bool pointerReleased = false;
  Vec2 pressedAt;
  Color tint = Color::White();
  std::vector<Rect> covered;      // boxes and buttons drawn in this pass
  std::vector<Rect> lastCovered;  // ... in the last finished pass

  // A press claims the topmost button under it, as the last finished pass drew them; only
  // that button shows pressed and can report the release.
  // A button is known across passes by its label and how many buttons with the same label
  // came before it in the pass (its rectangle may move).
  struct ButtonId {
    std::size_t label = 0;  // hash of the label
    int occurrence = 0;
    bool operator==(const ButtonId&) const = default;
  };
  struct DrawnButton {
    ButtonId id;
    Rect rect;
  };
  std::vector<DrawnButton> buttons;      // in drawing order, this pass
  std::vector<DrawnButton> lastButtons;  // ... the last finished pass
  std::vector<Component*> hooks;         // the pass's components, kept so a pass allocates nothing
  bool pressTracked = false;             // the current press has been given its claim
  std::optional<ButtonId> claimed;       // the button it claimed, if any
};

GuiPassState& CurrentGuiPass();

}  // namespace engine
