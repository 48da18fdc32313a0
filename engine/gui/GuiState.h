#pragma once
// Internal: the state of the GUI pass shared by GuiPass and the Gui:: calls.

#include <memory>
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
};

GuiPassState& CurrentGuiPass();

}  // namespace engine
