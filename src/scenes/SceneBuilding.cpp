/*
 * Builds two pieces that scene builders share: a title ribbon whose empty label the caller fills
 * through the returned reference, and a named child object holding a loaded sound clip.
 */
#include "src/scenes/SceneBuilding.h"

#include "engine/resources/Resources.h"
#include "src/common/ResourceNames.h"
#include "src/scenes/Palette.h"

namespace SceneBuilding {

engine::Text& AddTitleRibbon(engine::GameObject& parent, float x, float top, engine::Vec2 size) {
  engine::GameObject& ribbon = AddFromTop(parent, "TitleRibbon", x, top, size);
  auto& image = AddImage(ribbon, ResourceNames::kPanelRibbon);
  // The title is white, so it needs a dark band behind it even when the ribbon picture did not
  // load.
  if (image.sprite.Empty()) {
    image.drawWhenNoSprite = true;
    image.color = Palette::kPrimary;
    image.cornerRadius = 36;
  }
  // Clear of the ribbon's folded ends, a little above its middle like the band itself.
  engine::GameObject& title = AddUi(ribbon, "Title", {size.x - 80, size.y - 40}, {0, 8});
  auto& label = AddLabel(title, "", 72, engine::Color::White());
  label.bold = true;
  label.bestFit = true;
  return label;
}

// The returned source belongs to the new child object; callers may keep the reference for click
// handlers.
engine::AudioSource& AddSound(engine::GameObject& root, const std::string& name, std::string_view clip) {
  engine::GameObject& o = root.AddChild(name);
  auto& source = o.AddComponent<engine::AudioSource>();
  source.clip = engine::Resources::LoadAudio(clip);
  return source;
}

}  // namespace SceneBuilding
