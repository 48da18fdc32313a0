/*
 * Turns scene objects into the JSON replies of the automation protocol, and finds the objects its
 * commands address. ObjectToJson builds one reply with the help of ObjectLabel, ObjectScreenRect
 * and BindingNames, and calls itself on the children when the whole tree is wanted. The three
 * finders go by name, path or binding, and differ in whether inactive objects count. No state is
 * kept between calls, so each reply is worked out anew from the scene.
 */
#include "engine/app/ObjectJson.h"

#include <cmath>

#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiGeometry.h"

namespace engine {
namespace {

using nlohmann::json;

// Replies carry readable numbers: colours to 1e-4, pixels to 1e-2.
double Round(double v, double step) { return std::round(v / step) * step; }

// The order is red, green, blue, alpha. A channel of 0.33333 becomes 3333.3 steps of 1e-4, rounds
// to 3333 and goes out as about 0.3333.
json ColorJson(Color c) {
  return json::array({Round(c.r, 1e-4), Round(c.g, 1e-4), Round(c.b, 1e-4), Round(c.a, 1e-4)});
}

}  // namespace

const Text* ObjectLabel(const GameObject& object) {
  if (auto* own = object.GetComponent<Text>()) return own;
  // Only direct children are tried, so a Text two levels down is not taken as the label. A
  // destroyed child can still be in the list and is passed over.
  for (GameObject* child : object.Children())
    if (!child->IsDestroyed())
      if (auto* label = child->GetComponent<Text>()) return label;
  return nullptr;
}

// `out` is written only when the result is true, so a caller must test the result before using the
// rectangle.
bool ObjectScreenRect(const Scene& scene, const GameObject& object, int screenWidth, int screenHeight, Rect& out) {
  // The canvas test comes first: an object under a canvas gets its UI rectangle even when it also
  // carries a SpriteRenderer.
  if (UiGeometry::CanvasOf(object)) {
    out = Ui::ScreenRect(object);
    return true;
  }
  if (object.GetComponent<SpriteRenderer>() || object.GetComponent<TouchArea>()) {
    // The world view may have no rectangle to give; the object then falls through to false, like
    // one with nothing to show.
    if (auto r = WorldView::ScreenRect(scene, object, screenWidth, screenHeight)) {
      out = *r;
      return true;
    }
  }
  return false;
}

std::vector<std::string> BindingNames(const GameObject& object) {
  std::vector<std::string> names;
  // Taking the list by value gives both iterators the same vector, even when Names() returns a
  // temporary.
  auto append = [&](std::vector<std::string> more) { names.insert(names.end(), more.begin(), more.end()); };
  if (auto* b = object.GetComponent<Button>()) append(b->onClick.Names());
  if (auto* t = object.GetComponent<Toggle>()) append(t->onValueChanged.Names());
  if (auto* d = object.GetComponent<Dropdown>()) append(d->onValueChanged.Names());
  return names;
}

// Keys that do not apply are left out rather than set to null, so a reader of the reply must test
// for "text", "color", "rect" and the like before using them.
json ObjectToJson(const Scene& scene, const GameObject& object, int screenWidth, int screenHeight, bool childTree) {
  json j;
  j["name"] = object.Name();
  j["path"] = object.Path();
  j["active"] = object.ActiveSelf();
  j["activeInHierarchy"] = object.ActiveInHierarchy();

  const Text* text = ObjectLabel(object);
  auto* image = object.GetComponent<Image>();
  auto* sprite = object.GetComponent<SpriteRenderer>();
  if (text) j["text"] = text->text;
  // One colour is reported: text before image before sprite. A button with an Image and a labelled
  // child therefore gives the label's colour here, but the image's path under "sprite" below.
  if (text)
    j["color"] = ColorJson(text->color);
  else if (image)
    j["color"] = ColorJson(image->color);
  else if (sprite)
    j["color"] = ColorJson(sprite->color);
  if (image)
    j["sprite"] = image->sprite.Path();
  else if (sprite)
    j["sprite"] = sprite->sprite.Path();
  if (image) j["imageEnabled"] = image->Enabled();
  // The label may belong to a child, in which case this is the child's flag and not the object's
  // own.
  if (text) j["textEnabled"] = text->Enabled();

  Rect r;
  if (ObjectScreenRect(scene, object, screenWidth, screenHeight, r))
    j["rect"] = json::array({Round(r.x, 1e-2), Round(r.y, 1e-2), Round(r.w, 1e-2), Round(r.h, 1e-2)});

  auto* button = object.GetComponent<Button>();
  auto* toggle = object.GetComponent<Toggle>();
  auto* dropdown = object.GetComponent<Dropdown>();
  if (button)
    j["interactable"] = button->interactable;
  else if (toggle)
    j["interactable"] = toggle->interactable;
  else if (dropdown)
    j["interactable"] = dropdown->interactable;
  if (toggle) j["toggle"] = toggle->IsOn();
  if (dropdown) j["dropdown"] = {{"value", dropdown->Value()}, {"options", dropdown->options}};
  if (auto* scroll = object.GetComponent<ScrollRect>())
    j["scroll"] = json::array({Round(scroll->HorizontalNormalizedPosition(), 1e-4), Round(scroll->VerticalNormalizedPosition(), 1e-4)});

  json components = json::array();
  for (auto& c : object.Components()) components.push_back(std::string(c->TypeName()));
  j["components"] = std::move(components);
  // The key is "onClick" for all three controls, so for a toggle or drop-down it holds the
  // value-change bindings. A control without bindings gives an empty array.
  if (button || toggle || dropdown) j["onClick"] = BindingNames(object);

  // Started as an array so that an object without children reports [] and not null.
  json children = json::array();
  for (GameObject* child : object.Children()) {
    if (child->IsDestroyed()) continue;
    if (childTree)
      children.push_back(ObjectToJson(scene, *child, screenWidth, screenHeight, true));
    else
      children.push_back(child->Name());
  }
  j["children"] = std::move(children);
  return j;
}

GameObject* FindObjectByName(const Scene& scene, std::string_view name) {
  GameObject* found = nullptr;
  scene.ForEachObject([&](GameObject& o) {
    // The walk goes on after a match, so the `found` test is what keeps a later object of the same
    // name from replacing the first.
    if (!found && !o.IsDestroyed() && o.Name() == name) found = &o;
  });
  return found;
}

GameObject* FindObjectByPath(const Scene& scene, std::string_view path) { return scene.FindIncludingInactive(path); }

GameObject* FindObjectByBinding(const Scene& scene, std::string_view binding) {
  GameObject* found = nullptr;
  std::string name(binding);
  scene.ForEachObject([&](GameObject& o) {
    // Inactive objects are passed over here, unlike in the search by name, so a hidden control
    // cannot stand in for a visible one with the same binding.
    if (found || o.IsDestroyed() || !o.ActiveInHierarchy()) return;
    auto* b = o.GetComponent<Button>();
    auto* t = o.GetComponent<Toggle>();
    auto* d = o.GetComponent<Dropdown>();
    if ((b && b->onClick.Has(name)) || (t && t->onValueChanged.Has(name)) || (d && d->onValueChanged.Has(name))) found = &o;
  });
  return found;
}

}  // namespace engine
