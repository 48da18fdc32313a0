// Scene data of the settings scene "SetupScene": the title ribbon, one card with the sound
// switch and the five drop-down lists (each with its caption on the left), and OK below.
// Every control is bound to its operation of SetupSceneProgram.
//
// Layout of a 1080 x 1920 block centred on any screen, from the top: title (50-210), card
// (260-1560) with six rows of 200, OK (1640-1790).

#include "src/scenes/SetupScene.h"

#include "engine/render/Camera.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"
#include "src/common/ResourceNames.h"
#include "src/menus/SetupSceneProgram.h"
#include "src/scenes/Palette.h"
#include "src/scenes/SceneBuilding.h"
#include "src/ui/LocalizedText.h"

namespace {

using engine::Color;
using engine::GameObject;
using namespace SceneBuilding;

using Palette::kCard;
constexpr Color kField = Color::Hex(0xF1E4CF);
constexpr Color kSwitchOff = Color::Hex(0xB9B0A3);
using Palette::kPrimary;
using Palette::kSuccess;
using Palette::kTextDark;

constexpr float kRowHeight = 200;
constexpr float kFirstRowTop = 50;
constexpr float kCaptionX = -300, kCaptionWidth = 280;
constexpr float kControlX = 140, kControlWidth = 600, kControlHeight = 124;

float RowTop(int row) { return kFirstRowTop + row * kRowHeight; }

void AddCaption(GameObject& card, const char* name, int row) {
  GameObject& caption = AddFromTop(card, name, kCaptionX, RowTop(row) + 10, {kCaptionWidth, kControlHeight + 30});
  auto& label = AddLabel(caption, "", 50, kTextDark);
  label.bold = true;
  label.bestFit = true;
  label.minFontSize = 36;
}

GameObject& AddShadowedCard(GameObject& layout, float top, engine::Vec2 size) {
  AddPanel(AddFromTop(layout, "CardShadow", 0, top + 12, size), Color{0, 0, 0, 0.22f}, 40);
  GameObject& card = AddFromTop(layout, "Card", 0, top, size);
  AddPanel(card, kCard, 36);
  return card;
}

// The switch's round knob, at its left or right end.
void AddKnob(GameObject& parent, bool right) {
  GameObject& knob = AddUi(parent, "Knob", {92, 92}, {right ? -9.0f : 9.0f, 0}, {right ? 1.0f : 0.0f, 0.5f});
  AddPanel(knob, Color::White(), 46);
}

void AddSoundToggle(GameObject& card, int row) {
  GameObject& toggleObj = AddFromTop(card, "SoundToggle", kControlX - kControlWidth / 2 + 110, RowTop(row) + 22, {220, 110});
  auto& background = toggleObj.AddComponent<engine::Image>();
  background.color = kSwitchOff;
  background.cornerRadius = 55;
  toggleObj.AddComponent<engine::Toggle>();
  AddKnob(toggleObj, false);
  GameObject& check = AddStretched(toggleObj, "Checkmark");
  AddPanel(check, kSuccess, 55);
  AddKnob(check, true);
}

engine::Dropdown& AddDropdown(GameObject& card, const char* name, int row) {
  GameObject& o = AddFromTop(card, name, kControlX, RowTop(row) + 15, {kControlWidth, kControlHeight});
  auto& background = o.AddComponent<engine::Image>();
  background.color = kField;
  background.cornerRadius = 28;
  auto& dropdown = o.AddComponent<engine::Dropdown>();
  dropdown.fontSize = 50;
  dropdown.itemHeight = 124;
  dropdown.look = Palette::kDropdownLook;
  // The card is the palette's paper too: the open list takes the field's shade, so it
  // reads as the field unfolded rather than as more card.
  dropdown.look.panel = kField;
  GameObject& label = AddUi(o, "Label", {kControlWidth - 150, kControlHeight}, {36, 0}, {0, 0.5f});
  AddLabel(label, "", 50, kTextDark, engine::TextAnchor::MiddleLeft).bestFit = true;
  AddLabel(AddUi(o, "Arrow", {70, 70}, {-30, 0}, {1, 0.5f}), "▼", 44, kPrimary);
  return dropdown;
}

template <class F>
void BindList(engine::Dropdown& dropdown, GameObject& program, const char* operation, F call) {
  engine::BindTo<SetupSceneProgram>(dropdown.onValueChanged, program, operation, call);
}

void BuildCard(GameObject& layout, GameObject& program) {
  GameObject& card = AddShadowedCard(layout, 260, {960, 1300});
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

void BuildOkButton(GameObject& layout, GameObject& program) {
  GameObject& ok = AddFromTop(layout, "OkButton", 0, 1640, {440, 150});
  AddPanel(ok, kPrimary, 36, true);
  GameObject& text = AddStretched(ok, "Text");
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
  GameObject& canvas = AddCanvas(scene);
  // Extra length or width of the screen goes to the background around the block.
  GameObject& layout = AddUi(canvas, "Layout", {1080, 1920});
  AddTitleRibbon(layout, 0, 50, {700, 160});
  BuildCard(layout, program);
  BuildOkButton(layout, program);

  // Added last, so every object it looks up exists when it starts.
  program.AddComponent<SetupSceneProgram>();
}
