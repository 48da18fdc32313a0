// The engine's demonstration scene: proves text in English, Simplified and Traditional
// Chinese, buttons, a toggle, a drop-down, a scrolling grid, a world sprite with a touch
// area, particles, a gradient sky and sound, all bound by name like the game's scenes.

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Inspect.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Binding.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBuild.h"
#include "src/common/ResourceNames.h"
#include "src/scenes/AllScenes.h"
#include "src/scenes/Palette.h"

using namespace engine;
using namespace engine::UiBuild;

namespace {

// The order is English, Simplified, Traditional and must match the drop-down's options, because
// LanguageChanged uses the chosen option's index here.
const char* const kTitles[] = {"China Sights Quiz", "中国名胜猜", "中國名勝猜"};

// The scene's controller: counts what the player did and shows it.
class EngineDemoProgram : public Component {
  ENGINE_COMPONENT(EngineDemoProgram)
 public:
  int gClickCount = 0;
  int gTouchCount = 0;
  // Starts true to agree with the toggle, which BuildControls also switches on before it binds the
  // handler.
  bool gToggleOn = true;
  int gLanguageIndex = 0;

  // Lookups wait until Start because the builder adds the audio source and the canvas after this
  // component. Either pointer may stay null, and ClickButtonProcess checks both.
  void Start() override {
    gCountText = Owner().OwnerScene()->Find("Canvas/CountText");
    gClickAudio = Owner().GetComponent<AudioSource>();
  }

  void Update() override {
    // The back key leaves the demo, as it leaves the game's home scene.
    if (Input::BackKeyDown()) Device::Get().Quit();
  }

  // Counts the tap even when the sound is off or the label is missing. The whole label is rebuilt
  // each time, so its fixed words must match the starting text in BuildControls; after three taps
  // it ends in a coloured 3.
  void ClickButtonProcess() {
    ++gClickCount;
    if (gToggleOn && gClickAudio) gClickAudio->Play();
    if (gCountText)
      if (auto* text = gCountText->GetComponent<Text>())
        text->text = "Taps 点击 點擊: <color='#FFD54F'>" + std::to_string(gClickCount) + "</color>";
  }
  // Only stores the choice, which the next tap reads. The music source is not affected.
  void ToggleChanged(bool on) { gToggleOn = on; }
  // Changes just the first of the three titles; "TitleZh" and "TitleTw" keep their text. The
  // remainder wraps an index of 3 back to 0, but the index must not be negative, since -1 % 3 is
  // still -1 in C++.
  void LanguageChanged(int index) {
    gLanguageIndex = index;
    if (auto* title = Owner().OwnerScene()->Find("Canvas/Title"))
      if (auto* text = title->GetComponent<Text>()) text->text = kTitles[index % 3];
  }
  // No label shows this count; it is reported through InspectFields.
  void SpriteTouched() { ++gTouchCount; }

  // The reported names are string literals, so renaming a member does not rename its field.
  void InspectFields(FieldWriter& out) const override {
    out.Field("gClickCount", gClickCount);
    out.Field("gTouchCount", gTouchCount);
    out.Field("gToggleOn", gToggleOn);
    out.Field("gLanguageIndex", gLanguageIndex);
  }
  // Swaps the stored pointer for its counterpart in the map. An object that the map does not list
  // keeps its old pointer.
  void RemapReferences(const ObjectMap& map) override {
    if (auto it = map.find(gCountText); it != map.end()) gCountText = it->second;
  }

 private:
  GameObject* gCountText = nullptr;  // non-owning
  AudioSource* gClickAudio = nullptr;  // non-owning, on the same object
};

// The picture in the world counts touches; the UI above it does not block them.
class DemoTouchArea : public TouchArea {
  ENGINE_COMPONENT(DemoTouchArea)
 public:
  // Finds the controller afresh on each touch, so no pointer has to be kept or remapped. If the
  // object or its component is absent, the touch is ignored.
  void OnTouchBegan() override {
    if (auto* main = Owner().OwnerScene()->Find("MainProgramObj"))
      if (auto* program = main->GetComponent<EngineDemoProgram>()) program->SpriteTouched();
  }
};

// The demo's panels take taps, so a tap on a control's background reaches the control.
Image& Panel(GameObject& o, Color color, float radius = 24) { return AddPanel(o, color, radius, true); }

void BuildWorld(Scene& scene) {
  GameObject& cameraObj = scene.CreateRoot("Main Camera");
  auto& camera = cameraObj.AddComponent<Camera>();
  // This is half the visible height, so the view is 10 units tall. The picture's centre at -3.8
  // therefore lies 1.2 units above the bottom edge.
  camera.orthographicSize = 5;
  auto& sky = cameraObj.AddComponent<GradientBackdrop>();
  sky.keys = {{Color::Hex(0xF6C28B), 0}, {Color::Hex(0x7FB3E0), 0.55f}, {Color::Hex(0x28508C), 1}};

  GameObject& picture = scene.CreateRoot("WorldPicture");
  picture.GetTransform().localPosition = {0, -3.8f};
  picture.GetTransform().localScale = {0.28f, 0.28f};
  auto& sprite = picture.AddComponent<SpriteRenderer>();
  sprite.sprite = Resources::LoadSprite(ResourceNames::Picture("02_北京天壇_001"));
  picture.AddComponent<DemoTouchArea>();
}

// Lays out two rows of two controls: the first from 520 to 660 below the canvas top, the second
// from 700 to 810, which leaves 50 units before the grid at 860. `main` must carry the
// EngineDemoProgram that the bindings name.
void BuildControls(GameObject& canvas, GameObject& main) {
  GameObject& button = AddFromTop(canvas, "ClickButton", -240, 520, {460, 140});
  Panel(button, Color::Hex(0xD84315));
  auto& click = button.AddComponent<Button>();
  BindTo<EngineDemoProgram>(click.onClick, main, "ClickButtonProcess", [](EngineDemoProgram& p) { p.ClickButtonProcess(); });
  AddLabel(AddStretched(button, "Text"), "Tap me 点我 點我", 52, Color::White());

  GameObject& count = AddFromTop(canvas, "CountText", 250, 520, {480, 140});
  AddLabel(count, "Taps 点击 點擊: 0", 48, Color::White());

  GameObject& toggleObj = AddFromTop(canvas, "SoundToggle", -240, 700, {460, 110});
  Panel(toggleObj, Color{0, 0, 0, 0.35f});
  auto& toggle = toggleObj.AddComponent<Toggle>();
  // Set before the handler is bound, so this first value does not reach ToggleChanged.
  toggle.SetIsOn(true, false);
  BindTo<EngineDemoProgram>(toggle.onValueChanged, main, "ToggleChanged", [](EngineDemoProgram& p, bool on) { p.ToggleChanged(on); });
  GameObject& box = toggleObj.AddChild("Box");
  box.Rect().anchorMin = box.Rect().anchorMax = {0, 0.5f};
  box.Rect().anchoredPosition = {60, 0};
  box.Rect().sizeDelta = {70, 70};
  Panel(box, Color::White(), 12);
  GameObject& check = box.AddChild("Checkmark");
  check.Rect().sizeDelta = {44, 44};
  Panel(check, Color::Hex(0x2E7D32), 8);
  GameObject& toggleLabel = AddStretched(toggleObj, "Label");
  // Shifts the caption right to make room for the box at the left edge.
  toggleLabel.Rect().anchoredPosition = {50, 0};
  AddLabel(toggleLabel, "Sound 音效 音效", 44, Color::White());

  GameObject& dropObj = AddFromTop(canvas, "LanguageDropdown", 250, 700, {440, 110});
  Panel(dropObj, Color::White(), 16);
  auto& dropdown = dropObj.AddComponent<Dropdown>();
  // An option's position is what LanguageChanged receives, so reordering these means reordering
  // kTitles too. The label below starts with option 0, like gLanguageIndex.
  dropdown.options = {"English", "简体中文", "繁體中文"};
  dropdown.look = Palette::kDropdownLook;
  BindTo<EngineDemoProgram>(dropdown.onValueChanged, main, "LanguageChanged",
                            [](EngineDemoProgram& p, int index) { p.LanguageChanged(index); });
  AddLabel(AddStretched(dropObj, "Label", 10), "English", 46, Color::Hex(0x263238));
}

// Fills a scrolling grid of four columns. The 24 cells make six rows, 6 * 150 + 5 * 20 = 1000
// units tall, against a view of 520, so there is something to scroll.
void BuildGrid(GameObject& canvas) {
  static const char* const kSights[] = {"北京", "上海", "杭州", "西湖", "黃山", "泰山", "長城", "故宮",
                                        "天坛", "桂林", "丽江", "敦煌", "拉萨", "成都", "重庆", "苏州",
                                        "Xi'an", "Lhasa", "Macau", "香港", "澳門", "臺北", "九寨沟", "峨眉山"};
  GameObject& view = AddFromTop(canvas, "GridScrollView", 0, 860, {980, 520});
  Panel(view, Color{0, 0, 0, 0.3f}, 20);
  auto& grid = AddScrollGrid(view, {220, 150}, {20, 20}, 4, 10);
  grid.childAlignment = GridLayout::Alignment::UpperLeft;
  grid.paddingLeft = grid.paddingTop = 10;
  GameObject& content = grid.Owner();
  // The bound equals the number of entries in kSights; raising it without adding names would read
  // past the array.
  for (int i = 0; i < 24; ++i) {
    // Pads to two digits: i = 8 gives "09" and i = 9 gives "10".
    std::string number = (i < 9 ? "0" : "") + std::to_string(i + 1);
    GameObject& cell = content.AddChild("Cell" + number);
    // With an even number of columns, i and i + 4 get the same colour, so the shades form vertical
    // stripes, not a checkerboard.
    Panel(cell, Color::Hex(i % 2 ? 0xFFF3E0 : 0xFFE0B2), 18);
    AddLabel(AddStretched(cell, "Text"), kSights[i], 48, Color::Hex(0x4E342E));
  }
}

}  // namespace

// Creates the controller's object before the controls, because their bindings need it. The names
// "Canvas/Title", "Canvas/CountText" and "MainProgramObj" are looked up at run time and must stay
// in step with those lookups.
void BuildEngineDemoScene(Scene& scene) {
  BuildWorld(scene);

  GameObject& main = scene.CreateRoot("MainProgramObj");
  main.AddComponent<EngineDemoProgram>();
  auto& clickSound = main.AddComponent<AudioSource>();
  clickSound.clip = Resources::LoadAudio(ResourceNames::kButtonClickSound);

  // The music has its own object, so the controller's GetComponent<AudioSource>() can find only
  // the click sound on "MainProgramObj".
  GameObject& musicObj = scene.CreateRoot("MusicObj");
  auto& music = musicObj.AddComponent<AudioSource>();
  music.clip = Resources::LoadAudio(ResourceNames::kMusicGetOutside);
  music.music = true;
  music.loop = true;
  music.volume = 0.5f;
  music.playOnAwake = true;

  GameObject& canvas = AddCanvas(scene);
  for (int i = 0; i < 3; ++i) {
    // The titles start at 70, 190 and 310; the last ends at 420, just where the rich text line
    // begins.
    GameObject& title = AddFromTop(canvas, i == 0 ? "Title" : i == 1 ? "TitleZh" : "TitleTw", 0, 70 + i * 120.0f, {1000, 110});
    Text& t = AddLabel(title, kTitles[i], i == 0 ? 76 : 84, Color::White());
    t.bold = true;
    t.outlineWidth = 3;
    t.outlineColor = Color::Hex(0x1A237E);
  }
  GameObject& rich = AddFromTop(canvas, "RichLabel", 0, 420, {1000, 80});
  // Mixes quoted and unquoted colour values, and one with eight digits, to exercise each form of
  // the tag.
  AddLabel(rich, "<color='#FFD54F'>金色</color> <b>bold 粗體</b> <size=36>small 小字</size> <color=#80DEEAFF>青</color>", 48,
        Color::White());
  BuildControls(canvas, main);
  BuildGrid(canvas);

  GameObject& sparkles = AddFromTop(canvas, "Sparkles", 0, 1480, {10, 10});
  auto& emitter = sparkles.AddComponent<ParticleEmitter>();
  emitter.rate = 30;
  emitter.speedMin = 120;
  emitter.speedMax = 320;
  emitter.colorStart = Color::Hex(0xFFF59D);
  // The zero alpha makes the particles fade out as they reach their end colour.
  emitter.colorEnd = {1, 0.6f, 0.2f, 0};
  emitter.emitArea = {600, 20};

  GameObject& hint = AddFromTop(canvas, "BackHint", 0, 1830, {1000, 70});
  AddLabel(hint, "Esc / Backspace: quit 退出", 36, Color{1, 1, 1, 0.8f});
}
