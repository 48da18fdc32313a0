/*
 * Draws one busy scene at two screen widths, to check that the pieces of the UI work together. The
 * builder fills a scene with a camera, a backdrop and one canvas, and leaves the drop-down open;
 * the test renders it once, saves the picture and checks the sky's colours and the place of the
 * list. The pixel checks are few because the saved picture shows the rest.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/FrameRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/engine/RenderTestSupport.h"

using namespace engine;
using namespace engine::UiBuild;

namespace {

// Makes a named object with the given box and position, then puts a label on it. The returned text
// belongs to the scene and lets the caller set further properties, such as the outline or the
// alignment.
Text& AddText(GameObject& parent, std::string name, const std::string& text, int size, Vec2 box, Vec2 position,
              Color color = Color::Hex(0x2B2B2B)) {
  return AddLabel(AddUi(parent, std::move(name), box, position), text, size, color);
}

// The engine's look at rest: sky, title, a panel with mixed scripts, a grid of tiles in a
// scroll view, a button and an open drop-down over everything.
void BuildShowcase(Scene& scene) {
  GameObject& cam = scene.CreateRoot("Main Camera");
  cam.AddComponent<Camera>();
  auto& sky = cam.AddComponent<GradientBackdrop>();
  // Each key pairs a colour with its height, from 0 at the bottom to 1 at the top.
  sky.keys = {{Color::Hex(0xF6D365), 0}, {Color::Hex(0x7EC8E3), 0.6f}, {Color::Hex(0x2F7DD1), 1}};

  GameObject& canvas = AddCanvas(scene);
  AddText(canvas, "Title", "中国名胜猜 · 中國名勝猜", 72, {1000, 120}, {0, 820}, Color::White()).outlineWidth = 4;

  GameObject& panel = AddUi(canvas, "Panel", {960, 420}, {0, 460});
  AddPanel(panel, Color::Hex(0xFFF8EC, 0.96f), 36);
  // Mixes quoted, unquoted and eight-digit colours with other tags, and is long enough to need
  // wrapping in its 900 unit box.
  Text& body = AddText(panel, "Body",
                       "<color='#E8503A'>Player answer: 天坛</color>\n<color=#2F7DD1FF>正确答案：天壇</color> "
                       "<b>bold</b> <size=36>small</size> <i>kept</i> The quick brown fox jumps over the lazy dog.",
                       52, {900, 380}, {0, 0});
  body.alignment = TextAnchor::UpperLeft;

  GameObject& view = AddUi(canvas, "Scroll View", {960, 700}, {0, -200});
  AddPanel(view, Color::Hex(0x000000, 0.25f), 24);
  // Six tiles with their gaps take 6 * 150 + 5 * 12 = 960 units, exactly the view's width; a
  // larger cell or gap would no longer fit.
  auto& grid = AddScrollGrid(view, {150, 150}, {12, 12}, 6);
  grid.paddingTop = 20;
  GameObject& content = grid.Owner();
  const char* chars[] = {"北", "京", "天", "壇", "长", "城", "故", "宫", "黄", "山", "桂", "林",
                         "西", "湖", "泰", "山", "九", "寨", "沟", "A", "B", "C", "D", "E"};
  // The count must match the 24 entries of chars. Tiles 0, 5, 10, 15 and 20 are red with white
  // text, the others white with dark text.
  for (int i = 0; i < 24; ++i) {
    GameObject& tile = content.AddChild("Tile" + std::to_string(i));
    AddPanel(tile, i % 5 == 0 ? Color::Hex(0xE8503A) : Color::Hex(0xFFFFFF), 24);
    AddLabel(AddStretched(tile, "Text"), chars[i], 80, i % 5 == 0 ? Color::White() : Color::Hex(0x2B2B2B));
  }

  GameObject& button = AddUi(canvas, "StartButton", {420, 150}, {-250, -700});
  AddPanel(button, Color::Hex(0xE8503A), 36);
  button.AddComponent<Button>();
  AddText(button, "Text", "开始 Start", 52, {400, 140}, {0, 0}, Color::White());

  GameObject& drop = AddUi(canvas, "Language", {420, 120}, {250, -700});
  AddPanel(drop, Color::White(), 24);
  auto& dropdown = drop.AddComponent<Dropdown>();
  // The box ends 200 units above the bottom of a 1920 unit high canvas, too little for eight
  // options, which is what sends the list upwards.
  dropdown.options = {"English", "简体中文", "繁體中文", "Option 4", "Option 5", "Option 6", "Option 7", "Option 8"};
  // The label starts empty; its text comes from the drop-down's chosen option.
  AddText(drop, "Label", "", 48, {380, 110}, {0, 0});
  // Selects the second option without raising the change event.
  dropdown.SetValue(1, false);
  dropdown.Open();
}

class RenderShowcase : public ::testing::TestWithParam<int> {};

TEST_P(RenderShowcase, DrawsSkyPanelsTextGridAndOpenList) {
  const int width = GetParam();
  rendertest::SoftwareTarget target(width, 1920);
  Scene scene("Showcase");
  BuildShowcase(scene);
  FrameRenderer renderer(target.Renderer());
  renderer.Render(scene, width, 1920, 0);
  target.Save("showcase-" + std::to_string(width));

  // The sky: blue at the top, warm yellow at the bottom edge (outside every panel).
  EXPECT_TRUE(rendertest::Near(target.Pixel(4, 2), 0x2F, 0x7D, 0xD1, 10));
  EXPECT_TRUE(rendertest::Near(target.Pixel(4, 1917), 0xF6, 0xD3, 0x65, 10));
  // The open list lies over the scroll view, above the drop-down (no room below it).
  Rect option;
  auto* dropdown = scene.Find("Language")->GetComponent<Dropdown>();
  ASSERT_TRUE(dropdown->OptionScreenRect(1, option));
  // Screen rectangles count y downwards, so the option's lower edge must come before the
  // drop-down's upper edge.
  EXPECT_LT(option.y + option.h, Ui::ScreenRect(*scene.Find("Language")).y);
}

INSTANTIATE_TEST_SUITE_P(Screens, RenderShowcase, ::testing::Values(1080, 1440));

}  // namespace
