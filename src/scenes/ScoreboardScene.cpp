// Scene data of the result scene "ScoreboardScene": camera, the star bar, the score card,
// the condition line, the button row, the celebration effects, the unlock chooser, the
// dialog and the review, with every button bound to its operation.
//
// Layout on the 1920-high canvas, from the top: star bar (40-160), score card (230-770),
// condition (800-950), button row (990-1750). The chooser and the review open over it.

#include "src/scenes/ScoreboardScene.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/ScrollRect.h"
#include "src/common/ResourceNames.h"
#include "src/results/ErrorInfoGroupClickProgram.h"
#include "src/results/ScoreboardAlertDialogProgram.h"
#include "src/results/ScoreboardSceneProgram.h"
#include "src/results/UnlockClickPrograms.h"
#include "src/scenes/DialogSceneData.h"
#include "src/scenes/SceneBuilding.h"
#include "src/ui/Celebrations.h"
#include "src/ui/LocalizedText.h"
#include "src/ui/UiMotion.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using namespace SceneBuilding;
namespace RN = ResourceNames;

// The paper tone at 94% opacity, used by the star bar and the score card, which lie straight on
// the background. The chooser and the review use the same tone fully opaque, since they open over
// other content.
constexpr Color kPanel = Color::Hex(0xFFF8EC, 0.94f);
constexpr Color kPrimary = Color::Hex(0xE8503A);
constexpr Color kSecondary = Color::Hex(0x2F7DD1);
constexpr Color kGoldDark = Color::Hex(0xB7791F);
constexpr Color kTextDark = Color::Hex(0x2B2B2B);
constexpr Color kBackdrop{0, 0, 0, 0.55f};
// Captions on the background turn white on deep themes; a light halo keeps the dark ones
// readable on the plain black theme too.
constexpr Color kHalo{1, 1, 1, 0.85f};

// For labels with no panel behind them: the condition line and the captions of the button row.
// Labels on a card or ribbon go without it.
void AddHalo(engine::Text& label) {
  label.outlineWidth = 3;
  label.outlineColor = kHalo;
}

// A string_view does not convert to std::string implicitly, so names handed to helpers that want a
// string go through this copy.
std::string Name(std::string_view name) { return std::string(name); }

// Takes the program's object, not its component: when the builders run, ScoreboardSceneProgram has
// not been added yet. BuildScoreboardScene adds it as its last step, so nothing here may fetch the
// component while building.
template <class Fn>
void Bind(engine::Button& button, GameObject& program, const char* operation, Fn fn) {
  engine::BindTo<ScoreboardSceneProgram>(button.onClick, program, operation, std::move(fn));
}

// The whole bar is one button, not just the star. The corner radius of 60 is half the height of
// 120, which rounds the ends fully. The star takes 20 to 116 from the left edge and the count
// starts at 136, a gap of 20.
void BuildStarBar(GameObject& canvas, GameObject& program) {
  GameObject& bar = canvas.AddChild("star_info_bar");
  PlaceFromTop(bar, 0, 40, {360, 120});
  // The panel is the hit area of the button added to the same object on the next line, so it has
  // to receive pointer hits.
  AddPanel(bar, kPanel, 60).raycastTarget = true;
  Bind(bar.AddComponent<engine::Button>(), program, "StarInfoBarHelp", [](ScoreboardSceneProgram& p) { p.StarInfoBarHelp(); });
  GameObject& star = bar.AddChild("Star");
  Place(star, {0, 0.5f}, {20, 0}, {96, 96});
  AddImage(star, Name(RN::kStar));
  GameObject& count = bar.AddChild("star_num");
  Place(count, {0, 0.5f}, {136, 0}, {200, 100});
  auto& label = AddLabel(count, "0", 68, kGoldDark, engine::TextAnchor::MiddleLeft);
  label.bold = true;
}

// Nothing here is clickable, so the builder needs no program object. The ribbon is moved up by 50
// so that it straddles the card's top edge.
void BuildScoreCard(GameObject& canvas) {
  GameObject& card = canvas.AddChild("ScoreCard");
  PlaceFromTop(card, 0, 230, {900, 540});
  AddPanel(card, kPanel, 36);
  GameObject& ribbon = card.AddChild("ScoreRibbon");
  Place(ribbon, {0.5f, 1}, {0, 50}, {720, 130});
  AddImage(ribbon, Name(RN::kPanelRibbon));
  GameObject& title = ribbon.AddChild("ScoreTitle");
  Place(title, {0.5f, 0.5f}, {0, 8}, {600, 100});
  AddLabel(title, "", 60, Color::White()).bold = true;
  // The order is English, simplified Chinese, traditional Chinese. The last two are written alike
  // for this word, but each still has its own place.
  title.AddComponent<LocalizedText>().SetVariants("Score", "得 分", "得 分");

  GameObject& score = card.AddChild("CurrentScore");
  Place(score, {0.5f, 0.5f}, {0, 20}, {860, 280});
  auto& scoreLabel = AddLabel(score, "0", 230, kPrimary);
  scoreLabel.bold = true;
  // A long score shrinks from 230 towards 120 to stay inside the 860 x 280 box, so more digits do
  // not need a wider card.
  scoreLabel.bestFit = true;
  scoreLabel.minFontSize = 120;
  scoreLabel.outlineWidth = 4;
  scoreLabel.outlineColor = Color::White();

  GameObject& top = card.AddChild("TopScore");
  Place(top, {0.5f, 0}, {0, 36}, {800, 100});
  AddLabel(top, "", 60, kGoldDark).bold = true;
}

void BuildCondition(GameObject& canvas) {
  GameObject& condition = canvas.AddChild("NextLevelConditionText");
  PlaceFromTop(condition, 0, 800, {980, 150});
  auto& label = AddLabel(condition, "", 48, kTextDark);
  AddHalo(label);
  label.bestFit = true;
  label.minFontSize = 36;
}

// A button of the row: the icon fills the cell, its caption hangs below it.
GameObject& RowButton(GameObject& content, const char* name, std::string_view sprite, const char* caption,
                      engine::Button** button) {
  // The cell is handed back as the result and its button through the out parameter, because the
  // caller binds the click itself. `caption` is the name of the text object, not the words shown:
  // the label starts empty.
  GameObject& cell = content.AddChild(name);
  // Must equal the cell size given to AddScrollGrid in BuildButtonRow.
  cell.Rect().sizeDelta = {200, 200};
  *button = &AddIconButton(cell, Name(sprite));
  GameObject& text = cell.AddChild(caption);
  // The caption is wider than its cell and relies on the grid's gaps. Columns repeat every 200 +
  // 140 = 340, so captions 320 wide stay 20 apart. It reaches 112 below the cell, within the row
  // gap of 130. Change these numbers together.
  Place(text, {0.5f, 0}, {0, -112}, {320, 104});
  auto& label = AddLabel(text, "", 44, kTextDark, engine::TextAnchor::UpperCenter);
  label.bold = true;
  AddHalo(label);
  label.bestFit = true;
  label.minFontSize = 34;
  return cell;
}

// Three columns take 3 * 200 + 2 * 140 = 880 of the 1080 width. The seven buttons make rows of 3,
// 3 and 1, with a content height of 20 + 3 * 200 + 2 * 130 + 130 = 1010, so the 760 high view
// scrolls when they are all shown. Two rows need 680 and fit.
void BuildButtonRow(GameObject& canvas, GameObject& program, engine::AudioSource& click) {
  GameObject& view = canvas.AddChild("Scroll View for Buttons");
  PlaceFromTop(view, 0, 990, {1080, 760});
  auto& grid = AddScrollGrid(view, {200, 200}, {140, 130}, 3);
  // Clamped stops the content at its ends, with no elastic overshoot.
  view.GetComponent<engine::ScrollRect>()->movementType = engine::ScrollRect::MovementType::Clamped;
  grid.paddingTop = 20;
  // Room for the captions under the last row: they hang 112 below their cells and would otherwise
  // fall outside the scrolled content.
  grid.paddingBottom = 130;
  // With seven buttons the last one stands alone in its row; this puts it in the middle instead of
  // at the left.
  grid.centerPartialRow = true;
  GameObject& content = grid.Owner();

  // Reused for each button: every RowButton call overwrites it, so a Bind has to come before the
  // next RowButton.
  engine::Button* b = nullptr;
  RowButton(content, "RetryImage", RN::kButtonRetry, "RetryDescText", &b);
  Bind(*b, program, "RetryProcess", [](ScoreboardSceneProgram& p) { p.RetryProcess(); });
  RowButton(content, "NextImage", RN::kButtonNext, "NextDescText", &b);
  Bind(*b, program, "NextLevelProcess", [](ScoreboardSceneProgram& p) { p.NextLevelProcess(); });
  RowButton(content, "BackImage", RN::kLevelButton, "BackDescText", &b);
  Bind(*b, program, "HomeOrBackGotoProcess", [](ScoreboardSceneProgram& p) { p.HomeOrBackGotoProcess(); });

  // The reward button: a glow turning behind the icon.
  GameObject& reward = content.AddChild("RewardImage");
  // Built by hand instead of with RowButton because the glow must lie behind the icon. Picture and
  // glow are therefore children, the glow added first, and the cell itself carries only the click.
  reward.Rect().sizeDelta = {200, 200};
  auto& hit = reward.AddComponent<engine::Image>();
  // An image with no sprite that draws nothing: it gives the button its 200 x 200 hit area without
  // covering the glow.
  hit.drawWhenNoSprite = false;
  Bind(reward.AddComponent<engine::Button>(), program, "ShowAdmobRewardAdsProcess",
       [](ScoreboardSceneProgram& p) { p.ShowAdmobRewardAdsProcess(0); });
  GameObject& glow = reward.AddChild("RewardSunLightImage");
  Place(glow, {0.5f, 0.5f}, {0, 0}, {320, 320});
  AddImage(glow, Name(RN::kSunRays)).color = Color::Hex(0xF5B83D, 0.8f);
  // One full turn takes 360 / 40 = 9 seconds.
  glow.AddComponent<Spinner>().degreesPerSecond = 40;
  GameObject& icon = reward.AddChild("RewardIcon");
  Stretch(icon);
  AddImage(icon, Name(RN::kButtonReward));
  GameObject& rewardText = reward.AddChild("RewardDescText");
  // The same place, size and font as the captions made by RowButton; keep the two in step or this
  // caption leaves the line.
  Place(rewardText, {0.5f, 0}, {0, -112}, {320, 104});
  auto& rewardLabel = AddLabel(rewardText, "", 44, kTextDark, engine::TextAnchor::UpperCenter);
  rewardLabel.bold = true;
  AddHalo(rewardLabel);

  RowButton(content, "LeaderboardImage", RN::kButtonLeaderboard, "LeaderboardDescText", &b);
  Bind(*b, program, "ShowLeaderboardProcess", [](ScoreboardSceneProgram& p) { p.ShowLeaderboardProcess(); });
  RowButton(content, "AnswerInfoImage", RN::kButtonReview, "AnswerInfoDescText", &b);
  Bind(*b, program, "ShowErrorInfoList", [](ScoreboardSceneProgram& p) { p.ShowErrorInfoList(); });
  RowButton(content, "ChooseWordRectImage", RN::kButtonFrames, "ChooseWordRectDescText", &b);
  Bind(*b, program, "ChooseThingForChooseWordRect", [](ScoreboardSceneProgram& p) { p.ChooseThingForChooseWordRect(); });
  (void)click;
}

// Hung on the full canvas, not on the centred result block, so the effects can fill a larger
// screen. They are added after the result and before the chooser, the dialog and the review, which
// places them between the two.
void BuildEffects(GameObject& canvas) {
  const engine::Sprite sparkle = engine::Resources::LoadSprite(RN::kParticleSparkle);
  const engine::Sprite firework = engine::Resources::LoadSprite(RN::kParticleFirework);

  // Comets shooting up from below the score card as the result opens.
  GameObject& projectile = canvas.AddChild("Projectile_01 Noise");
  Place(projectile, {0.5f, 0}, {0, 120}, {10, 10});
  auto& comets = projectile.AddComponent<engine::ParticleEmitter>();
  comets.sprite = sparkle;
  // About 140 * 1.1 = 154 comets are alive at once while it emits.
  comets.rate = 140;
  comets.lifetime = 1.1f;
  comets.lifetimeSpread = 0.4f;
  comets.speedMin = 1300;
  comets.speedMax = 2000;
  comets.direction = 90;
  comets.spread = 50;
  // Positive gravity pulls down and slows the climb. Over 1.1 seconds a comet going straight up
  // rises 1300 * 1.1 - 450 * 1.21, about 890 units, at the lowest speed and about 1660 at the
  // highest.
  comets.gravity = 900;
  comets.sizeStart = 64;
  comets.sizeEnd = 14;
  comets.colorStart = Color::Hex(0xFFF3B0);
  // The end colour has zero alpha, so a comet fades out instead of vanishing at full strength. The
  // dust below ends the same way.
  comets.colorEnd = {0.91f, 0.31f, 0.23f, 0};
  comets.emitArea = {500, 0};

  // Fairy dust: sparkles drifting up over the whole screen and fading.
  GameObject& dust = canvas.AddChild("Liberate_05 Fairydust");
  Stretch(dust);
  auto& fairy = dust.AddComponent<engine::ParticleEmitter>();
  fairy.sprite = sparkle;
  fairy.rate = 70;
  fairy.lifetime = 2.6f;
  fairy.lifetimeSpread = 0.6f;
  fairy.speedMin = 30;
  fairy.speedMax = 110;
  fairy.direction = 90;
  fairy.spread = 120;
  // Negative gravity lifts the dust, so it gathers upward speed as it ages.
  fairy.gravity = -25;
  fairy.sizeStart = 70;
  fairy.sizeEnd = 12;
  fairy.colorStart = Color::Hex(0xFFF6C8);
  fairy.colorEnd = {1, 0.55f, 0.85f, 0};
  fairy.emitArea = {1000, 1700};
  // A ceiling above the normal load: 70 * 2.6 = 182 particles on average, and 70 * 3.2 = 224 if
  // each lived the longest time.
  fairy.maxParticles = 400;

  GameObject& fireworks = canvas.AddChild("Fireworks");
  Stretch(fireworks);
  auto& show = fireworks.AddComponent<FireworksShow>();
  show.spark = firework;
  show.colours = {Color::Hex(0xFF5A4E), Color::Hex(0xFFD23F), Color::Hex(0x3EC1F3), Color::Hex(0x7CE07C),
                  Color::Hex(0xD77CF2), Color::Hex(0xFF9A3C)};
}

// Builds two separate children of the canvas: the shade with its panel, and the scrolling list.
// The list is not inside the shade, so showing or hiding one does not carry the other along. The
// list is added second to lie over the panel.
void BuildChooser(GameObject& canvas, GameObject& program, engine::AudioSource& lockClick,
                  engine::AudioSource& unlockClick) {
  GameObject& shade = canvas.AddChild("UnlockInvisibleImage");
  Stretch(shade);
  auto& shadeImage = shade.AddComponent<engine::Image>();
  shadeImage.color = kBackdrop;
  GameObject& panel = shade.AddChild("UnlockPanel");
  Place(panel, {0.5f, 0.5f}, {0, 0}, {1000, 1620});
  AddPanel(panel, Color::Hex(0xFFF8EC), 36);
  GameObject& ribbon = panel.AddChild("UnlockRibbon");
  // Moved 40 left to make room for the close button. On the 1000 wide panel the ribbon covers 70
  // to 850 and the button 850 to 990, so they meet without overlapping.
  Place(ribbon, {0.5f, 1}, {-40, -10}, {780, 160});
  AddImage(ribbon, Name(RN::kPanelRibbon));
  GameObject& title = ribbon.AddChild("UnlockTitle");
  Place(title, {0.5f, 0.5f}, {0, 8}, {600, 110});
  auto& unlockTitle = AddLabel(title, "", 58, Color::White());
  unlockTitle.bold = true;
  unlockTitle.bestFit = true;
  title.AddComponent<LocalizedText>().SetVariants("Word Button Outline", "选字钮外框", "選字鈕外框");
  GameObject& close = panel.AddChild("UnlockCloseButton");
  Place(close, {1, 1}, {-10, -10}, {140, 140});
  Bind(AddIconButton(close, Name(RN::kButtonClose)), program, "ReturnAndCloseUnlockScrollView",
       [](ScoreboardSceneProgram& p) { p.ReturnAndCloseUnlockScrollView(); });

  GameObject& view = canvas.AddChild("Scroll View");
  // Placed by the canvas centre, as the panel is, so the two must be moved together. The panel
  // reaches 810 up and down; the list runs from -780 to 640, leaving 30 below and 170 above for
  // the ribbon.
  Place(view, {0.5f, 0.5f}, {0, -70}, {960, 1420});
  auto& grid = AddScrollGrid(view, {280, 280}, {30, 30}, 3);
  grid.paddingTop = 10;
  grid.paddingBottom = 20;
  GameObject& content = grid.Owner();

  // The one cell built here, with its picture, sample character and lock stacked in that order.
  GameObject& thing = content.AddChild("ThingGroupOriginal");
  thing.Rect().sizeDelta = {280, 280};
  AddImage(thing, Name(RN::kOutline003), true);
  GameObject& picture = thing.AddChild("Image");
  Stretch(picture, 44);
  AddImage(picture, RN::TileFrame("click_pic_blue"));
  GameObject& sample = thing.AddChild("Sample");
  // The same inset of 44 as the picture, so the character sits centred on it in a square of 280 -
  // 88 = 192.
  Stretch(sample, 44);
  AddLabel(sample, "景", 100, Color::Black()).bold = true;
  GameObject& lock = thing.AddChild("Lock");
  Place(lock, {1, 0}, {-16, 16}, {110, 110});
  AddImage(lock, Name(RN::kLock));
  auto& item = thing.AddComponent<UnlockThingClickProgram>();
  item.gLockThingClickAudio = &lockClick;
  item.gUnlockThingClickAudio = &unlockClick;
  // Bound to the cell's own component, not to the main program, so a click acts on the cell that
  // was pressed.
  engine::BindTo<UnlockThingClickProgram>(thing.AddComponent<engine::Button>().onClick, thing, "ChooseSomeThing",
                                          [](UnlockThingClickProgram& c) { c.ChooseSomeThing(); });
}

// The review panel. Its ribbon and close button use the same offsets as the chooser's, on a panel
// of the same width.
void BuildInfoArea(GameObject& canvas, GameObject& program, engine::AudioSource& click) {
  GameObject& area = canvas.AddChild("InfoArea");
  Place(area, {0.5f, 0.5f}, {0, 0}, {1000, 1490});
  // The panel takes pointer hits itself, so a press between its controls does not reach what lies
  // behind it.
  AddPanel(area, Color::Hex(0xFFF8EC), 36).raycastTarget = true;
  GameObject& ribbon = area.AddChild("InfoRibbon");
  Place(ribbon, {0.5f, 1}, {-40, -10}, {780, 160});
  AddImage(ribbon, Name(RN::kPanelRibbon));
  GameObject& title = ribbon.AddChild("InfoTitle");
  Place(title, {0.5f, 0.5f}, {0, 8}, {600, 110});
  auto& titleLabel = AddLabel(title, "", 56, Color::White());
  titleLabel.bold = true;
  titleLabel.bestFit = true;
  GameObject& close = area.AddChild("InfoCloseButton");
  Place(close, {1, 1}, {-10, -10}, {140, 140});
  // The lambda holds a reference to the click sound, which belongs to the scene's "Sounds" object;
  // that object has to live as long as this button.
  Bind(AddIconButton(close, Name(RN::kButtonClose)), program, "HideInfoArea",
       [&click](ScoreboardSceneProgram& p) { p.HideInfoArea(&click); });

  GameObject& list = area.AddChild("Info Scroll View");
  // The list fills 40 to 1280 from the bottom of the 1490 high panel. The remaining 210 hold the
  // ribbon, which reaches down 170, and a gap of 40.
  Place(list, {0.5f, 0}, {0, 40}, {940, 1240});
  GameObject& content = AddScrollGrid(list, {940, 400}, {0, 20}, 1).Owner();

  GameObject& entry = content.AddChild("InfoButtonOriginal");
  entry.Rect().sizeDelta = {940, 400};
  AddPanel(entry, Color::White(), 28);
  GameObject& picture = entry.AddChild("Image");
  // Picture and text are both 440 wide with margins of 20, which leaves 20 between them in the 940
  // wide entry.
  Place(picture, {0, 0.5f}, {20, 0}, {440, 330});
  // Keeps the place blank, not a plain white box, while no picture is set.
  picture.AddComponent<engine::Image>().drawWhenNoSprite = false;
  GameObject& text = entry.AddChild("Text");
  Place(text, {1, 1}, {-20, -30}, {440, 220});
  auto& label = AddLabel(text, "", 42, kTextDark, engine::TextAnchor::UpperLeft);
  label.bestFit = true;
  label.minFontSize = 32;
  GameObject& forward = entry.AddChild("ForwardImage");
  Place(forward, {1, 0}, {-20, 30}, {300, 110});
  AddPanel(forward, kSecondary, 55).raycastTarget = true;
  GameObject& forwardText = forward.AddChild("ForwardText");
  Stretch(forwardText);
  AddLabel(forwardText, "", 44, Color::White()).bold = true;
  auto& link = entry.AddComponent<ErrorInfoGroupClickProgram>();
  link.gButtonClickAudio = &click;
  // The button is on the "ForwardImage" pill, but the component it calls is on the entry, so only
  // the pill opens the link.
  engine::BindTo<ErrorInfoGroupClickProgram>(forward.AddComponent<engine::Button>().onClick, entry, "ShowUrlInfo",
                                             [](ErrorInfoGroupClickProgram& c) { c.ShowUrlInfo(); });
}

}  // namespace

// Sounds come first because the builders wire references to them into buttons and components. The
// two program objects are created empty before the canvas, as targets for the bindings, and get
// their components once the whole tree stands.
void BuildScoreboardScene(engine::Scene& scene) {
  GameObject& mainCamera = scene.CreateRoot("Main Camera");
  auto& camera = mainCamera.AddComponent<engine::Camera>();
  // A bit mask with only bit 0 set: the camera draws layer 0 alone.
  camera.cullingMask = 1;
  mainCamera.AddComponent<engine::GradientBackdrop>();

  GameObject& sounds = scene.CreateRoot("Sounds");
  engine::AudioSource& click = AddSound(sounds, "ButtonClickSound", Name(RN::kButtonClickSound));
  AddSound(sounds, "LaserSound", Name(RN::kLaserSound));
  AddSound(sounds, "DialogHideSound", Name(RN::kDialogHideSound));
  engine::AudioSource& lockClick = AddSound(sounds, "LockClickSound", Name(RN::kLockClickSound));
  engine::AudioSource& unlockClick = AddSound(sounds, "UnlockClickSound", Name(RN::kUnlockClickSound));

  // The dialog comes first so that it has started before the controller can open it.
  GameObject& dialogProgram = scene.CreateRoot("DialogProgramObj");
  GameObject& program = scene.CreateRoot("MainProgramObj");

  GameObject& canvas = scene.CreateRoot("Canvas");
  canvas.AddComponent<engine::Canvas>();
  // The result itself keeps the reference layout, centred: a taller or wider screen gives
  // more background around it.
  GameObject& view = canvas.AddChild("ResultView");
  Place(view, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  BuildStarBar(view, program);
  BuildScoreCard(view);
  BuildCondition(view);
  BuildButtonRow(view, program, click);
  BuildEffects(canvas);
  BuildChooser(canvas, program, lockClick, unlockClick);
  AlertDialogObjects dialog = BuildAlertDialog<ScoreboardAlertDialogProgram>(canvas, dialogProgram, &click);
  // The review opens over the shared backdrop "Panel"; dialogs stay above everything.
  BuildInfoArea(canvas, program, click);
  // Attaching the dialog again makes it the canvas's last child, above the review that was added
  // after it.
  dialog.dialog->SetParent(&canvas);

  // The components go on in the same order as their objects, dialog before controller, and after
  // every builder, so the objects they work with already exist.
  dialogProgram.AddComponent<ScoreboardAlertDialogProgram>();
  program.AddComponent<ScoreboardSceneProgram>();
}
