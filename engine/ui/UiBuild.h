#pragma once
// Helpers for building UI objects in code: every scene builder, the demo scenes, the render
// tests and the benchmarks place rectangles and add labels and images through these, so a
// layout rule lives in one place. Canvas units (1920 high), y up.

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

class Scene;

namespace UiBuild {

// A root "Canvas" object with its Canvas.
GameObject& AddCanvas(Scene& scene);

// Anchors and pivot at `anchor`, so `position` is the offset of that point of the object.
void Place(GameObject& o, Vec2 anchor, Vec2 position, Vec2 size);
// Centre horizontally offset by x; top edge `top` units below the parent's top edge.
void PlaceFromTop(GameObject& o, float x, float top, Vec2 size);
// Fills the parent, inset on every side.
void Stretch(GameObject& o, float inset = 0);

// A new child of `parent`, placed with Place (at the parent's centre unless anchored).
GameObject& AddUi(GameObject& parent, std::string name, Vec2 size, Vec2 position = {0, 0}, Vec2 anchor = {0.5f, 0.5f});
// A new child of `parent` placed with PlaceFromTop.
GameObject& AddFromTop(GameObject& parent, std::string name, float x, float top, Vec2 size);
// A new child of `parent` that fills it, inset on every side.
GameObject& AddStretched(GameObject& parent, std::string name, float inset = 0);

Text& AddLabel(GameObject& o, const std::string& text, int size, Color color,
               TextAnchor alignment = TextAnchor::MiddleCenter);
// The sprite at the resource path; draws nothing while it is missing (or, with an empty
// path, until the game gives it one).
Image& AddImage(GameObject& o, std::string_view sprite, bool raycastTarget = false);
// A flat rounded rectangle; by default taps go through it.
Image& AddPanel(GameObject& o, Color color, float cornerRadius, bool raycastTarget = false);
// An icon button: the sprite fills the object.
Button& AddIconButton(GameObject& o, std::string_view sprite);
// Makes `view` a vertical scroll view whose content is a grid of `columns` cells, centred.
GridLayout& AddScrollGrid(GameObject& view, Vec2 cellSize, Vec2 spacing, int columns, float viewportInset = 0);

}  // namespace UiBuild
}  // namespace engine
