#pragma once
// Internal: how cameras see the world. World units have y up; a camera shows
// 2 * orthographicSize units vertically, centred on its object's world position, in its
// viewport (normalised, y from the bottom of the screen).

#include <optional>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

struct CameraView {
  const Camera* camera = nullptr;
  Rect pixels;        // the viewport in screen pixels (top-left, y down)
  Vec2 center;        // world units
  float halfWidth = 0;
  float halfHeight = 0;

  Vec2 WorldToScreen(Vec2 world) const;
  Vec2 ScreenToWorld(Vec2 screen) const;
  bool Sees(unsigned layer) const { return (camera->cullingMask & layer) != 0; }
};

namespace WorldView {
// Active, enabled cameras of the scene in drawing order: depth ascending, hierarchy order
// within one depth.
std::vector<CameraView> Cameras(const Scene& scene, int screenWidth, int screenHeight);
// The same into `views` (cleared first), whose storage a caller drawing every frame keeps.
void Cameras(const Scene& scene, int screenWidth, int screenHeight, std::vector<CameraView>& views);
// The object's local-to-world map (positions, rotations and scales of it and its ancestors).
Affine WorldMatrix(const GameObject& object);
// The world rectangle a sprite or touch area covers, centred on its object, in its local
// frame (before WorldMatrix); empty when the object has neither a sprite size nor a size.
std::optional<Rect> LocalArea(const GameObject& object);
// Screen bounds of a world object as the topmost camera that sees it shows it.
std::optional<Rect> ScreenRect(const Scene& scene, const GameObject& object, int screenWidth, int screenHeight);
}  // namespace WorldView

}  // namespace engine
