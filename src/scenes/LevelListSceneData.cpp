/*
 * Builds the common skeleton of a list screen: camera, sounds, title bar, scrolling grid, one item
 * tile and the total button. Build creates the objects from back to front and collects in Objects
 * the pointers a scene needs to attach its own components and handlers; BuildItem fills in the
 * tile's share of them. The scene owns what the pointers refer to, and no button has a handler
 * when Build returns.
 */
#include "src/scenes/LevelListSceneData.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/ScrollRect.h"
#include "src/common/ResourceNames.h"
#include "src/scenes/Palette.h"
#include "src/scenes/SceneBuilding.h"

namespace LevelListSceneData {

namespace {

using engine::Color;
using engine::GameObject;
using namespace SceneBuilding;

using Palette::kTextDark;
constexpr Color kScoreGold = Color::Hex(0x8A5A12);
constexpr Color kScoreOutline = Color::Hex(0x4A2F06);
// The size the build rasterises the covers at (ResourceNames::Cover), so they show unscaled.
constexpr engine::Vec2 kPictureSize{424, 318};

// Stacks the tile's parts from the top: picture 28 to 346, name 360 to 440, score 446 to 516, all
// within the height of 560. Name and score stay empty here.
void BuildItem(GameObject& content, const std::string& name, const std::string& pictureName, Objects& out) {
  GameObject& item = content.AddChild(name);
  item.Rect().sizeDelta = {480, 560};
  out.itemButton = &AddIconButton(item, std::string(ResourceNames::kLevelTile));
  out.item = &item;

  GameObject& picture = item.AddChild("Image");
  PlaceFromTop(picture, 0, 28, kPictureSize);
  // White: the image tints its sprite by this colour, and shows it bare without one.
  AddPanel(picture, Color::White(), 12);
  // AddPanel has already put an Image on the object, so only its sprite is set; an empty name
  // skips the load.
  if (!pictureName.empty()) picture.GetComponent<engine::Image>()->sprite = engine::Resources::LoadSprite(pictureName);

  GameObject& text = item.AddChild("Text");
  PlaceFromTop(text, 0, 360, {440, 80});
  auto& label = AddLabel(text, "", 56, kTextDark);
  label.bold = true;
  label.bestFit = true;

  // On the tile whatever the theme: the outline keeps the white of a deep theme readable.
  GameObject& score = item.AddChild("Score");
  PlaceFromTop(score, 0, 446, {440, 70});
  auto& scoreLabel = AddLabel(score, "", 44, kScoreGold);
  scoreLabel.bold = true;
  scoreLabel.outlineColor = kScoreOutline;
  scoreLabel.bestFit = true;

  GameObject& lock = item.AddChild("Lock");
  // Uses the picture's exact rectangle and comes after it among the children, so the translucent
  // panel darkens the cover and carries the lock icon.
  PlaceFromTop(lock, 0, 28, kPictureSize);
  AddPanel(lock, Color{0.08f, 0.08f, 0.12f, 0.55f}, 12);
  GameObject& lockIcon = lock.AddChild("LockIcon");
  Place(lockIcon, {0.5f, 0.5f}, {0, 0}, {170, 170});
  AddImage(lockIcon, std::string(ResourceNames::kLock));

  GameObject& detail = item.AddChild("LeaderboardDetailButton");
  // Sits 10 units in from the tile's top right corner. Being added after the lock, it draws over
  // the darkened picture. LevelScene finds it by this name.
  Place(detail, {1, 1}, {-10, -10}, {110, 110});
  out.detailButton = &AddIconButton(detail, std::string(ResourceNames::kButtonLeaderboard));
}

}  // namespace

// `templateName` becomes the tile's object name. The two program objects are returned without
// components, which the calling scene must add.
Objects Build(engine::Scene& scene, const std::string& templateName, const std::string& templatePicture) {
  Objects out;
  GameObject& cameraObject = scene.CreateRoot("Main Camera");
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.orthographicSize = 9.6f;
  cameraObject.AddComponent<engine::GradientBackdrop>();

  GameObject& sounds = scene.CreateRoot("Sounds");
  out.click = &AddSound(sounds, "ButtonClickSound", std::string(ResourceNames::kButtonClickSound));
  out.lockClick = &AddSound(sounds, "LockClickSound", std::string(ResourceNames::kLockClickSound));

  // The dialog comes first so that it has started before anything can open it.
  out.dialogProgram = &scene.CreateRoot("DialogProgramObj");
  out.program = &scene.CreateRoot("MainProgramObj");

  GameObject& canvas = scene.CreateRoot("Canvas");
  canvas.AddComponent<engine::Canvas>();
  out.canvas = &canvas;

  // Spans 50 to 190 below the top edge, so its middle at 120 lines up with that of the title
  // ribbon, which runs from 40 to 200.
  GameObject& back = AddUi(canvas, "ReturnButton", {140, 140}, {24, -50}, {0, 1});
  out.backButton = &AddIconButton(back, std::string(ResourceNames::kButtonReturn));
  AddTitleRibbon(canvas, 40, 40, {640, 160});

  GameObject& view = canvas.AddChild("Scroll View");
  // From below the title to above the total: a taller screen shows more of the list.
  view.Rect().anchorMin = {0.5f, 0};
  view.Rect().anchorMax = {0.5f, 1};
  // The anchors stretch vertically, so the height is the canvas height less 420: 1500 on a canvas
  // 1920 tall, leaving 210 at either end.
  view.Rect().sizeDelta = {1080, -420};
  // Two columns take 2 * 480 + 30 = 990 of the 1080 units. With an odd number of tiles, the last
  // one is centred in its row.
  auto& grid = AddScrollGrid(view, {480, 560}, {30, 36}, 2);
  grid.paddingTop = 16;
  grid.paddingBottom = 24;
  grid.centerPartialRow = true;
  GameObject& content = grid.Owner();
  BuildItem(content, templateName, templatePicture, out);

  GameObject& total = canvas.AddChild("LeaderboardButton");
  Place(total, {0.5f, 0}, {0, 30}, {480, 160});
  out.totalButton = &AddIconButton(total, std::string(ResourceNames::kButtonLeaderboard));
  GameObject& totalText = total.AddChild("LeaderboardScore");
  // Hangs from the button's right edge, 36 units in; at 300 wide it leaves 144 of the button's 480
  // units free on the left.
  Place(totalText, {1, 0.5f}, {-36, 4}, {300, 110});
  auto& totalLabel = AddLabel(totalText, "", 60, Color::White(), engine::TextAnchor::MiddleCenter);
  totalLabel.bold = true;
  totalLabel.outlineWidth = 3;
  totalLabel.outlineColor = Color::Hex(0x0B4F63);
  totalLabel.bestFit = true;
  return out;
}

}  // namespace LevelListSceneData
