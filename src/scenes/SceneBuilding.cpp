#include "src/scenes/SceneBuilding.h"

#include "engine/resources/Resources.h"

namespace SceneBuilding {

void Place(engine::GameObject& o, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
  auto& r = o.Rect();
  r.anchorMin = r.anchorMax = anchor;
  r.pivot = anchor;
  r.anchoredPosition = position;
  r.sizeDelta = size;
}

void PlaceFromTop(engine::GameObject& o, float x, float top, engine::Vec2 size) {
  auto& r = o.Rect();
  r.anchorMin = r.anchorMax = {0.5f, 1};
  r.pivot = {0.5f, 1};
  r.anchoredPosition = {x, -top};
  r.sizeDelta = size;
}

void Stretch(engine::GameObject& o, float inset) {
  auto& r = o.Rect();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.pivot = {0.5f, 0.5f};
  r.anchoredPosition = {0, 0};
  r.sizeDelta = {-2 * inset, -2 * inset};
}

engine::Text& AddLabel(engine::GameObject& o, const std::string& text, int size, engine::Color color,
                       engine::TextAnchor alignment) {
  auto& label = o.AddComponent<engine::Text>();
  label.text = text;
  label.fontSize = size;
  label.color = color;
  label.alignment = alignment;
  return label;
}

engine::Image& AddImage(engine::GameObject& o, const std::string& sprite, bool raycastTarget) {
  auto& image = o.AddComponent<engine::Image>();
  image.sprite = engine::Resources::LoadSprite(sprite);
  image.drawWhenNoSprite = false;
  image.raycastTarget = raycastTarget;
  return image;
}

engine::Image& AddPanel(engine::GameObject& o, engine::Color color, float cornerRadius) {
  auto& image = o.AddComponent<engine::Image>();
  image.color = color;
  image.cornerRadius = cornerRadius;
  image.raycastTarget = false;
  return image;
}

engine::Button& AddIconButton(engine::GameObject& o, const std::string& sprite) {
  AddImage(o, sprite, true);
  return o.AddComponent<engine::Button>();
}

engine::AudioSource& AddSound(engine::GameObject& root, const std::string& name, const std::string& clip) {
  engine::GameObject& o = root.AddChild(name);
  auto& source = o.AddComponent<engine::AudioSource>();
  source.clip = engine::Resources::LoadAudio(clip);
  return source;
}

}  // namespace SceneBuilding
