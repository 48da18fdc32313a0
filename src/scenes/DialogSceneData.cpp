/*
 * Builds a modal alert box as plain UI objects and hands back pointers to the parts a caller wires
 * up. The dim backdrop and the box become siblings under the canvas, in that order, so the
 * backdrop covers what the canvas already held and the box draws over the backdrop. Title and
 * message are left empty here, and no click handler is set; the header's template binds the three
 * buttons once this builder has returned.
 */
#include "src/scenes/DialogSceneData.h"

#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/common/ResourceNames.h"
#include "src/ui/LocalizedText.h"
#include "src/ui/UiMotion.h"
#include "src/scenes/Palette.h"
#include "src/scenes/SceneBuilding.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using SceneBuilding::AddLabel;
using SceneBuilding::Place;
using SceneBuilding::Stretch;

constexpr Color kPanelColor = Color::Hex(0xFFF8EC);
// The deeper shades: white captions read on them at 4.5:1.
constexpr Color kPrimary = Palette::kPrimaryDeep;
constexpr Color kSecondary = Palette::kSecondaryDeep;
using Palette::kTextDark;

// Places the button from the parent's bottom centre and returns the component, which the new child
// object owns. The label starts empty because its words come from the three variants given to
// LocalizedText.
engine::Button& AddButton(GameObject& parent, const char* name, const char* english, const char* simplified,
                          const char* traditional, Color color, Vec2 position) {
  GameObject& o = parent.AddChild(name);
  Place(o, {0.5f, 0}, position, {340, 140});
  auto& image = o.AddComponent<engine::Image>();
  image.color = color;
  image.cornerRadius = 36;
  GameObject& text = o.AddChild("Text");
  Stretch(text);
  AddLabel(text, "", 50, Color::White()).bold = true;
  text.AddComponent<LocalizedText>().SetVariants(english, simplified, traditional);
  return o.AddComponent<engine::Button>();
}

}  // namespace

AlertDialogObjects BuildAlertDialogObjects(GameObject& canvas) {
  AlertDialogObjects out;
  GameObject& panel = canvas.AddChild("Panel");
  Stretch(panel);
  auto& backdrop = panel.AddComponent<engine::Image>();
  backdrop.color = Color{0, 0, 0, 0.55f};
  out.panel = &panel;

  GameObject& dialog = canvas.AddChild("AlertDialog");
  Place(dialog, {0.5f, 0.5f}, {0, 0}, {920, 780});
  dialog.AddComponent<PopIn>();
  out.dialog = &dialog;

  // The dialog base sets the panel's height to its message; the shadow follows it.
  GameObject& shadow = dialog.AddChild("Shadow");
  // The negative inset makes the shadow 6 units larger than the box on each side, and its corner
  // radius of 42 is the background's 36 plus those 6.
  Stretch(shadow, -6);
  shadow.Rect().anchoredPosition = {0, -12};
  auto& shadowImage = shadow.AddComponent<engine::Image>();
  shadowImage.color = Color{0, 0, 0, 0.22f};
  shadowImage.cornerRadius = 42;
  shadowImage.raycastTarget = false;

  GameObject& background = dialog.AddChild("Background");
  Stretch(background);
  auto& panelImage = background.AddComponent<engine::Image>();
  panelImage.color = kPanelColor;
  panelImage.cornerRadius = 36;

  GameObject& ribbon = dialog.AddChild("Ribbon");
  Place(ribbon, {0.5f, 1}, {0, -10}, {900, 160});
  auto& ribbonImage = ribbon.AddComponent<engine::Image>();
  ribbonImage.sprite = engine::Resources::LoadSprite(ResourceNames::kPanelRibbon);
  // White leaves the sprite's own colours untinted; without a sprite the ribbon becomes a plain
  // rounded bar that still carries the white title.
  ribbonImage.color = ribbonImage.sprite ? Color::White() : kPrimary;
  ribbonImage.cornerRadius = 36;
  ribbonImage.raycastTarget = false;
  GameObject& title = ribbon.AddChild("Text");
  Place(title, {0.5f, 0.5f}, {0, 8}, {760, 120});
  auto& titleLabel = AddLabel(title, "", 64, Color::White());
  titleLabel.bold = true;
  titleLabel.bestFit = true;

  GameObject& message = dialog.AddChild("Text");
  // At the built height of 780 the message spans 210 to 610 above the bottom edge: it meets the
  // ribbon's lower edge at 610 and clears the buttons, which end at 196.
  Place(message, {0.5f, 0.5f}, {0, 20}, {800, 400});
  auto& messageLabel = AddLabel(message, "", 54, kTextDark);
  messageLabel.bestFit = true;
  messageLabel.minFontSize = 36;

  out.ok = &AddButton(dialog, "Button_OK", "OK", "确定", "確定", kPrimary, {0, 56});
  // Yes covers -370 to -30 and No 30 to 370, a 60 unit gap. OK, at -170 to 170, overlaps both, so
  // it cannot share the row with them.
  out.yes = &AddButton(dialog, "Button_Yes", "Yes", "是", "是", kPrimary, {-200, 56});
  out.no = &AddButton(dialog, "Button_No", "No", "否", "否", kSecondary, {200, 56});

  GameObject& loading = dialog.AddChild("LoadImage");
  Place(loading, {0.5f, 0}, {0, 56}, {150, 150});
  auto& spinner = loading.AddComponent<engine::Image>();
  spinner.sprite = engine::Resources::LoadSprite(ResourceNames::kLoading);
  // The spinner sits over OK's place and draws above it, so it must not catch taps. It is not in
  // the returned struct; other code has to look it up by name.
  spinner.raycastTarget = false;
  loading.AddComponent<Spinner>();
  return out;
}
