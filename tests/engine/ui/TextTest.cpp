/*
 * Follows UI text from markup to pixels: markup becomes spans, spans become broken lines, a
 * best-fit search picks a size for a box, and the result is rasterised into a label and drawn. The
 * line-break cases measure their widths with the font that the layout uses, so they do not rest on
 * fixed pixel counts. The best-fit search is held against a slow reference that lays out each size
 * in turn. The label tests read LabelRasterCount before and after a frame and look at the
 * difference, and their pixel checks draw the same content by two routes onto separate software
 * targets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/render/LabelDraw.h"
#include "engine/render/RenderDevice.h"
#include "engine/core/Context.h"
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
// The alpha is written as 128 / 255 because the case that uses it spells its colour 00FF0080, and
// hexadecimal 80 is 128; 0.5 would not compare equal.
const Color kHalfGreen{0, 1, 0, 128 / 255.0f};

// Each expected span lists its text, colour, boldness and size. A closing tag brings back what was
// in force before its opening tag, so in the nested case "b" is bold at 30 and "c" is plain at 52
// again. A tag that is not accepted stays in the text together with its closing tag, since nothing
// was opened for that to close.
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

// Joins the runs of each line, so the line-break cases compare text alone and do not depend on how
// a line is divided into runs.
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
  // The width of one CJK character at size 40 is the unit for the boxes below: three and a half of
  // them leave room for three characters but not for a fourth.
  int cjk = 0, h = 0;
  TTF_SizeUTF8(font, "中", &cjk, &h);
  // Parsing and layout both use size 40, the size the widths are measured at; a width of 0 turns
  // wrapping off.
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
  // The few pixels added to a measured width are slack for rounding, too little for another word.
  TTF_SizeUTF8(font, "Correct answer:", &word, &h);
  EXPECT_EQ(layout("Correct answer: Temple", word + 4), (L{"Correct answer:", "Temple"}));
  // A mark after a space goes with the word before it, never alone onto the next line.
  int line = 0;
  // The box holds the text up to "Temple" but not the mark after it. The mark may not start a
  // line, so "Temple" moves down with it although the word itself would have fitted.
  TTF_SizeUTF8(font, "Correct answer: Temple", &line, &h);
  EXPECT_EQ(layout("Correct answer: Temple ?", line + 2), (L{"Correct answer:", "Temple ?"}));
  int temple = 0;
  TTF_SizeUTF8(font, "Temple", &temple, &h);
  EXPECT_EQ(layout("Temple ?", temple + 2), (L{"Temple ?"})) << "the mark may stick out; the word is not broken";
  // A word longer than the line is broken between its characters.
  int two = 0;
  // With room for about two letters, six letters need three lines. Only the number of lines is
  // checked, as letter widths differ.
  TTF_SizeUTF8(font, "ab", &two, &h);
  EXPECT_EQ(layout("abcdef", two + 2).size(), 3u);
  // Explicit breaks, an empty line included, and no wrapping without a width.
  EXPECT_EQ(layout("上\n\n下 and more words here", 0), (L{"上", "", "下 and more words here"}));
  // Mixed sizes share a baseline; the line is as high as its largest text.
  auto mixed = LayoutText(fonts, ParseRichText("a<size=80>B</size>", true, kBase, false, 40), 0, 0);
  // The lone line holds text at 40 and at 80, and must take the line skip of the 80 font.
  ASSERT_EQ(mixed.lines.size(), 1u);
  EXPECT_EQ(mixed.lines[0].height, TTF_FontLineSkip(fonts.Get(80, false)));
  // An empty line is as high as the text it lies in, not the first text of the label.
  auto blank = LayoutText(fonts, ParseRichText("<size=80>Title</size>\n\nbody", true, kBase, false, 40), 0, 0);
  // Both line breaks come after the closing size tag, so the empty middle line lies in text of
  // size 40 and takes that font's line skip, not the title's.
  ASSERT_EQ(blank.lines.size(), 3u);
  EXPECT_EQ(blank.lines[1].height, TTF_FontLineSkip(font));
}

TEST(UiText, BestFitShrinksUntilTheTextFits) {
  FontLibrary fonts;
  ASSERT_TRUE(fonts.Available());
  auto spans = ParseRichText("中国名胜猜中国名胜猜", true, kBase, false, 80);
  TextLayout layout;
  // The wrap width of 0 keeps the ten characters on one line, so the size has to fall until that
  // line is at most 400 wide.
  int size = FitText(fonts, spans, 80, 20, 0, 400, 200, 0, layout);
  EXPECT_LT(size, 80);
  EXPECT_LE(layout.width, 400);
  // Never below the minimum, even when nothing fits.
  spans = ParseRichText("中国名胜猜中国名胜猜", true, kBase, false, 80);
  // The spans are parsed anew before this call because a fit leaves its chosen sizes in them, and
  // a second search must start from the sizes as written.
  EXPECT_EQ(FitText(fonts, spans, 80, 60, 0, 100, 100, 0, layout), 60);
}

// The fit as it was first written: every size from the top laid out whole until one fits.
int LinearFit(FontLibrary& fonts, std::vector<TextSpan>& spans, int baseSize, int minSize, int wrapWidth, int maxWidth,
              int maxHeight, float align, TextLayout& layout) {
  // Each round scales from these untouched sizes. Scaling the already rounded sizes again would
  // let the rounding errors add up from one round to the next.
  const std::vector<TextSpan> original = spans;
  // Sizes below 1 are ruled out here, and a minimum above the base is brought down to it. The
  // clamp needs its upper bound to be no lower than 1.
  int size = std::max(1, baseSize);
  minSize = std::clamp(minSize, 1, size);
  for (;; --size) {
    // Spans with a size of their own shrink in proportion to the base: a span of 20 in a label of
    // base 40 becomes 15 when size 30 is tried.
    for (std::size_t i = 0; i < spans.size(); ++i)
      spans[i].size = std::max(1, static_cast<int>(std::lround(original[i].size * static_cast<double>(size) / baseSize)));
    layout = LayoutText(fonts, spans, wrapWidth, align);
    // Reaching the minimum ends the search whether or not the text fits, so the loop always
    // finishes and the layout handed back belongs to the size returned.
    if ((layout.height <= maxHeight && layout.width <= maxWidth) || size <= minSize) return size;
  }
}

// Compares with no tolerance. The fatal checks on the counts come before the loops that index both
// layouts, and a failure there leaves this helper but not the test that called it.
void ExpectSameLayout(const TextLayout& a, const TextLayout& b) {
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  ASSERT_EQ(a.lines.size(), b.lines.size());
  for (std::size_t li = 0; li < a.lines.size(); ++li) {
    const LayoutLine &la = a.lines[li], &lb = b.lines[li];
    EXPECT_EQ(std::tie(la.x, la.top, la.ascent, la.height, la.width), std::tie(lb.x, lb.top, lb.ascent, lb.height, lb.width))
        << "line " << li;
    ASSERT_EQ(la.runs.size(), lb.runs.size()) << "line " << li;
    for (std::size_t ri = 0; ri < la.runs.size(); ++ri)
      EXPECT_EQ(std::tie(la.runs[ri].span, la.runs[ri].text, la.runs[ri].x, la.runs[ri].width),
                std::tie(lb.runs[ri].span, lb.runs[ri].text, lb.runs[ri].x, lb.runs[ri].width))
          << "line " << li << " run " << ri;
  }
}

TEST(UiText, BestFitChoosesTheSizeAndLayoutOfTheLinearSearch) {
  FontLibrary fonts;
  ASSERT_TRUE(fonts.Available());
  const struct {
    const char* text;
    int base, min, boxW, boxH;
    bool wrap;
    float align;
  } cases[] = {
      // The house banner's lines at 1080 wide, and at 540 wide.
      {"Every right answer adds a picture to your book · 集齐 84 处名胜", 36, 18, 660, 54, true, 0},
      {"Every right answer adds a picture to your book · 集齐 84 处名胜", 24, 12, 440, 36, true, 0},
      {"From the Great Wall to the sea · 从长城到大海，一关一关玩", 36, 18, 660, 54, true, 0},
      {"Collect all 84 places", 51, 25, 660, 66, true, 0},
      {"AD", 30, 15, 78, 42, true, 0.5f},
      // Wrapping that grows and shrinks line by line as the size falls.
      {"中国名胜猜中国名胜猜中国名胜猜，一关一关玩！", 80, 10, 300, 200, true, 0.5f},
      {"The Forbidden City, Beijing ?", 60, 12, 260, 140, true, 1},
      {"Supercalifragilisticexpialidocious words", 70, 20, 180, 160, true, 0},
      {"第一行\n\n第三行 and more words here", 64, 8, 240, 150, true, 0},
      {"<size=90>大</size>字 and <b>bold</b> text\n<size=20>small</size>", 48, 10, 260, 120, true, 0.5f},
      {"<size=20>more</size> <size=30>kinds</size> <size=40>of</size> <size=50>span</size> <b>than</b> kept", 40, 8, 200,
       90, true, 0},
      // One line only: width alone decides.
      {"中国名胜猜中国名胜猜", 80, 20, 400, 200, false, 0},
      {"Reward in 12 s", 51, 10, 300, 132, false, 0.5f},
      {"two\nlines", 60, 10, 500, 90, false, 0},
      // Nothing fits: the minimum, laid out whole.
      {"中国名胜猜中国名胜猜", 80, 60, 100, 100, false, 0},
      {"a long sentence that cannot fit in a small box at all", 40, 30, 120, 40, true, 0},
      {"x", 40, 10, 0, 0, true, 0},
  };
  // Runs the reference and the search under test on equal copies of the spans, then compares the
  // chosen size, the sizes left in the spans and the whole layout.
  auto expectSame = [&](const char* text, int base, int min, int boxW, int boxH, bool wrap, float align) {
    SCOPED_TRACE(testing::Message() << text << " in " << boxW << "x" << boxH);
    const int wrapWidth = wrap ? boxW : 0;
    auto reference = ParseRichText(text, true, kBase, false, base);
    auto spans = reference;
    TextLayout expected, got;
    const int want = LinearFit(fonts, reference, base, min, wrapWidth, boxW, boxH, align, expected);
    EXPECT_EQ(FitText(fonts, spans, base, min, wrapWidth, boxW, boxH, align, got), want);
    // The reference search has rewritten its spans to the chosen size by now, so this checks that
    // FitText scales and rounds each span in the same way.
    EXPECT_EQ(spans, reference);
    ExpectSameLayout(got, expected);
    // And a few sizes at a time, as over frames.
    for (int step : {1, 3}) {
      // A result of 0 means that none of the sizes tried so far ends the search. From base 40 in
      // steps of 3, the first call covers 40, 39 and 38, and the next starts at 37.
      int from = base, size = 0;
      for (; size == 0; from -= step) {
        // Fresh spans for each call: the scaling is relative to the base, so sizes left by the
        // call before would be shrunk twice.
        spans = ParseRichText(text, true, kBase, false, base);
        size = FitTextFrom(fonts, spans, base, min, from, step, wrapWidth, boxW, boxH, align, got);
      }
      EXPECT_EQ(size, want) << "steps of " << step;
      ExpectSameLayout(got, expected);
    }
  };
  for (const auto& c : cases) expectSame(c.text, c.base, c.min, c.boxW, c.boxH, c.wrap, c.align);
  // Every box height and width in a range, so a box that fits a size to the pixel is met.
  for (int boxH = 10; boxH <= 130; ++boxH) expectSame("集齐 84 处名胜, one by one ?", 40, 8, 200, boxH, true, 0);
  // The text holds its own line break and wrapping is off, so the wider of two fixed lines is set
  // against widths from 40 to 418.
  for (int boxW = 40; boxW <= 420; boxW += 3) expectSame("集齐 84 处\n名胜 · Great Wall", 40, 8, boxW, 100, false, 0);
}

TEST(UiText, ABestFitLabelMadeAheadFindsItsSizeOverFramesAndDrawsAsOneMadeAtOnce) {
  LabelParams p;
  p.text = "Every right answer adds a picture to your book · 集齐 84 处名胜";
  p.color = Color::White();
  p.fontPx = 36;
  p.minFontPx = 18;
  p.bestFit = true;
  p.alignment = TextAnchor::MiddleLeft;
  const Rect box{20, 400, 500, 54};
  // PrepareLabel takes the address of this as the label's owner; the value itself plays no part in
  // the test.
  const char owner = 0;
  // The fatal check inside ends only this lambda. The test goes on after a failure, so the outer
  // context is still put back below.
  auto draw = [&](rendertest::SoftwareTarget& target, RenderDevice& device) {
    device.BeginFrame();
    const CachedLabel* label = PrepareLabel(device, &owner, p, 500, 54);
    ASSERT_NE(label, nullptr);
    DrawLabelInBox(device, *label, box, p.alignment, 1);
    SDL_RenderFlush(target.Renderer());
  };

  // Two targets of one size, so that the label found over frames and the one made at once can be
  // compared pixel by pixel.
  rendertest::SoftwareTarget ahead(540, 960), atOnce(540, 960);
  {
    RenderDevice device(ahead.Renderer());
    int frames = 0;
    const std::uint64_t before = LabelRasterCount();
    // Runs frames until the label is rasterised. The limit of 20 stops a search that never ends,
    // and the check below that fewer were used tells the two apart.
    while (LabelRasterCount() == before && frames < 20) {
      device.BeginFrame();
      PrepareLabelAhead(device, p, 500, 54);
      ++frames;
    }
    EXPECT_GT(frames, 1) << "a long search is spread over frames";
    EXPECT_LT(frames, 20);
    const std::uint64_t made = LabelRasterCount();
    draw(ahead, device);
    EXPECT_EQ(LabelRasterCount(), made) << "the owner finds the label made";
  }
  // Drawn at once where nothing is known of the label yet.
  Context fresh;
  // With a fresh context installed, the second drawing cannot lean on what the first one left in
  // the outer context. The outer one must be back before the test returns, as the fresh one is a
  // local and dies with it.
  Context* outer = Context::Install(&fresh);
  {
    RenderDevice device(atOnce.Renderer());
    draw(atOnce, device);
  }
  Context::Install(outer);
  // The count of lit pixels guards the comparison: two blank targets would also differ nowhere.
  // The text is white, so a red value above 128 marks a pixel of it.
  int differing = 0, lit = 0;
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 540; ++x) {
      rendertest::Rgba a = ahead.Pixel(x, y), b = atOnce.Pixel(x, y);
      differing += a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a;
      lit += a.r > 128;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(lit, 500);
}

TEST(UiText, ALabelIsRasterisedAgainOnlyWhenItsTextSizeColourOrWidthChange) {
  rendertest::SoftwareTarget target(540, 960);
  Scene scene("Text");
  GameObject& canvas = engine::UiBuild::AddCanvas(scene);
  GameObject& o = engine::UiBuild::AddUi(canvas, "Score", {600, 200});
  Text& text = o.AddComponent<Text>();
  text.text = "得分 120";
  FrameRenderer renderer(target.Renderer());
  // Gives the number of labels rasterised by one rendered frame, as a difference, because the
  // counter also holds what was made earlier.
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
  // The changes build on each other, so the order of the cases matters: the last one sets the text
  // that the first one already set, and must therefore cost nothing.
  for (const auto& c : cases) {
    c.change();
    EXPECT_EQ(rastersAfterFrame(), c.rasters) << c.name;
  }
}

// Labels for texts shown next are made one a frame while nothing else is rasterised; the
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
    // Places the tiles at -150, 0 and 150; at 120 wide they stay 30 apart and do not overlap.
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
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(rastersAfterFrame(), 1u) << "one a frame";
  EXPECT_EQ(rastersAfterFrame(), 0u);
  // The upcoming texts are left as they are, so each tile now shows the very text it also
  // announces as next.
  for (int i = 0; i < 3; ++i) tiles[static_cast<std::size_t>(i)]->text = next[i];
  EXPECT_EQ(rastersAfterFrame(), 0u) << "made ahead";
  EXPECT_EQ(rastersAfterFrame(), 0u) << "a text shown is not made again";
  FrameRenderer whole(fresh.Renderer());
  whole.Render(scene, 540, 960, 0);
  // SDL may batch its drawing commands, so both targets are flushed before their pixels are read.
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
