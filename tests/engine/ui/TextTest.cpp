#include <gtest/gtest.h>

#include "engine/render/FontLibrary.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "tests/engine/RenderTestSupport.h"

using namespace engine;

namespace {

const Color kBase = Color::Black();
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kHalfGreen{0, 1, 0, 128 / 255.0f};

TEST(UiText, RichTextSpans) {
  const struct {
    const char* name;
    const char* text;
    std::vector<TextSpan> spans;
  } cases[] = {
      {"plain", "北京 Beijing", {{"北京 Beijing", kBase, false, 52}}},
      {"quoted colour, then plain", "<color='#FF0000'>红</color>字", {{"红", kRed, false, 52}, {"字", kBase, false, 52}}},
      {"eight digits carry alpha", "<color=#00FF0080>g</color>", {{"g", kHalfGreen, false, 52}}},
      {"two lines of the review text",
       "<color='#FF0000'>Player answer: 天坛</color>\n<color='#0000FF'>Correct answer: 天壇</color>",
       {{"Player answer: 天坛", kRed, false, 52}, {"\n", kBase, false, 52}, {"Correct answer: 天壇", kBlue, false, 52}}},
      {"nested kinds", "<b>a<size=30>b</size></b>c", {{"a", kBase, true, 52}, {"b", kBase, true, 30}, {"c", kBase, false, 52}}},
      {"nested colours pop in order", "<color=#FF0000>r<color=#0000FF>b</color>r</color>",
       {{"r", kRed, false, 52}, {"b", kBlue, false, 52}, {"r", kRed, false, 52}}},
      {"unknown tags are text", "<i>x</i>", {{"<i>x</i>", kBase, false, 52}}},
      {"a bad colour is text", "<color='#FF00'>x</color>", {{"<color='#FF00'>x</color>", kBase, false, 52}}},
      {"a closing tag with nothing open is text", "a</b>", {{"a</b>", kBase, false, 52}}},
      {"an unclosed tag runs to the end", "<b>bold", {{"bold", kBase, true, 52}}},
      {"a lone angle bracket", "1 < 2 <b>x</b>", {{"1 < 2 ", kBase, false, 52}, {"x", kBase, true, 52}}},
      {"size must be a number", "<size=big>x</size>", {{"<size=big>x</size>", kBase, false, 52}}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseRichText(c.text, true, kBase, false, 52), c.spans) << c.name;
  // With rich text off, markup is shown as written.
  EXPECT_EQ(ParseRichText("<b>x</b>", false, kBase, false, 52), (std::vector<TextSpan>{{"<b>x</b>", kBase, false, 52}}));
  // Regression: a <size=N> tag is in canvas units, so it shrinks with the screen as the base
  // size does (on a 960-high screen it drew twice too large).
  EXPECT_EQ(ParseRichText("a<size=40>b</size>", true, kBase, false, 26, 0.5f),
            (std::vector<TextSpan>{{"a", kBase, false, 26}, {"b", kBase, false, 20}}));
}

std::vector<std::string> Lines(const TextLayout& layout) {
  std::vector<std::string> lines;
  for (const auto& line : layout.lines) {
    std::string text;
    for (const auto& run : line.runs) text += run.text;
    lines.push_back(text);
  }
  return lines;
}

TEST(UiText, LinesBreakBetweenWordsAndBetweenAnyCjkCharacters) {
  FontLibrary fonts;
  ASSERT_TRUE(fonts.Available()) << "the CJK font must be installed";
  TTF_Font* font = fonts.Get(40, false);
  int cjk = 0, h = 0;
  TTF_SizeUTF8(font, "中", &cjk, &h);
  auto layout = [&](const char* text, int width) {
    return Lines(LayoutText(fonts, ParseRichText(text, true, kBase, false, 40), width, 0));
  };
  using L = std::vector<std::string>;
  // Five CJK characters in a line room for three and a bit.
  EXPECT_EQ(layout("中国名胜猜", cjk * 3 + cjk / 2), (L{"中国名", "胜猜"}));
  // Closing punctuation stays with the character before it.
  EXPECT_EQ(layout("中国名，胜猜", cjk * 3 + cjk / 2), (L{"中国", "名，胜", "猜"}));
  // Words wrap whole; the space where a line wraps goes.
  int word = 0;
  TTF_SizeUTF8(font, "Correct answer:", &word, &h);
  EXPECT_EQ(layout("Correct answer: Temple", word + 4), (L{"Correct answer:", "Temple"}));
  // A mark after a space goes with the word before it, never alone onto the next line.
  int line = 0;
  TTF_SizeUTF8(font, "Correct answer: Temple", &line, &h);
  EXPECT_EQ(layout("Correct answer: Temple ?", line + 2), (L{"Correct answer:", "Temple ?"}));
  int temple = 0;
  TTF_SizeUTF8(font, "Temple", &temple, &h);
  EXPECT_EQ(layout("Temple ?", temple + 2), (L{"Temple ?"})) << "the mark may stick out; the word is not broken";
  // A word longer than the line is broken between its characters.
  int two = 0;
  TTF_SizeUTF8(font, "ab", &two, &h);
  EXPECT_EQ(layout("abcdef", two + 2).size(), 3u);
  // Explicit breaks, an empty line included, and no wrapping without a width.
  EXPECT_EQ(layout("上\n\n下 and more words here", 0), (L{"上", "", "下 and more words here"}));
  // Mixed sizes share a baseline; the line is as high as its largest text.
  auto mixed = LayoutText(fonts, ParseRichText("a<size=80>B</size>", true, kBase, false, 40), 0, 0);
  ASSERT_EQ(mixed.lines.size(), 1u);
  EXPECT_EQ(mixed.lines[0].height, TTF_FontLineSkip(fonts.Get(80, false)));
  // An empty line is as high as the text it lies in, not the first text of the label.
  auto blank = LayoutText(fonts, ParseRichText("<size=80>Title</size>\n\nbody", true, kBase, false, 40), 0, 0);
  ASSERT_EQ(blank.lines.size(), 3u);
  EXPECT_EQ(blank.lines[1].height, TTF_FontLineSkip(font));
}

TEST(UiText, BestFitShrinksUntilTheTextFits) {
  FontLibrary fonts;
  ASSERT_TRUE(fonts.Available());
  auto spans = ParseRichText("中国名胜猜中国名胜猜", true, kBase, false, 80);
  TextLayout layout;
  int size = FitText(fonts, spans, 80, 20, 0, 400, 200, 0, layout);
  EXPECT_LT(size, 80);
  EXPECT_LE(layout.width, 400);
  // Never below the minimum, even when nothing fits.
  spans = ParseRichText("中国名胜猜中国名胜猜", true, kBase, false, 80);
  EXPECT_EQ(FitText(fonts, spans, 80, 60, 0, 100, 100, 0, layout), 60);
}

TEST(UiText, ALabelIsRasterisedAgainOnlyWhenItsTextSizeColourOrWidthChange) {
  rendertest::SoftwareTarget target(540, 960);
  Scene scene("Text");
  GameObject& canvas = engine::UiBuild::AddCanvas(scene);
  GameObject& o = engine::UiBuild::AddUi(canvas, "Score", {600, 200});
  Text& text = o.AddComponent<Text>();
  text.text = "得分 120";
  FrameRenderer renderer(target.Renderer());
  auto rastersAfterFrame = [&] {
    std::uint64_t before = LabelRasterCount();
    renderer.Render(scene, 540, 960, 0);
    return LabelRasterCount() - before;
  };
  EXPECT_EQ(rastersAfterFrame(), 1u);
  EXPECT_EQ(rastersAfterFrame(), 0u) << "unchanged";
  const struct {
    const char* name;
    std::function<void()> change;
    std::uint64_t rasters;
  } cases[] = {
      {"text", [&] { text.text = "得分 130"; }, 1},
      {"size", [&] { text.fontSize = 60; }, 1},
      {"colour", [&] { text.color = Color::Hex(0xE8503A); }, 1},
      {"alpha only (a fade)", [&] { text.color.a = 0.5f; }, 0},
      {"width", [&] { o.Rect().sizeDelta.x = 700; }, 1},
      {"height", [&] { o.Rect().sizeDelta.y = 300; }, 0},
      {"position", [&] { o.Rect().anchoredPosition = {10, 10}; }, 0},
      {"same text set again", [&] { text.text = "得分 130"; }, 0},
  };
  for (const auto& c : cases) {
    c.change();
    EXPECT_EQ(rastersAfterFrame(), c.rasters) << c.name;
  }
}

// Labels for texts shown next are made a few a frame while nothing else is rasterised; the
// frame that shows them rasterises nothing and draws what a fresh renderer draws.
TEST(UiText, TextsShownNextAreRasterisedAheadInQuietFrames) {
  rendertest::SoftwareTarget target(540, 960), fresh(540, 960);
  Scene scene("Tiles");
  GameObject& canvas = engine::UiBuild::AddCanvas(scene);
  const char* now[] = {"山", "水", "云"};
  const char* next[] = {"东", "西", "南"};
  std::vector<Text*> tiles;
  for (int i = 0; i < 3; ++i) {
    GameObject& o = engine::UiBuild::AddUi(canvas, "Tile", {120, 120});
    o.Rect().anchoredPosition = {-150.0f + 150 * i, 0};
    Text& text = o.AddComponent<Text>();
    text.text = now[i];
    text.upcoming = next[i];
    tiles.push_back(&text);
  }
  FrameRenderer renderer(target.Renderer());
  auto rastersAfterFrame = [&] {
    std::uint64_t before = LabelRasterCount();
    renderer.Render(scene, 540, 960, 0);
    return LabelRasterCount() - before;
  };
  EXPECT_EQ(rastersAfterFrame(), 3u) << "the frame that rasterised what it shows makes nothing ahead";
  EXPECT_EQ(rastersAfterFrame(), 2u);
  EXPECT_EQ(rastersAfterFrame(), 1u);
  EXPECT_EQ(rastersAfterFrame(), 0u);
  for (int i = 0; i < 3; ++i) tiles[static_cast<std::size_t>(i)]->text = next[i];
  EXPECT_EQ(rastersAfterFrame(), 0u) << "made ahead";
  EXPECT_EQ(rastersAfterFrame(), 0u) << "a text shown is not made again";
  FrameRenderer whole(fresh.Renderer());
  whole.Render(scene, 540, 960, 0);
  SDL_RenderFlush(target.Renderer());
  SDL_RenderFlush(fresh.Renderer());
  int differing = 0;
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 540; ++x) {
      rendertest::Rgba p = target.Pixel(x, y), q = fresh.Pixel(x, y);
      differing += p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a;
    }
  EXPECT_EQ(differing, 0);
}

}  // namespace
