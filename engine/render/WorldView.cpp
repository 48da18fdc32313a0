/*
 * Works out where world objects appear on the screen. Cameras turns each usable camera into a view
 * holding its pixel rectangle and world extent, sorted so that higher depths come later, and the
 * view converts points both ways. ScreenRect puts these together: it takes an object's local area
 * through its world matrix and then through the topmost view that sees it.
 */
#include "engine/render/WorldView.h"

#include <algorithm>

#include "engine/core/Sort.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

// World y runs up and screen y down, hence the swapped subtraction in v. With the centre at 0 and
// halfWidth 8, world x = 4 gives u = 0.75, pixel 600 of an 800 wide view.
Vec2 CameraView::WorldToScreen(Vec2 world) const {
  float u = (world.x - center.x + halfWidth) / (2 * halfWidth);
  float v = (center.y + halfHeight - world.y) / (2 * halfHeight);
  return {pixels.x + u * pixels.w, pixels.y + v * pixels.h};
}

Vec2 CameraView::ScreenToWorld(Vec2 screen) const {
  float u = (screen.x - pixels.x) / pixels.w;
  float v = (screen.y - pixels.y) / pixels.h;
  return {center.x - halfWidth + u * 2 * halfWidth, center.y + halfHeight - v * 2 * halfHeight};
}

namespace WorldView {

Affine WorldMatrix(const GameObject& object) {
  const Transform& t = object.GetTransform();
  // Applied right to left: scale, then rotation, then translation, and after that the parent's
  // matrix, up to the root.
  Affine local = Affine::Translate(t.localPosition) * Affine::Rotate(t.localRotation) * Affine::Scale(t.localScale);
  return object.Parent() ? WorldMatrix(*object.Parent()) * local : local;
}

std::vector<CameraView> Cameras(const Scene& scene, int screenWidth, int screenHeight) {
  std::vector<CameraView> views;
  Cameras(scene, screenWidth, screenHeight, views);
  return views;
}

void Cameras(const Scene& scene, int screenWidth, int screenHeight, std::vector<CameraView>& views) {
  views.clear();
  scene.ForEachObject([&](GameObject& object) {
    auto* camera = object.GetComponent<Camera>();
    if (!camera || !camera->IsActiveAndEnabled()) return;
    const Rect& vp = camera->viewport;
    float x0 = std::clamp(vp.x, 0.0f, 1.0f), x1 = std::clamp(vp.x + vp.w, 0.0f, 1.0f);
    float y0 = std::clamp(vp.y, 0.0f, 1.0f), y1 = std::clamp(vp.y + vp.h, 0.0f, 1.0f);
    // A viewport wholly off the screen is dropped, which also keeps the division by the pixel
    // height below from being by zero.
    if (x1 <= x0 || y1 <= y0) return;
    CameraView view;
    view.camera = camera;
    view.pixels = {x0 * screenWidth, (1 - y1) * screenHeight, (x1 - x0) * screenWidth, (y1 - y0) * screenHeight};
    view.center = WorldMatrix(object).Apply({0, 0});
    // The floor keeps WorldToScreen from dividing by zero.
    view.halfHeight = std::max(camera->orthographicSize, 1e-4f);
    view.halfWidth = view.halfHeight * view.pixels.w / view.pixels.h;
    views.push_back(view);
  });
  // Stable, so cameras of equal depth stay in scene order.
  StableSortInPlace(views.begin(), views.end(), [](auto& a, auto& b) { return a.camera->depth < b.camera->depth; });
}

std::optional<Rect> LocalArea(const GameObject& object) {
  Vec2 size{0, 0};
  if (auto* touch = object.GetComponent<TouchArea>()) size = touch->size;
  // A touch size without two positive sides gives way to the sprite's: 200 pixels at 100 a unit
  // make 2 units.
  if (size.x <= 0 || size.y <= 0) {
    auto* sprite = object.GetComponent<SpriteRenderer>();
    if (!sprite || sprite->sprite.Empty() || sprite->pixelsPerUnit <= 0) return std::nullopt;
    size = {sprite->sprite.Width() / sprite->pixelsPerUnit, sprite->sprite.Height() / sprite->pixelsPerUnit};
  }
  return Rect{-size.x / 2, -size.y / 2, size.x, size.y};
}

std::optional<Rect> ScreenRect(const Scene& scene, const GameObject& object, int screenWidth, int screenHeight) {
  std::optional<Rect> area = LocalArea(object);
  if (!area) return std::nullopt;
  auto* sprite = object.GetComponent<SpriteRenderer>();
  unsigned layer = sprite ? sprite->layer : ~0u;
  std::vector<CameraView> views = Cameras(scene, screenWidth, screenHeight);
  // Backwards, so the camera drawn last wins.
  for (auto it = views.rbegin(); it != views.rend(); ++it) {
    if (!it->Sees(layer)) continue;
    Affine m = WorldMatrix(object);
    const Rect& a = *area;
    Vec2 corners[4] = {m.Apply({a.x, a.y}), m.Apply({a.x + a.w, a.y}), m.Apply({a.x + a.w, a.y + a.h}),
                       m.Apply({a.x, a.y + a.h})};
    for (Vec2& c : corners) c = it->WorldToScreen(c);
    // The upright box round the corners, larger than a turned object itself and not cut to the
    // viewport.
    return ExtentOf(corners).AsRect();
  }
  return std::nullopt;
}

}  // namespace WorldView

}  // namespace engine
