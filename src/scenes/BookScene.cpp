// Scene data of the collection book "BookScene": the return button and title ribbon at the
// top, and below them the scrolling grid whose tiles the controller clones from the
// template "PictureGroupOriginal" (a card with the thumbnail "Image" and the name "Text").
//
// Layout on the 1920-high canvas, from the top: return button and title (40-200), the
// scroll view (230 to the bottom).

#include "src/scenes/BookScene.h"

#include "engine/render/Camera.h"
#include "src/common/ResourceNames.h"
#include "src/menus/BookAlertDialogProgram.h"
#include "src/menus/BookSceneProgram.h"
#include "src/menus/PictureGroupClickProgram.h"
#include "src/scenes/DialogSceneData.h"
#include "src/scenes/Palette.h"
#include "src/scenes/SceneBuilding.h"

namespace {

using engine::Color;
using engine::GameObject;
using namespace SceneBuilding;

using Palette::kCard;
using Palette::kTextDark;
// A picture not collected yet: faded into its card.
constexpr Color kNotCollected{0.62f, 0.6f, 0.58f, 0.38f};

constexpr engine::Vec2 kTileSize{320, 300};
constexpr engine::Vec2 kThumbnailSize{300, 225};
constexpr float kScrollTop = 230;

void BuildTopBar(GameObject& canvas, GameObject& program, engine::AudioSource& click) {
  GameObject& back = AddUi(canvas, "ReturnButton", {140, 140}, {24, -50}, {0, 1});
  engine::Button& button = AddIconButton(back, std::string(ResourceNames::kButtonReturn));
  engine::BindTo<BookSceneProgram>(button.onClick, program, "ReturnToPreviousScene",
                                   [&click](BookSceneProgram& p) { p.ReturnToPreviousScene(&click); });

  AddTitleRibbon(canvas, 40, 40, {660, 160});

  // How far the player is: pictures collected of all.
  GameObject& count = AddUi(canvas, "CountPill", {150, 90}, {-20, -75}, {1, 1});
  AddPanel(count, kCard, 45);
  auto& countLabel = AddLabel(AddStretched(count, "CountText", 10), "", 40, kTextDark);
  countLabel.bold = true;
  countLabel.bestFit = true;
}

void BuildTemplate(GameObject& content, engine::AudioSource& click, engine::AudioSource& lock) {
  GameObject& tile = content.AddChild("PictureGroupOriginal");
  tile.Rect().sizeDelta = kTileSize;
  AddPanel(tile, kCard, 24, true);

  GameObject& picture = AddFromTop(tile, "Image", 0, 10, kThumbnailSize);
  auto& image = picture.AddComponent<engine::Image>();
  image.drawWhenNoSprite = false;
  image.raycastTarget = false;
  image.color = kNotCollected;

  GameObject& name = AddFromTop(tile, "Text", 0, 238, {kThumbnailSize.x, 56});
  auto& label = AddLabel(name, "", 38, kTextDark);
  label.bold = true;
  label.bestFit = true;
  label.wrap = false;

  auto& handler = tile.AddComponent<PictureGroupClickProgram>();
  handler.gButtonClickAudio = &click;
  handler.gLockClickAudio = &lock;
  auto& button = tile.AddComponent<engine::Button>();
  button.pressedScale = 0.95f;
  engine::BindTo<PictureGroupClickProgram>(button.onClick, tile, "ShowUrlInfo",
                                           [](PictureGroupClickProgram& c) { c.ShowUrlInfo(); });
}

void BuildGrid(GameObject& canvas, engine::AudioSource& click, engine::AudioSource& lock) {
  GameObject& view = canvas.AddChild("Scroll View");
  auto& r = view.Rect();
  r.anchorMin = {0.5f, 0};
  r.anchorMax = {0.5f, 1};
  r.pivot = {0.5f, 1};
  r.anchoredPosition = {0, -kScrollTop};
  r.sizeDelta = {1080, -kScrollTop};
  auto& grid = AddScrollGrid(view, kTileSize, {20, 24}, 3);
  grid.paddingTop = 10;
  grid.paddingBottom = 60;
  BuildTemplate(grid.Owner(), click, lock);
}

}  // namespace

void BuildBookScene(engine::Scene& scene) {
  GameObject& mainCamera = scene.CreateRoot("Main Camera");
  mainCamera.AddComponent<engine::Camera>();
  mainCamera.AddComponent<engine::GradientBackdrop>();

  GameObject& sounds = scene.CreateRoot("Sounds");
  engine::AudioSource& click = AddSound(sounds, "ButtonClickSound", std::string(ResourceNames::kButtonClickSound));
  engine::AudioSource& lock = AddSound(sounds, "LockClickSound", std::string(ResourceNames::kLockClickSound));

  // The dialog comes first so that it has started before a tile can open it.
  GameObject& dialogProgram = scene.CreateRoot("DialogProgramObj");
  GameObject& program = scene.CreateRoot("MainProgramObj");

  GameObject& canvas = AddCanvas(scene);
  BuildTopBar(canvas, program, click);
  BuildGrid(canvas, click, lock);
  BuildAlertDialog<BookAlertDialogProgram>(canvas, dialogProgram, &click);

  // Added last, so every object they look up exists when they start.
  dialogProgram.AddComponent<BookAlertDialogProgram>();
  program.AddComponent<BookSceneProgram>();
}
