// Scene data of the quiz scene "MainScene001": cameras, the picture, the top bar, progress,
// answer cells, the 6 x 4 tile grid, the function buttons, the game-over images, sounds
// and the dialog, with every button bound to its operation.
//
// Layout of the 1080 x 1920 game block, from the top: top bar (20-150), picture (160-880, drawn
// by "Camera for Post Process" in its viewport), progress and effect label (888-948),
// answer cells (960-1064), tiles (1084-1708), function buttons (1750-1900).

#include "src/scenes/MainScene001.h"

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/postprocess/DropEmitter.h"
#include "engine/render/postprocess/FrostController.h"
#include "engine/render/postprocess/PostProcessStack.h"
#include "engine/render/postprocess/RainDropController.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/ScrollRect.h"
#include "src/common/CommonLib.h"
#include "src/common/MainSceneLib.h"
#include "src/common/ResourceNames.h"
#include "src/game/MainAlertDialogProgram.h"
#include "src/game/MainSceneKeyboard.h"
#include "src/game/MainSceneProgram.h"
#include "src/game/QuizLook.h"
#include "src/game/SineWave.h"
#include "src/game/WordClickPrograms.h"
#include "src/scenes/DialogSceneData.h"
#include "src/scenes/Palette.h"
#include "src/scenes/SceneBuilding.h"
#include "src/ui/StarBalanceLabel.h"
#include "src/ui/UiMotion.h"

namespace {

using engine::Color;
using engine::GameObject;
using namespace SceneBuilding;

using Palette::kGold;
constexpr Color kPanel = Palette::kCard;
using Palette::kTextDark;
using Palette::kTextSecondary;
constexpr Color kProgressGold = Color::Hex(0x8A5A10);  // the gold, deep enough to read on paper

// The picture sits in the world away from the main camera's view and is seen only by
// the picture camera (layer 2).
constexpr engine::Vec2 kPictureWorldPosition{100, 0};
constexpr unsigned kPictureLayer = 2;

engine::DropEmitter& AddEmitter(GameObject& controller, const char* name, engine::DropEmitter::Kind kind) {
  auto& emitter = controller.AddChild(name).AddComponent<engine::DropEmitter>();
  emitter.kind = kind;
  return emitter;
}

// Everything off until the controller applies a picture's effect.
void BuildPictureEffects(engine::Scene& scene, engine::Camera& picture) {
  GameObject& cameraObject = picture.Owner();
  auto& stack = cameraObject.AddComponent<engine::PostProcessStack>();
  // Highlights roll off rather than clip, so a brightened picture keeps its colour cast.
  auto grading = stack.profile.colorGrading.Settings();
  grading.tonemapper = engine::ColorGradingSettings::Tonemapper::Neutral;
  stack.profile.colorGrading.SetSettings(grading);
  auto grain = stack.profile.grain.Settings();
  grain.colored = false;
  stack.profile.grain.SetSettings(grain);
  // On, so that it starts (its material and start values) before the controller's first
  // picture switches it off; a component that was never on would start only when the wave
  // is first wanted, and reset the wave's strength as it did.
  cameraObject.AddComponent<SineWave>().SineWaveShader = std::make_shared<SineWaveDistortion>();

  GameObject& rain = scene.CreateRoot("Rain2");
  rain.AddComponent<engine::RainDropController>().camera = &picture;
  auto& simple = AddEmitter(rain, "SimpleRain", engine::DropEmitter::Kind::Simple);
  simple.sizeMin = 0.02f;
  simple.sizeMax = 0.05f;
  simple.lifetime = 5;
  auto& flow = AddEmitter(rain, "FlowRain", engine::DropEmitter::Kind::Flowing);
  flow.sizeMin = 0.03f;
  flow.sizeMax = 0.055f;
  flow.lifetime = 6;
  flow.rate = 2;

  GameObject& bubbles = scene.CreateRoot("WaterSplashIn");
  bubbles.AddComponent<engine::RainDropController>().camera = &picture;
  auto& bubble = AddEmitter(bubbles, "Bubble", engine::DropEmitter::Kind::Bubble);
  bubble.sizeMin = 0.06f;
  bubble.sizeMax = 0.12f;
  bubble.lifetime = 3.5f;
  bubble.rate = 2;

  GameObject& frozen = scene.CreateRoot("Frozen");
  frozen.AddComponent<engine::FrostController>().camera = &picture;
  frozen.AddChild("Static Frozen Fill (FullScreen)").AddComponent<engine::FrostFill>();
}

void BuildCameras(engine::Scene& scene) {
  GameObject& mainCamera = scene.CreateRoot("Main Camera");
  auto& camera = mainCamera.AddComponent<engine::Camera>();
  camera.cullingMask = 1;
  camera.depth = 0;
  mainCamera.AddComponent<engine::GradientBackdrop>();

  // The controller fits the viewport to "PictureFrame" on every screen shape.
  GameObject& pictureCamera = scene.CreateRoot("Camera for Post Process");
  auto& picture = pictureCamera.AddComponent<engine::Camera>();
  picture.viewport = {0.0556f, 1 - 880.0f / 1920.0f, 0.8889f, 0.375f};
  picture.depth = 1;
  picture.orthographicSize = 4.5f;
  picture.cullingMask = kPictureLayer;
  picture.backgroundColor = Color::Hex(0x1E2A3A);
  pictureCamera.GetTransform().localPosition = kPictureWorldPosition;

  GameObject& topicPic = scene.CreateRoot("TopicPic");
  topicPic.GetTransform().localPosition = kPictureWorldPosition;
  auto& renderer = topicPic.AddComponent<engine::SpriteRenderer>();
  renderer.layer = kPictureLayer;
  renderer.pixelsPerUnit = 100;  // 1200 x 900 pixels: 12 x 9 units, the camera's view

  BuildPictureEffects(scene, picture);
}

GameObject& Pill(GameObject& parent, const char* name, float x, float width) {
  GameObject& pill = parent.AddChild(name);
  PlaceFromTop(pill, x, 30, {width, 110});
  AddPanel(pill, kPanel, 55);
  return pill;
}

struct Icon {
  const char* name;
  std::string_view sprite;
  float size;
  float left;  // from the pill's left edge
};
struct Number {
  const char* name;
  const char* text;
  engine::Vec2 size;
  float right;  // from the pill's right edge
  int fontSize;
  Color color;
};

// An icon at a pill's left and a bold number at its right: the score, the clock, the stars.
engine::Text& IconAndNumber(GameObject& pill, const Icon& icon, const Number& number) {
  GameObject& image = pill.AddChild(icon.name);
  Place(image, {0, 0.5f}, {icon.left, 0}, {icon.size, icon.size});
  AddImage(image, icon.sprite);
  GameObject& text = pill.AddChild(number.name);
  Place(text, {1, 0.5f}, {number.right, 0}, number.size);
  auto& label = AddLabel(text, number.text, number.fontSize, number.color, engine::TextAnchor::MiddleRight);
  label.bold = true;
  return label;
}

engine::Button& TopButton(GameObject& layout, const char* name, std::string_view sprite, engine::Vec2 anchor, float x) {
  GameObject& o = layout.AddChild(name);
  Place(o, anchor, {x, -20}, {130, 130});
  return AddIconButton(o, sprite);
}

void BuildTopBar(GameObject& layout, GameObject& program, engine::AudioSource& click) {
  engine::Button& back = TopButton(layout, "ReturnButton", ResourceNames::kButtonReturn, {0, 1}, 24);
  engine::BindTo<MainSceneProgram>(back.onClick, program, "ReturnToPreviousScene",
                                   [&click](MainSceneProgram& p) { p.ReturnToPreviousScene(&click); });

  // The score is points, not stars: its own badge.
  GameObject& score = Pill(layout, "ScorePill", -110, 300);
  IconAndNumber(score, {"PointsIcon", ResourceNames::kPoints, 76, 18},
                {"TitleText", "0", {190, 100}, -24, 68, kTextDark});
  GameObject& clock = Pill(layout, "TimerPill", 170, 220);
  IconAndNumber(clock, {"Clock", ResourceNames::kClock, 70, 18}, {"TimerText", "60", {120, 100}, -24, 68, Palette::kPrimaryDeep});

  GameObject& pause = layout.AddChild("GamePauseObj");
  Place(pause, {1, 1}, {-24, -20}, {130, 130});
  engine::Button& pauseButton = AddIconButton(pause, ResourceNames::kButtonPause);
  engine::BindTo<MainSceneProgram>(pauseButton.onClick, program, "GamePauseProcess",
                                   [](MainSceneProgram& p) { p.GamePauseProcess(); });
}

// Where the picture camera draws: the controller fits its viewport to this rectangle.
void BuildPictureFrame(GameObject& layout) {
  GameObject& frame = layout.AddChild("PictureFrame");
  PlaceFromTop(frame, 0, 160, {960, 720});
}

// On a pill of its own, so it reads on every theme (the controller darkens the pill and
// lightens the texts on the deep ones).
void BuildProgressRow(GameObject& layout) {
  GameObject& row = layout.AddChild("ProgressRow");
  PlaceFromTop(row, 0, 886, {960, 64});
  AddPanel(row, kPanel, 32);
  GameObject& right = row.AddChild("TopicRightText");
  Place(right, {0, 0.5f}, {20, 0}, {90, 60});
  auto& rightLabel = AddLabel(right, "1", 52, kProgressGold, engine::TextAnchor::MiddleRight);
  rightLabel.bold = true;
  GameObject& topic = row.AddChild("TopicText");
  Place(topic, {0, 0.5f}, {120, 0}, {360, 60});
  AddLabel(topic, "/ 0 / 0", 44, kTextSecondary, engine::TextAnchor::MiddleLeft);
  GameObject& effect = row.AddChild("PicEffectTypeText");
  Place(effect, {1, 0.5f}, {-28, 0}, {420, 60});
  AddLabel(effect, "", 40, kTextSecondary, engine::TextAnchor::MiddleRight);
}

GameObject& ScrollView(GameObject& layout, const char* name, float top, engine::Vec2 size) {
  GameObject& view = layout.AddChild(name);
  PlaceFromTop(view, 0, top, size);
  auto& scroll = view.AddComponent<engine::ScrollRect>();
  scroll.horizontal = false;
  scroll.vertical = false;
  GameObject& content = engine::AddScrollContent(view);
  content.Rect().sizeDelta.y = size.y;
  return content;
}

void BuildAnswerCells(GameObject& layout, engine::AudioSource& tap) {
  GameObject& content = ScrollView(layout, "AnswerScrollView", 960, {1080, 110});
  auto& grid = content.AddComponent<engine::GridLayout>();
  grid.cellSize = {104, 104};
  grid.spacing = {12, 0};
  grid.constraintCount = 9;
  grid.childAlignment = engine::GridLayout::Alignment::UpperCenter;
  grid.fitContentHeight = false;

  GameObject& cell = content.AddChild("AnswerWordOriginal");
  cell.Rect().sizeDelta = {104, 104};
  AddImage(cell, ResourceNames::kOutline004, true);
  GameObject& text = cell.AddChild("Text");
  Stretch(text);
  auto& label = AddLabel(text, "", 72, kTextDark);
  label.bold = true;
  auto& click = cell.AddComponent<AnswerWordClickProgram>();
  click.gButtonClickAudio = &tap;
  engine::Button& button = cell.AddComponent<engine::Button>();
  engine::BindTo<AnswerWordClickProgram>(button.onClick, cell, "AnswerCellProcess",
                                         [](AnswerWordClickProgram& c) { c.AnswerCellProcess(); });
}

void BuildTiles(GameObject& layout, engine::AudioSource& tap) {
  GameObject& content = ScrollView(layout, "ChooseScrollView", 1084, {1080, 630});
  auto& grid = content.AddComponent<engine::GridLayout>();
  grid.cellSize = {150, 150};
  grid.spacing = {20, 8};
  grid.constraintCount = 6;
  grid.paddingLeft = grid.paddingRight = 20;
  grid.childAlignment = engine::GridLayout::Alignment::UpperCenter;

  GameObject& tile = content.AddChild("ChooseWordOriginal");
  tile.Rect().sizeDelta = {150, 150};
  AddImage(tile, ResourceNames::TileFrame(MainSceneLib::gChooseWordRectTypeFileName.front()), true);
  GameObject& text = tile.AddChild("Text");
  Stretch(text, 10);
  auto& label = AddLabel(text, "", 80, Color::Black());
  label.bold = true;
  auto& click = tile.AddComponent<ChooseWordClickProgram>();
  click.gButtonClickAudio = &tap;
  engine::Button& button = tile.AddComponent<engine::Button>();
  engine::BindTo<ChooseWordClickProgram>(button.onClick, tile, "ChooseWordProcess",
                                         [](ChooseWordClickProgram& c) { c.ChooseWordProcess(); });
}

void BuildFunctionButtons(GameObject& layout, GameObject& program) {
  GameObject& row = layout.AddChild("FunctionButtons");
  Place(row, {0.5f, 0}, {0, 20}, {1000, 150});
  struct Spec {
    const char* name;
    std::string_view sprite;
    float x;
    float width;
  };
  const Spec specs[] = {
      {"PromptButton", ResourceNames::kButtonPrompt, -405, 150}, {"LeftButton", ResourceNames::kButtonLeft, -225, 150},
      {"RightButton", ResourceNames::kButtonRight, -45, 150},    {"ClearButton", ResourceNames::kButtonClear, 135, 150},
      {"OkButton", ResourceNames::kButtonOk, 375, 250},
  };
  engine::Button* buttons[5] = {};
  for (std::size_t i = 0; i < 5; ++i) {
    GameObject& o = row.AddChild(specs[i].name);
    Place(o, {0.5f, 0.5f}, {specs[i].x, 0}, {specs[i].width, 150});
    buttons[i] = &AddIconButton(o, specs[i].sprite);
  }
  // The star balance rides on the prompt button's corner: what a prompt or a chance costs
  // is paid from it.
  GameObject& balance = row.AddChild("StarBalance");
  Place(balance, {0.5f, 0.5f}, {specs[0].x + 62, 72}, {136, 58});
  AddPanel(balance, kPanel, 29).color = Color::White();
  IconAndNumber(balance, {"Star", ResourceNames::kStar, 48, 6}, {"StarNumText", "", {76, 56}, -14, 40, kTextDark})
      .Owner()
      .AddComponent<StarBalanceLabel>();

  engine::BindTo<MainSceneProgram>(buttons[0]->onClick, program, "PromptProcess",
                                   [](MainSceneProgram& p) { p.PromptProcess(); });
  engine::BindTo<MainSceneProgram>(buttons[1]->onClick, program, "AnswerInputMoveIndexWithAudio(true)",
                                   [](MainSceneProgram& p) { p.AnswerInputMoveIndexWithAudio(true); });
  engine::BindTo<MainSceneProgram>(buttons[2]->onClick, program, "AnswerInputMoveIndexWithAudio(false)",
                                   [](MainSceneProgram& p) { p.AnswerInputMoveIndexWithAudio(false); });
  engine::BindTo<MainSceneProgram>(buttons[3]->onClick, program, "AnswerInputClear",
                                   [](MainSceneProgram& p) { p.AnswerInputClear(); });
  engine::BindTo<MainSceneProgram>(buttons[4]->onClick, program, "AnswerInputOk",
                                   [](MainSceneProgram& p) { p.AnswerInputOk(); });
}

// Centred on the picture.
void BuildOutcomeImages(GameObject& layout) {
  GameObject& error = layout.AddChild("ErrorImage");
  PlaceFromTop(error, 0, 300, {440, 440});
  AddImage(error, ResourceNames::kWrongMark);

  // The celebration's pictures are large and only a passed game's end shows them: the game
  // loads them then (MainSceneProgram::LoadCelebration) rather than hold them all game.
  GameObject& sun = layout.AddChild("SunLightImage");
  PlaceFromTop(sun, 0, 60, {920, 920});
  AddImage(sun, {});
  sun.AddComponent<Spinner>().degreesPerSecond = 30;

  GameObject& allRight = layout.AddChild("AllRightImage");
  PlaceFromTop(allRight, 0, 220, {900, 600});
  AddImage(allRight, {});
  allRight.AddComponent<PopIn>().startScale = 0.6f;
  GameObject& pass = allRight.AddChild("PassImage");
  Place(pass, {0.5f, 0.5f}, {0, 0}, {900, 260});
  AddImage(pass, {});
}

// A green badge with white text, hidden until the controller shows and fades it; it takes
// no tap.
void GreenBadge(GameObject& layout, const char* name, float top, engine::Vec2 size, float radius, int fontSize) {
  GameObject& badge = layout.AddChild(name);
  PlaceFromTop(badge, 0, top, size);
  AddPanel(badge, QuizLook::kRightGreen, radius);
  GameObject& text = badge.AddChild("Text");
  Stretch(text);
  AddLabel(text, "", fontSize, Color::White()).bold = true;
  badge.SetActive(false);
}

// The moment of a right answer: the answer row flashes green and the points rise towards
// the score.
void BuildRightAnswerMoment(GameObject& layout) {
  GreenBadge(layout, "RightFlash", 953, {480, 118}, 24, 72);
  GreenBadge(layout, "PointsFloat", 840, {200, 96}, 48, 60);
}

// Shown while the game is paused: the picture, the cells and the tiles are out of sight, so
// a pause is no time to think. Above them, below the dialog.
void BuildPauseCover(GameObject& layout) {
  GameObject& cover = layout.AddChild("PauseCover");
  PlaceFromTop(cover, 0, 156, {1080, 1564});
  AddPanel(cover, Color::Hex(0x1E2A3A), 36).raycastTarget = true;
  cover.SetActive(false);
}

}  // namespace

void BuildMainScene001(engine::Scene& scene) {
  BuildCameras(scene);

  GameObject& sounds = scene.CreateRoot("Sounds");
  engine::AudioSource& click = AddSound(sounds, "ButtonClickSound", ResourceNames::kButtonClickSound);
  engine::AudioSource& tap = AddSound(sounds, "TileTapSound", ResourceNames::kTileTapSound);
  AddSound(sounds, "FunctionButtonSound", ResourceNames::kFunctionClickSound);
  AddSound(sounds, "AnswerRightSound", ResourceNames::kRightAnswerSound);
  AddSound(sounds, "AnswerErrorSound", ResourceNames::kWrongAnswerSound);
  AddSound(sounds, "ReturnSound", ResourceNames::kReturnSound);
  AddSound(sounds, "AnswerAllRightSound", ResourceNames::kAllRightSound);
  AddSound(sounds, "ClockTickSound", ResourceNames::kClockTickSound);

  // The dialog comes first so that it has started before the controller can open it.
  GameObject& dialogProgram = scene.CreateRoot("DialogProgramObj");
  GameObject& program = scene.CreateRoot("MainProgramObj");

  GameObject& canvas = scene.CreateRoot("Canvas");
  canvas.AddComponent<engine::Canvas>();
  // The whole game keeps its 1080 x 1920 shape, centred: a taller or wider screen shows
  // more sky around it. The dialog and its backdrop cover the whole screen.
  GameObject& layout = canvas.AddChild("GameLayout");
  Place(layout, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  BuildTopBar(layout, program, click);
  BuildPictureFrame(layout);
  BuildProgressRow(layout);
  BuildAnswerCells(layout, tap);
  BuildTiles(layout, tap);
  BuildFunctionButtons(layout, program);
  BuildOutcomeImages(layout);
  BuildRightAnswerMoment(layout);
  BuildPauseCover(layout);
  BuildAlertDialog<MainAlertDialogProgram>(canvas, dialogProgram, &click);

  // Added last, so every object they look up exists when they start.
  dialogProgram.AddComponent<MainAlertDialogProgram>();
  program.AddComponent<MainSceneProgram>();
  program.AddComponent<MainSceneKeyboardProgram>();
}
