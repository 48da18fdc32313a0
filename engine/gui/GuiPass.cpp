/*
 * Runs the GUI pass in the order Begin, Run, End. Begin stores the pointer state and settles which
 * button owns a press, Run calls the OnGUI hooks, and End keeps the drawn rectangles for the next
 * pass and for CoversPoint.
 */
#include "engine/gui/GuiPass.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Guard.h"
#include "engine/core/Scene.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiState.h"

namespace engine {

GuiPassState& CurrentGuiPass() {
  return Context::Current().Get<GuiPassState>();
}

namespace GuiPass {

void Begin(SDL_Renderer* renderer, int width, int height, Vec2 pointer, bool pointerDown, bool pointerReleased,
           Vec2 pressedAt) {
  GuiPassState& s = CurrentGuiPass();
  s.device = renderer ? RenderDevice::For(renderer) : nullptr;
  if (renderer && !s.device) {
    // No frame renderer on this renderer: a device for this pass only.
    s.ownDevice = std::make_unique<RenderDevice>(renderer);
    s.device = s.ownDevice.get();
  }
  if (s.device) s.device->SetTargetSize(width, height);
  s.width = width;
  s.height = height;
  s.pointer = pointer;
  s.pointerDown = pointerDown;
  s.pointerReleased = pointerReleased;
  s.pressedAt = pressedAt;
  s.tint = Color::White();
  s.covered.clear();
  s.buttons.clear();
  // With no press or release in progress, any earlier claim is over.
  if (!pointerDown && !pointerReleased) {
    s.pressTracked = false;
    s.claimed.reset();
  } else if (!s.pressTracked) {
    // A new press: the topmost button under it in what the player saw claims it.
    s.pressTracked = true;
    s.claimed.reset();
    // Walks backwards because the button drawn last is on top. If none is hit the claim stays
    // empty, and pressTracked keeps a button from gaining it when the pointer slides over later.
    for (auto it = s.lastButtons.rbegin(); it != s.lastButtons.rend(); ++it)
      if (it->rect.Contains(pressedAt)) {
        s.claimed = it->id;
        break;
      }
  }
  s.active = true;
  Screen::SetSize(width, height);
}

void End() {
  GuiPassState& s = CurrentGuiPass();
  if (s.device) SDL_RenderSetClipRect(s.device->Renderer(), nullptr);
  // Swapped, not copied: both lists keep their storage for the next pass.
  std::swap(s.lastCovered, s.covered);
  // After the swap this holds the rectangles of the pass before, which are no longer needed.
  s.covered.clear();
  std::swap(s.lastButtons, s.buttons);
  s.buttons.clear();
  if (s.pointerReleased && !s.pointerDown) {
    s.pressTracked = false;
    s.claimed.reset();
  }
  s.active = false;
  s.device = nullptr;
  s.ownDevice.reset();
}

void Run(Scene& scene) {
  std::vector<Component*>& components = CurrentGuiPass().hooks;
  components.clear();
  scene.ForEachObject([&](GameObject& object) {
    // Skips only this object's components; the walk still goes on to its children.
    if (!object.ActiveInHierarchy()) return;
    for (auto& c : object.Components())
      if (c->Enabled()) components.push_back(c.get());
  });
  // Hooks run from a list gathered beforehand, so they do not run during the tree walk. Each
  // component is checked again because an earlier hook may have disabled it.
  for (Component* c : components) {
    if (!c->IsActiveAndEnabled()) continue;
    Guarded([c] { return std::string(c->TypeName()) + ".OnGUI"; }, [c] { c->OnGUI(); });
  }
}

bool CoversPoint(Vec2 screenPoint) {
  // Reads the last finished pass, so it can be asked before the current frame's GUI is drawn.
  const auto& rects = CurrentGuiPass().lastCovered;
  return std::any_of(rects.begin(), rects.end(), [&](const Rect& r) { return r.Contains(screenPoint); });
}

}  // namespace GuiPass

}  // namespace engine
