/*
 * Creates UI objects under a given parent and sets their rectangles, or adds text, image, button
 * and grid components to an object the caller already has. The functions that make a child add it
 * first and then run the matching placement function on it, so calling that function again later
 * moves the child by the same rule. No state is kept between calls.
 */
#include "engine/ui/UiBuild.h"

#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"

namespace engine::UiBuild {

GameObject& AddCanvas(Scene& scene) {
  GameObject& canvas = scene.CreateRoot("Canvas");
  canvas.AddComponent<Canvas>();
  return canvas;
}

void Place(GameObject& o, Vec2 anchor, Vec2 position, Vec2 size) {
  auto& r = o.Rect();
  r.anchorMin = r.anchorMax = anchor;
  // Sharing the anchor makes position an offset between like points: with anchor {0, 1} and
  // position {10, -20}, the top-left corner lies 10 right of and 20 below the parent's.
  r.pivot = anchor;
  r.anchoredPosition = position;
  r.sizeDelta = size;
}

// Negated because y points up: top 100 becomes an anchored y of -100.
void PlaceFromTop(GameObject& o, float x, float top, Vec2 size) { Place(o, {0.5f, 1}, {x, -top}, size); }

void Stretch(GameObject& o, float inset) {
  auto& r = o.Rect();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.pivot = {0.5f, 0.5f};
  r.anchoredPosition = {0, 0};
  // Added to the span between the anchors, here the whole parent: inset 10 in a parent 200 wide
  // gives 200 - 20 = 180, and the centred pivot leaves 10 on each side.
  r.sizeDelta = {-2 * inset, -2 * inset};
}

GameObject& AddUi(GameObject& parent, std::string name, Vec2 size, Vec2 position, Vec2 anchor) {
  GameObject& o = parent.AddChild(std::move(name));
  Place(o, anchor, position, size);
  return o;
}

GameObject& AddFromTop(GameObject& parent, std::string name, float x, float top, Vec2 size) {
  GameObject& o = parent.AddChild(std::move(name));
  PlaceFromTop(o, x, top, size);
  return o;
}

GameObject& AddStretched(GameObject& parent, std::string name, float inset) {
  GameObject& o = parent.AddChild(std::move(name));
  Stretch(o, inset);
  return o;
}

Text& AddLabel(GameObject& o, const std::string& text, int size, Color color, TextAnchor alignment) {
  auto& label = o.AddComponent<Text>();
  label.text = text;
  label.fontSize = size;
  label.color = color;
  label.alignment = alignment;
  return label;
}

Image& AddImage(GameObject& o, std::string_view sprite, bool raycastTarget) {
  auto& image = o.AddComponent<Image>();
  if (!sprite.empty()) image.sprite = Resources::LoadSprite(sprite);
  image.drawWhenNoSprite = false;
  image.raycastTarget = raycastTarget;
  return image;
}

Image& AddPanel(GameObject& o, Color color, float cornerRadius, bool raycastTarget) {
  auto& image = o.AddComponent<Image>();
  image.color = color;
  image.cornerRadius = cornerRadius;
  image.raycastTarget = raycastTarget;
  return image;
}

Button& AddIconButton(GameObject& o, std::string_view sprite) {
  // Takes raycasts, unlike AddImage's default, so taps land on the button.
  AddImage(o, sprite, true);
  return o.AddComponent<Button>();
}

GridLayout& AddScrollGrid(GameObject& view, Vec2 cellSize, Vec2 spacing, int columns, float viewportInset) {
  view.AddComponent<ScrollRect>();
  // The grid sits on this content object, not on the view, so cells belong under the owner of the
  // returned grid.
  GameObject& content = AddScrollContent(view, viewportInset);
  auto& grid = content.AddComponent<GridLayout>();
  grid.cellSize = cellSize;
  grid.spacing = spacing;
  grid.constraintCount = columns;
  grid.childAlignment = GridLayout::Alignment::UpperCenter;
  return grid;
}

}  // namespace engine::UiBuild
