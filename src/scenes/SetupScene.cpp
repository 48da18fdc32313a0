// Scene data of the settings scene "SetupScene": the title ribbon, one card with the sound
// switch and the five drop-down lists (each with its caption on the left), and OK below.
// Every control is bound to its operation of SetupSceneProgram.
//
// Layout on the 1920-high canvas, from the top: title (50-210), card (260-1560) with six
// rows of 200, OK (1640-1790).

#include "src/scenes/SetupScene.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"
#include "src/common/ResourceNames.h"
#include "src/menus/SetupSceneProgram.h"
#include "src/scenes/SceneBuilding.h"
#include "src/ui/LocalizedText.h"

namespace {

using engine::Color;
using engine::GameObject;
using namespace SceneBuilding;

constexpr Color kCard = Color::Hex(0xFFF8EC);
constexpr Color kField = Color::Hex(0xF1E4CF);
constexpr Color kSwitchOff = Color::Hex(0xB9B0A3);
constexpr Color kPrimary = Color::Hex(0xE8503A);
constexpr Color kSuccess = Color::Hex(0x3BA55C);
constexpr Color kTextDark = Color::Hex(0x2B2B2B);

constexpr float kRowHeight = 200;
constexpr float kFirstRowTop = 50;
constexpr float kCaptionX = -300, kCaptionWidth = 280;
constexpr float kControlX = 140, kControlWidth = 600, kControlHeight = 124;

float RowTop(int row) { return kFirstRowTop + row * kRowHeight; }

void AddCaption(GameObject& card, const char* name, int row) {
  GameObject& caption = card.AddChild(name);
  PlaceFromTop(caption, kCaptionX, RowTop(row) + 10, {kCaptionWidth, kControlHeight + 30});
  auto& label = AddLabel(caption, "", 50, kTextDark);
  label.bold = true;
  label.bestFit = true;
  label.minFontSize = 36;
}

GameObject& AddShadowedCard(GameObject& canvas, float top, engine::Vec2 size) {
  GameObject& shadow = canvas.AddChild("CardShadow");
  PlaceFromTop(shadow, 0, top + 12, size);
  AddPanel(shadow, Color{0, 0, 0, 0.22f}, 40);
  GameObject& card = canvas.AddChild("Card");
  PlaceFromTop(card, 0, top, size);
  AddPanel(card, kCard, 36);
  return card;
}

// The switch's round knob, at its left or right end.
void AddKnob(GameObject& parent, bool right) {
  GameObject& knob = parent.AddChild("Knob");
  Place(knob, {right ? 1.0f : 0.0f, 0.5f}, {right ? -9.0f : 9.0f, 0}, {92, 92});
  AddPanel(knob, Color::White(), 46);
}

void AddSoundToggle(GameObject& card, int row) {
  GameObject& toggleObj = card.AddChild("SoundToggle");
  PlaceFromTop(toggleObj, kControlX - kControlWidth / 2 + 110, RowTop(row) + 22, {220, 110});
  auto& background = toggleObj.AddComponent<engine::Image>();
  background.color = kSwitchOff;
  background.cornerRadius = 55;
  toggleObj.AddComponent<engine::Toggle>();
  AddKnob(toggleObj, false);
  GameObject& check = toggleObj.AddChild("Checkmark");
  Stretch(check);
  AddPanel(check, kSuccess, 55);
  AddKnob(check, true);
}

engine::Dropdown& AddDropdown(GameObject& card, const char* name, int row) {
  GameObject& o = card.AddChild(name);
  PlaceFromTop(o, kControlX, RowTop(row) + 15, {kControlWidth, kControlHeight});
  auto& background = o.AddComponent<engine::Image>();
  background.color = kField;
  background.cornerRadius = 28;
  auto& dropdown = o.AddComponent<engine::Dropdown>();
  dropdown.fontSize = 50;
  dropdown.itemHeight = 124;
  GameObject& label = o.AddChild("Label");
  Place(label, {0, 0.5f}, {36, 0}, {kControlWidth - 150, kControlHeight});
  AddLabel(label, "", 50, kTextDark, engine::TextAnchor::MiddleLeft).bestFit = true;
  GameObject& arrow = o.AddChild("Arrow");
  Place(arrow, {1, 0.5f}, {-30, 0}, {70, 70});
  AddLabel(arrow, "▼", 44, kPrimary);
  return dropdown;
}

template <class F>
void BindList(engine::Dropdown& dropdown, GameObject& program, const char* operation, F call) {
  engine::BindTo<SetupSceneProgram>(dropdown.onValueChanged, program, operation, call);
}

void BuildCard(GameObject& canvas, GameObject& program) {
  GameObject& card = AddShadowedCard(canvas, 260, {960, 1300});
  AddCaption(card, "SoundToggleLabel", 0);
  AddSoundToggle(card, 0);
  AddCaption(card, "BackgroundMusicTitle", 1);
  BindList(AddDropdown(card, "BackgroundMusicDropdown", 1), program, "MusicDropdownValueChanged",
           [](SetupSceneProgram& p, int i) { p.MusicDropdownValueChanged(i); });
  AddCaption(card, "BackgroundTitle", 2);
  BindList(AddDropdown(card, "BackgroundDropdown", 2), program, "BackgroundDropdownValueChanged",
           [](SetupSceneProgram& p, int i) { p.BackgroundDropdownValueChanged(i); });
  AddCaption(card, "TopEffectTitle", 3);
  BindList(AddDropdown(card, "TopEffectDropdown", 3), program, "TopEffectDropdownValueChanged",
           [](SetupSceneProgram& p, int i) { p.TopEffectDropdownValueChanged(i); });
  AddCaption(card, "LanguageTitle", 4);
  engine::Dropdown& language = AddDropdown(card, "LanguageDropdown", 4);
  // Each language by its own name, so a player can find theirs whatever is shown now.
  language.options = {"English", "简体中文", "繁體中文"};
  BindList(language, program, "LanguageDropdownValueChanged",
           [](SetupSceneProgram& p, int i) { p.LanguageDropdownValueChanged(i); });
  AddCaption(card, "PicEffectTitle", 5);
  BindList(AddDropdown(card, "PicEffectDropdown", 5), program, "PicEffectDropdownValueChanged",
           [](SetupSceneProgram& p, int i) { p.PicEffectDropdownValueChanged(i); });
}

void BuildTitle(GameObject& canvas) {
  GameObject& ribbon = canvas.AddChild("TitleRibbon");
  PlaceFromTop(ribbon, 0, 50, {700, 160});
  auto& image = AddImage(ribbon, std::string(ResourceNames::kPanelRibbon));
  if (image.sprite.Empty()) {
    image.drawWhenNoSprite = true;
    image.color = kPrimary;
    image.cornerRadius = 36;
  }
  GameObject& title = ribbon.AddChild("Title");
  Place(title, {0.5f, 0.5f}, {0, 8}, {620, 120});
  auto& label = AddLabel(title, "", 72, Color::White());
  label.bold = true;
  label.bestFit = true;
}

void BuildOkButton(GameObject& canvas, GameObject& program) {
  GameObject& ok = canvas.AddChild("OkButton");
  PlaceFromTop(ok, 0, 1640, {440, 150});
  AddPanel(ok, kPrimary, 36).raycastTarget = true;
  GameObject& text = ok.AddChild("Text");
  Stretch(text);
  AddLabel(text, "", 56, Color::White()).bold = true;
  text.AddComponent<LocalizedText>().SetVariants("OK", "确 定", "確 定");
  auto& button = ok.AddComponent<engine::Button>();
  engine::BindTo<SetupSceneProgram>(button.onClick, program, "OkButtonProcess",
                                    [](SetupSceneProgram& p) { p.OkButtonProcess(true); });
}

}  // namespace

void BuildSetupScene(engine::Scene& scene) {
  GameObject& mainCamera = scene.CreateRoot("Main Camera");
  mainCamera.AddComponent<engine::Camera>();
  mainCamera.AddComponent<engine::GradientBackdrop>();

  GameObject& sounds = scene.CreateRoot("Sounds");
  AddSound(sounds, "ButtonClickSound", std::string(ResourceNames::kButtonClickSound));

  GameObject& program = scene.CreateRoot("MainProgramObj");
  GameObject& canvas = scene.CreateRoot("Canvas");
  canvas.AddComponent<engine::Canvas>();
  BuildTitle(canvas);
  BuildCard(canvas, program);
  BuildOkButton(canvas, program);

  // Added last, so every object it looks up exists when it starts.
  program.AddComponent<SetupSceneProgram>();
}
