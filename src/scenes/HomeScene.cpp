// Scene data of the home scene "HomeScene": the world camera with the theme, the five
// title words and the start object as touchable sprites, the icon row in "Scroll View for
// Buttons", the music player, the click sound and the dialog.
//
// World units are canvas units / 100 (HomeCameraFit). On the 1080 x 1920 layout, centred
// on every screen, from the top: title words (about 250-470), tagline (560-650), start object (about 660-1080),
// icons (1150-1890).

#include "src/scenes/HomeScene.h"

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/ScrollRect.h"
#include "src/common/ResourceNames.h"
#include "src/menus/HomeAlertDialogProgram.h"
#include "src/menus/HomeBackgroundMusic.h"
#include "src/menus/HomeCameraFit.h"
#include "src/menus/HomeObjectTouchScript.h"
#include "src/menus/HomeSceneProgram.h"
#include "src/scenes/DialogSceneData.h"
#include "src/scenes/Palette.h"
#include "src/scenes/SceneBuilding.h"
#include "src/ui/LocalizedText.h"

namespace {

using engine::Color;
using engine::GameObject;
using namespace SceneBuilding;

constexpr Color kCaptionPill = Color::Hex(0xFFF8EC, 0.9f);
using Palette::kTextDark;

GameObject& TouchSprite(engine::Scene& scene, const std::string& name, std::string_view sprite, engine::Vec2 position,
                        float scale) {
  GameObject& o = scene.CreateRoot(name);
  o.GetTransform().localPosition = position;
  o.GetTransform().localScale = {scale, scale};
  auto& renderer = o.AddComponent<engine::SpriteRenderer>();
  renderer.sprite = engine::Resources::LoadSprite(sprite);
  renderer.pixelsPerUnit = 100;
  o.AddComponent<HomeObjectTouchScript>();
  return o;
}

void BuildWorld(engine::Scene& scene) {
  GameObject& cameraObject = scene.CreateRoot("Main Camera");
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.orthographicSize = 9.6f;
  cameraObject.AddComponent<engine::GradientBackdrop>();
  cameraObject.AddComponent<HomeCameraFit>();

  // 中国名胜猜 in a gentle arch; Traditional Chinese keeps these pictures (國, 勝).
  const std::string_view words[] = {"title_word_zh1", "title_word_tw2", "title_word_zh3", "title_word_tw4",
                                     "title_word_zh5"};
  const float lift[] = {0, 0.22f, 0.32f, 0.22f, 0};
  for (int i = 0; i < 5; ++i)
    TouchSprite(scene, "TitleWord" + std::to_string(i + 1), ResourceNames::Home(words[i]),
                {-3.9f + 1.95f * static_cast<float>(i), 5.9f + lift[i]}, 0.52f);

  TouchSprite(scene, "StartButton", ResourceNames::kButtonStart, {0, 0.9f}, 0.86f);
}

void BuildTagline(GameObject& canvas) {
  GameObject& pill = canvas.AddChild("Tagline");
  PlaceFromTop(pill, 0, 560, {640, 92});
  AddPanel(pill, kCaptionPill, 46);
  GameObject& text = pill.AddChild("Text");
  Stretch(text, 8);
  AddLabel(text, "", 52, kTextDark).bold = true;
  text.AddComponent<LocalizedText>().SetVariants("China Sights Quiz", "看图猜名胜", "看圖猜名勝");
}

// An icon with its caption on a pill below it; the caption is set by the controller.
engine::Button& Icon(GameObject& content, const char* name, std::string_view sprite) {
  GameObject& icon = content.AddChild(name);
  icon.Rect().sizeDelta = {220, 220};
  engine::Button& button = AddIconButton(icon, std::string(sprite));
  GameObject& pill = icon.AddChild("Pill");
  Place(pill, {0.5f, 0}, {0, -112}, {320, 100});
  AddPanel(pill, kCaptionPill, 30);
  GameObject& text = icon.AddChild("Text");
  Place(text, {0.5f, 0}, {0, -112}, {310, 96});
  auto& label = AddLabel(text, "", 38, kTextDark);
  label.bold = true;
  label.bestFit = true;
  return button;
}

template <class F>
void Bind(engine::Button& button, GameObject& program, const char* op, F fn) {
  engine::BindTo<HomeSceneProgram>(button.onClick, program, op, fn);
}

void BuildIcons(GameObject& canvas, GameObject& program) {
  GameObject& view = canvas.AddChild("Scroll View for Buttons");
  Place(view, {0.5f, 0}, {0, 30}, {1080, 740});
  auto& grid = AddScrollGrid(view, {220, 220}, {140, 150}, 3);
  view.GetComponent<engine::ScrollRect>()->movementType = engine::ScrollRect::MovementType::Clamped;
  grid.paddingTop = 10;
  grid.paddingBottom = 120;  // the last row's captions hang below its cells
  grid.centerPartialRow = true;
  GameObject& content = grid.Owner();

  Bind(Icon(content, "MusicImage", ResourceNames::kMusicOn), program, "MusicSwitchProcess",
       [](HomeSceneProgram& p) { p.MusicSwitchProcess(); });
  Bind(Icon(content, "VoiceImage", ResourceNames::kBellOn), program, "VoiceSwitchProcess",
       [](HomeSceneProgram& p) { p.VoiceSwitchProcess(); });
  Bind(Icon(content, "SetupImage", ResourceNames::kButtonSettings), program, "SetupProcess",
       [](HomeSceneProgram& p) { p.SetupProcess(); });
  Bind(Icon(content, "BookImage", ResourceNames::kButtonBook), program, "BookProcess",
       [](HomeSceneProgram& p) { p.BookProcess(); });
  Bind(Icon(content, "AppOptionImage", ResourceNames::kButtonAppOptions), program, "AppOptionProcess",
       [](HomeSceneProgram& p) { p.AppOptionProcess(); });
  Bind(Icon(content, "RemoveAdsImage", ResourceNames::kButtonRemoveAds), program, "RemoveBannerAdsProcess",
       [](HomeSceneProgram& p) { p.RemoveBannerAdsProcess(); });
}

}  // namespace

void BuildHomeScene(engine::Scene& scene) {
  BuildWorld(scene);

  GameObject& music = scene.CreateRoot("BackgroundMusic");
  auto& player = music.AddComponent<engine::AudioSource>();
  player.music = true;
  player.loop = true;
  music.AddComponent<HomeBackgroundMusic>();

  GameObject& sounds = scene.CreateRoot("Sounds");
  engine::AudioSource& click = AddSound(sounds, "ButtonClickSound", std::string(ResourceNames::kButtonClickSound));

  // The controller starts first: it settles the language that the dialog's texts follow.
  GameObject& program = scene.CreateRoot("MainProgramObj");
  GameObject& dialogProgram = scene.CreateRoot("DialogProgramObj");

  GameObject& canvas = scene.CreateRoot("Canvas");
  canvas.AddComponent<engine::Canvas>();
  // The screen keeps its 1080 x 1920 shape, centred like the world behind it.
  GameObject& layout = AddUi(canvas, "HomeLayout", {1080, 1920});
  BuildTagline(layout);
  BuildIcons(layout, program);
  BuildAlertDialog<HomeAlertDialogProgram>(canvas, dialogProgram, &click);

  // Added last, so every object they look up exists when they start.
  program.AddComponent<HomeSceneProgram>();
  dialogProgram.AddComponent<HomeAlertDialogProgram>();
}
