#pragma once
// Small helpers shared by the scene builders: placing UI rectangles, labels, images,
// buttons and sound objects. Canvas units (1920 high), y up.

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace SceneBuilding {

// Pivot at `anchor` too, so `position` is the offset of that point of the object.
void Place(engine::GameObject& o, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
// Centre horizontally offset by x; top edge `top` units below the parent's top edge.
void PlaceFromTop(engine::GameObject& o, float x, float top, engine::Vec2 size);
// Fills the parent, inset on every side.
void Stretch(engine::GameObject& o, float inset = 0);

engine::Text& AddLabel(engine::GameObject& o, const std::string& text, int size, engine::Color color,
                       engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
engine::Image& AddImage(engine::GameObject& o, const std::string& sprite, bool raycastTarget = false);
engine::Image& AddPanel(engine::GameObject& o, engine::Color color, float cornerRadius);
// An icon button: the sprite fills the object.
engine::Button& AddIconButton(engine::GameObject& o, const std::string& sprite);
// A root object playing `clip` as a sound effect.
engine::AudioSource& AddSound(engine::GameObject& root, const std::string& name, const std::string& clip);

}  // namespace SceneBuilding
