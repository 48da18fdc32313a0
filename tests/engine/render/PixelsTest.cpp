/*
 * Builds small scenes, draws them through the whole renderer at 540 x 960 and checks single pixels
 * of the result. A test sets up objects in the fixture's scene, calls Render, then reads the
 * picture with At or Finds. Those read the last frame drawn, so after a change to a component
 * Render has to run again before the next check. A vertex colour modifier and two post-processing
 * effects defined here give results simple enough to work out by hand. Canvas positions count
 * upwards from the centre in units of half a pixel, while pixel rows count downwards from the top.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SpriteData.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/RenderTestSupport.h"

using namespace engine;
using engine::UiBuild::AddUi;
using rendertest::Near;

namespace {

// A sprite of columns of solid colours (0xRRGGBB each), `height` rows high.
Sprite Stripes(std::vector<std::uint32_t> columns, int height = 1) {
  // The row is ignored, so every row repeats the same columns, and alpha is fixed at 255 so that
  // nothing behind a sprite mixes into the colours checked.
  return MakeSprite("test/stripes", rendertest::PatternSurface(static_cast<int>(columns.size()), height, [&](int x, int) {
                      const std::uint32_t c = columns[static_cast<std::size_t>(x)];
                      return SDL_Color{static_cast<Uint8>((c >> 16) & 0xFF), static_cast<Uint8>((c >> 8) & 0xFF),
                                       static_cast<Uint8>(c & 0xFF), 255};
                    }));
}

// Colours a quad by where its edges lie within bounds, ignoring the colour it is handed. A quad
// over the lower half of bounds runs from t = 0 to t = 0.5, that is from pure red to {0.5, 0,
// 0.5}.
class BottomRedTopBlue : public VertexColorModifier {
  ENGINE_COMPONENT(BottomRedTopBlue)
 public:
  QuadColors ModifyQuad(Color, Rect bounds, Rect quad) const override {
    auto at = [&](float y) {
      // Bounds without height would divide by zero; they count as all bottom, so red.
      float t = bounds.h > 0 ? (y - bounds.y) / bounds.h : 0;
      return Color{1 - t, 0, t, 1};
    };
    Color bottom = at(quad.y), top = at(quad.y + quad.h);
    // The bottom pair of corners goes before the top pair; swapping the pairs would turn the
    // gradient upside down.
    return {{bottom, bottom, top, top}};
  }
};

// Flips the three colour channels and keeps alpha: 0xFFC8320A becomes 0xFF37CDF5. Flipping alpha
// as well would make opaque pixels transparent.
class Invert : public PostProcessEffect {
  ENGINE_COMPONENT(Invert)
 public:
  void Apply(RenderTarget& target, double) override {
    for (auto& p : target.Pixels()) p = (~p & 0x00FFFFFFu) | (p & 0xFF000000u);  // 0xAARRGGBB
  }
};

// Small squares of a colour of the frame, in new places each frame, some overlapping: two
// near the top left and ten near the bottom right, one in the corner.
class Marks : public PostProcessEffect {
  ENGINE_COMPONENT(Marks)
 public:
  // The test sets this before each Render. Boxes and Colour depend on nothing else but the size,
  // so the test can call them again to learn what Apply drew.
  int frame = 0;
  std::vector<PixelBox> Boxes(int width, int height) const {
    // The x1 and y1 ends are exclusive, so the first box reaches the very last column and row.
    std::vector<PixelBox> boxes{{width - 5, height - 5, width, height}, {frame, 2, frame + 6, 8}, {20, frame, 26, frame + 6}};
    for (int i = 0; i < 10; ++i) {
      // The remainder is at most 33, so a box ends at least one pixel short of the right and
      // bottom edges. With width 270, frame 1 and i = 2, x is 230 + 85 % 34 = 247.
      const int x = width - 40 + (i * 37 + frame * 11) % 34, y = height - 40 + (i * 53 + frame * 29) % 34;
      boxes.push_back({x, y, x + 6, y + 6});
    }
    return boxes;
  }
  // Red steps by 40 a frame while green and alpha stay full: frame 3 gives 0xFF78FF00. A box left
  // over from the frame before therefore has the wrong red.
  std::uint32_t Colour() const { return 0xFF00FF00u | static_cast<std::uint32_t>(frame * 40 & 0xFF) << 16; }
  void Apply(RenderTarget& target, double) override {
    for (const PixelBox& b : Boxes(target.Width(), target.Height())) {
      // PixelsIn is told of every box before it is written. The pointer is indexed from the
      // target's first pixel, not from the box's corner.
      std::uint32_t* p = target.PixelsIn(b);
      for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) p[static_cast<std::size_t>(y) * target.Width() + x] = Colour();
    }
  }
};

// 540 x 960 pixels: two canvas units a pixel. Without cameras the frame is black.
class RenderPixels : public ::testing::Test {
 protected:
  void Render() { renderer.Render(scene, 540, 960, 0); }
  rendertest::Rgba At(int x, int y) const { return target.Pixel(x, y); }
  // Any pixel of the screen rectangle close to the colour.
  bool Finds(Rect r, int red, int green, int blue, int tolerance = 40) const {
    // The right and bottom edges are exclusive, so neighbouring rectangles share no pixels and an
    // empty one finds nothing.
    for (int y = int(r.y); y < int(r.y + r.h); ++y)
      for (int x = int(r.x); x < int(r.x + r.w); ++x)
        if (Near(At(x, y), red, green, blue, tolerance)) return true;
    return false;
  }

  // Members are initialised in this order: the canvas needs the scene, and the renderer needs the
  // target, so each must follow what it uses.
  rendertest::SoftwareTarget target{540, 960};
  Scene scene{"Pixels"};
  GameObject& canvas = engine::UiBuild::AddCanvas(scene);
  FrameRenderer renderer{target.Renderer()};
};

// One image goes through all the steps, so each step puts back the property the last one changed
// before testing its own.
TEST_F(RenderPixels, ImagesStretchTintFillAndRoundTheirCorners) {
  // 200 x 100 units at the centre: pixels 220..320 x 455..505.
  GameObject& o = AddUi(canvas, "Image", {200, 100});
  Image& image = o.AddComponent<Image>();

  image.color = Color::Hex(0x3BA55C);
  Render();
  EXPECT_TRUE(Near(At(270, 480), 0x3B, 0xA5, 0x5C));
  EXPECT_TRUE(Near(At(218, 480), 0, 0, 0)) << "outside";

  image.cornerRadius = 40;  // 20 pixels
  Render();
  // The corner's circle has its centre at (240, 475) and a radius of 20; this pixel is about 26
  // away from it, so it is cut.
  EXPECT_TRUE(Near(At(221, 456), 0, 0, 0)) << "the corner is cut";
  EXPECT_TRUE(Near(At(221, 480), 0x3B, 0xA5, 0x5C)) << "the edge between corners is not";

  image.cornerRadius = 0;
  image.sprite = Stripes({0xFF0000, 0x0000FF});
  image.color = Color::White();
  Render();
  // Both samples lie 5 pixels from an end, far from the seam at 270 where scaling may blend the
  // two columns.
  EXPECT_TRUE(Near(At(225, 480), 255, 0, 0, 12));
  EXPECT_TRUE(Near(At(315, 480), 0, 0, 255, 12));

  image.color = {0.5f, 0.5f, 0.5f, 1};
  Render();
  EXPECT_TRUE(Near(At(225, 480), 128, 0, 0, 12)) << "tinted";

  image.color = Color::White();
  // Half of the 100 pixels is filled from the left, up to 270, so 225 still shows and 300 does
  // not.
  image.fillAmount = 0.5f;
  Render();
  EXPECT_TRUE(Near(At(225, 480), 255, 0, 0, 12));
  EXPECT_TRUE(Near(At(300, 480), 0, 0, 0)) << "beyond the fill";

  image.fillAmount = 1;
  image.preserveAspect = true;
  // The box now covers rows 430 to 530, but the picture is 100 x 50 pixels and keeps to rows 455
  // to 505, leaving row 440 in the upper band.
  o.Rect().sizeDelta = {200, 200};  // 2:1 picture in a square: bands above and below
  Render();
  EXPECT_TRUE(Near(At(270, 440), 0, 0, 0));
  EXPECT_TRUE(Near(At(315, 480), 0, 0, 255, 12));

  image.SetEnabled(false);
  Render();
  EXPECT_TRUE(Near(At(270, 480), 0, 0, 0)) << "disabled";
}

TEST_F(RenderPixels, AMissingSpriteDrawsNothingButNoSpriteIsAPanel) {
  Image& missing = AddUi(canvas, "Missing", {200, 200}, {-200, 0}).AddComponent<Image>();
  // A sprite with a name but no picture differs from an image left without a sprite, which is
  // drawn as a plain white panel.
  missing.sprite = Sprite("NoSuchScene/Nothing", nullptr);
  AddUi(canvas, "Panel", {200, 200}, {200, 0}).AddComponent<Image>();
  Render();
  EXPECT_TRUE(Near(At(170, 480), 0, 0, 0));
  EXPECT_TRUE(Near(At(370, 480), 255, 255, 255));
}

TEST_F(RenderPixels, AVertexColourModifierColoursImagesAndEachGlyph) {
  GameObject& bar = AddUi(canvas, "Bar", {400, 400}, {-250, 0});
  bar.AddComponent<Image>();
  bar.AddComponent<BottomRedTopBlue>();
  GameObject& word = AddUi(canvas, "Word", {400, 400}, {250, 0});
  Text& text = word.AddComponent<Text>();
  text.text = "工";
  text.fontSize = 360;
  word.AddComponent<BottomRedTopBlue>();
  Render();
  // The image: red at its bottom edge, blue at its top.
  EXPECT_TRUE(Near(At(145, 577), 255, 0, 0, 20));
  // Row 383 is 3 pixels below the top of a bar 200 high, so t is about 0.98, within the tolerance
  // of pure blue.
  EXPECT_TRUE(Near(At(145, 383), 0, 0, 255, 20));
  // The glyph: reddish ink at the bottom, bluish at the top (of the glyph, not the box).
  EXPECT_TRUE(Finds({320, 460, 160, 100}, 230, 0, 25, 60)) << "bottom stroke";
  EXPECT_TRUE(Finds({320, 390, 160, 40}, 25, 0, 230, 60)) << "top stroke";
}

TEST_F(RenderPixels, TextDrawsInkOfEachSpanColourInsideItsBox) {
  GameObject& o = AddUi(canvas, "Label", {400, 200});
  Text& text = o.AddComponent<Text>();
  // One colour value is bare and the other quoted, so both spellings are parsed here.
  text.text = "<color=#FF0000>中</color><color='#0000FF'>國</color>";
  text.fontSize = 160;
  Render();
  target.Save("pixels-text");
  // Box: pixels 170..370 x 430..530.
  EXPECT_TRUE(Finds({170, 430, 100, 100}, 255, 0, 0));
  EXPECT_TRUE(Finds({270, 430, 100, 100}, 0, 0, 255));
  EXPECT_FALSE(Finds({170, 430, 100, 100}, 0, 0, 255));
  EXPECT_FALSE(Finds({0, 0, 540, 400}, 255, 0, 0)) << "nothing above the box";
}

TEST_F(RenderPixels, CamerasDrawInDepthOrderIntoTheirViewports) {
  GameObject& a = scene.CreateRoot("Sky");
  Camera& sky = a.AddComponent<Camera>();
  sky.backgroundColor = Color::Hex(0xFF0000);
  GameObject& b = scene.CreateRoot("Inset");
  Camera& inset = b.AddComponent<Camera>();
  inset.backgroundColor = Color::Hex(0x00FF00);
  // The viewport's y counts from the bottom, so this covers columns 270 to 540 and rows 480 to
  // 960.
  inset.viewport = {0.5f, 0, 0.5f, 0.5f};  // the bottom-right quarter
  inset.depth = 1;
  Render();
  EXPECT_TRUE(Near(At(10, 10), 255, 0, 0));
  EXPECT_TRUE(Near(At(530, 950), 0, 255, 0));
  EXPECT_TRUE(Near(At(530, 470), 255, 0, 0)) << "above the inset";
  // Depth changes on a live camera, so the drawing order must follow its present value, not the
  // one it had when first drawn.
  inset.depth = -1;  // now drawn first, then painted over
  Render();
  EXPECT_TRUE(Near(At(530, 950), 255, 0, 0));
}

TEST_F(RenderPixels, GradientBackdropRunsFromBottomToTopOrLeftToRight) {
  GameObject& cam = scene.CreateRoot("Camera");
  cam.AddComponent<Camera>();
  auto& sky = cam.AddComponent<GradientBackdrop>();
  sky.keys = {{Color::Black(), 0}, {Color::White(), 1}};
  Render();
  EXPECT_TRUE(Near(At(270, 1), 255, 255, 255, 8));
  EXPECT_TRUE(Near(At(270, 958), 0, 0, 0, 8));
  EXPECT_TRUE(Near(At(270, 480), 128, 128, 128, 8));
  sky.vertical = false;
  Render();
  EXPECT_TRUE(Near(At(1, 480), 0, 0, 0, 8));
  EXPECT_TRUE(Near(At(538, 480), 255, 255, 255, 8));
  // Evaluate interpolates between keys and clamps past the ends.
  sky.keys = {{Color::White(), 0.5f}, {Color::Black(), 0.25f}};
  // The keys stand in falling order of position, and Evaluate must still find the right
  // neighbours: 0.375 is halfway from 0.25 to 0.5, hence the grey of 0.5.
  EXPECT_EQ(sky.Evaluate(0), Color::Black());
  EXPECT_EQ(sky.Evaluate(1), Color::White());
  EXPECT_NEAR(sky.Evaluate(0.375f).r, 0.5f, 1e-5f);
}

TEST_F(RenderPixels, PostProcessingWorksOnItsCameraOnlyAndBeforeTheCanvas) {
  GameObject& cam = scene.CreateRoot("Camera");
  Camera& camera = cam.AddComponent<Camera>();
  camera.backgroundColor = Color::Hex(0xC8320A);
  camera.viewport = {0, 0, 0.5f, 1};
  cam.AddComponent<Invert>();
  // The badge's centre falls on pixel (70, 130), inside the inverted camera's half, so an effect
  // run after the canvas would show here as a wrong colour.
  GameObject& badge = AddUi(canvas, "Badge", {100, 100}, {-400, 700});
  badge.AddComponent<Image>().color = Color::Hex(0x2F7DD1);
  Render();
  EXPECT_TRUE(Near(At(100, 480), 255 - 0xC8, 255 - 0x32, 255 - 0x0A, 2)) << "inverted";
  EXPECT_TRUE(Near(At(400, 480), 0, 0, 0, 2)) << "outside the camera";
  EXPECT_TRUE(Near(At(70, 130), 0x2F, 0x7D, 0xD1, 2)) << "the UI is drawn after";
  cam.GetComponent<Invert>()->SetEnabled(false);
  Render();
  EXPECT_TRUE(Near(At(100, 480), 0xC8, 0x32, 0x0A, 2));
}

TEST_F(RenderPixels, SpritesSortByOrderAndSizeByPixelsPerUnit) {
  GameObject& cam = scene.CreateRoot("Camera");
  cam.AddComponent<Camera>().backgroundColor = Color::Black();  // 10 units high: 96 px a unit
  GameObject& red = scene.CreateRoot("Red");
  auto& r = red.AddComponent<SpriteRenderer>();
  r.sprite = Stripes({0xFF0000}, 1);
  r.pixelsPerUnit = 1;  // one unit square
  // Red is created first, so creation order alone would leave it under blue; the sorting order has
  // to lift it.
  r.sortingOrder = 1;
  GameObject& blue = scene.CreateRoot("Blue");
  blue.GetTransform().localPosition = {0.5f, 0};
  // Blue is centred on pixel 318 and 192 wide, covering 222 to 414: 400 is inside and 420 outside.
  blue.GetTransform().localScale = {2, 2};
  auto& b = blue.AddComponent<SpriteRenderer>();
  b.sprite = Stripes({0x0000FF}, 1);
  b.pixelsPerUnit = 1;
  Render();
  EXPECT_TRUE(Near(At(270, 480), 255, 0, 0, 2)) << "the higher order is on top";
  EXPECT_TRUE(Near(At(270 + 130, 480), 0, 0, 255, 2)) << "blue spans two units from x 0.5";
  EXPECT_TRUE(Near(At(270 + 150, 480), 0, 0, 0, 2));
  b.layer = 2;
  cam.GetComponent<Camera>()->cullingMask = 1;
  Render();
  EXPECT_TRUE(Near(At(270 + 130, 480), 0, 0, 0, 2)) << "culled by layer";
}

// Boxes changed alone are drawn over the picture as drawn: every frame must show this
// frame's boxes and none of the last's.
TEST_F(RenderPixels, EffectsThatChangeBoxesAloneShowJustTheirBoxesEachFrame) {
  GameObject& cam = scene.CreateRoot("Camera");
  Camera& camera = cam.AddComponent<Camera>();
  camera.backgroundColor = Color::Hex(0xC8320A);
  camera.viewport = {0, 0, 0.5f, 1};
  Marks& marks = cam.AddComponent<Marks>();
  // The loop counts with the component's own field, so the effect sees the new frame number
  // without being told.
  for (marks.frame = 0; marks.frame < 6; ++marks.frame) {
    Render();
    // The size must be that of the camera's half of the screen, which is what Apply gets as its
    // target; with 540 the expected boxes would lie elsewhere.
    const std::vector<PixelBox> boxes = marks.Boxes(270, 960);
    const std::uint32_t c = marks.Colour();
    int wrong = 0;
    for (int y = 0; y < 960; ++y)
      for (int x = 0; x < 270; ++x) {
        const bool marked = std::any_of(boxes.begin(), boxes.end(),
                                        [&](const PixelBox& b) { return x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1; });
        const rendertest::Rgba p = At(x, y);
        // No tolerance is given, so even a slight change outside the boxes counts. Mistakes are
        // summed to report one failure a frame instead of up to 259200.
        wrong += marked ? !Near(p, (c >> 16) & 0xFF, 0xFF, 0, 0) : !Near(p, 0xC8, 0x32, 0x0A, 0);
      }
    EXPECT_EQ(wrong, 0) << "frame " << marks.frame;
  }
}

}  // namespace
