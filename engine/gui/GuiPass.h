#pragma once
// Internal (used by the Application, end of frame step 5): runs the GUI pass. Between
// Begin and End, Gui:: calls draw into the renderer and answer clicks from the pointer
// state given.

#include "engine/core/Math.h"

// The renderer stays opaque here, so the pointer dispatcher in ui/ does not pull in SDL.
struct SDL_Renderer;

namespace engine {

class Scene;

namespace GuiPass {
// pointerDown: the pointer is down now; pointerReleased: it went up during this frame at
// `pointer`; pressedAt: where the current/last press began.
void Begin(SDL_Renderer* renderer, int width, int height, Vec2 pointer, bool pointerDown, bool pointerReleased, Vec2 pressedAt);
void End();
// Calls OnGUI of every active, enabled component of the scene in hierarchy order, each
// inside the engine's exception boundary.
void Run(Scene& scene);
// True when a Box or Button drawn in the last pass covers the point (so the pointer
// dispatcher can let the GUI take it).
bool CoversPoint(Vec2 screenPoint);
}  // namespace GuiPass

}  // namespace engine
