// What the software renderer's shortcuts draw must match, pixel for pixel, what plain SDL
// calls draw: a pre-scaled sprite (including after its size or pixels change; a sprite's
// edges snap to the nearest pixel) and an opaque fill cut into pieces.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteData.h"
#include "tests/engine/RenderTestSupport.h"

using namespace engine;

namespace {

constexpr int kSize = 160;

// A picture with detail in every pixel and soft alpha, so a scaling difference shows.
Sprite Noise(int width, int height) {
  return MakeSprite("test/noise", rendertest::PatternSurface(width, height, [](int x, int y) {
                      const std::uint32_t h = (x * 73856093u) ^ (y * 19349663u);
                      return SDL_Color{static_cast<Uint8>(h & 0xFF), static_cast<Uint8>((h >> 8) & 0xFF),
                                       static_cast<Uint8>((h >> 16) & 0xFF), static_cast<Uint8>(128 + (x + y) % 128)};
                    }));
}

std::string Describe(rendertest::Rgba p) {
  return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + "," + std::to_string(p.a);
}

// The first pixel where the two targets differ, or "" when they are the same.
std::string Difference(const rendertest::SoftwareTarget& a, const rendertest::SoftwareTarget& b) {
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      rendertest::Rgba p = a.Pixel(x, y), q = b.Pixel(x, y);
      if (p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a)
        return "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + Describe(p) + " against " + Describe(q);
    }
  return "";
}

Rect Snapped(Rect r) {
  float x0 = std::round(r.x), y0 = std::round(r.y);
  return {x0, y0, std::round(r.x + r.w) - x0, std::round(r.y + r.h) - y0};
}

struct Draw {
  Rect uv;
  Rect dst;
  Color tint;
};

class RenderCache : public ::testing::Test {
 protected:
  // One frame on each target: `expected` drawn through plain texture copies, `actual`
  // through the sprite path.
  void Frame(const Sprite& sprite, const std::vector<Draw>& draws, const Rect* clip = nullptr) {
    expected.Clear(40, 90, 140);
    actual.Clear(40, 90, 140);
    plain.BeginFrame();
    cached.BeginFrame();
    if (clip) {
      plain.PushClip(*clip);
      cached.PushClip(*clip);
    }
    for (const Draw& d : draws) {
      plain.DrawTexture(plain.SpriteTexture(*sprite.Data()), d.uv, Snapped(d.dst), d.tint);
      cached.DrawSprite(*sprite.Data(), d.uv, d.dst, d.tint);
    }
    if (clip) {
      plain.PopClip();
      cached.PopClip();
    }
    SDL_RenderFlush(expected.Renderer());
    SDL_RenderFlush(actual.Renderer());
  }

  rendertest::SoftwareTarget expected{kSize, kSize};
  rendertest::SoftwareTarget actual{kSize, kSize};
  RenderDevice plain{expected.Renderer()};
  RenderDevice cached{actual.Renderer()};
};

TEST_F(RenderCache, APreScaledSpriteMatchesScalingWhileDrawingThroughSizeAndPixelChanges) {
  Sprite sprite = Noise(37, 23);
  const Rect whole{0, 0, 1, 1};
  const Rect clip{10, 10, 140, 140};
  struct Case {
    const char* name;
    std::vector<Draw> draws;
    const Rect* clip;
  };
  const std::vector<Case> cases = {
      {"grown", {{whole, {12, 20, 90, 61}, {1, 1, 1, 1}}}, nullptr},
      {"shrunk, fractional place", {{whole, {30.6f, 44.3f, 20.7f, 13.2f}, {1, 1, 1, 1}}}, nullptr},
      {"tinted and faded", {{whole, {5, 5, 120, 80}, {1, 0.5f, 0.25f, 0.6f}}}, nullptr},
      {"part of the picture", {{{0, 0, 0.5f, 1}, {20, 20, 100, 50}, {1, 1, 1, 1}}}, nullptr},
      {"a part reaching past the picture", {{{0.5f, -0.25f, 0.75f, 1}, {20, 20, 100, 50}, {1, 1, 1, 1}}}, nullptr},
      {"inside a clip", {{whole, {20, 30, 100, 70}, {1, 1, 1, 1}}}, &clip},
      {"cut by a clip", {{whole, {0, 60, 120, 120}, {1, 1, 1, 1}}}, &clip},
      {"over the edge of the target", {{whole, {100, 100, 90, 90}, {1, 1, 1, 1}}}, nullptr},
      {"one picture at two sizes", {{whole, {0, 0, 60, 40}, {1, 1, 1, 1}}, {whole, {70, 70, 80, 50}, {1, 1, 1, 1}}}, nullptr},
  };
  // Each case several frames in a row, so later frames draw from the cache, then the
  // next case's sizes replace it.
  for (const Case& c : cases) {
    for (int frame = 0; frame < 3; ++frame) {
      Frame(sprite, c.draws, c.clip);
      EXPECT_EQ(Difference(expected, actual), "") << c.name << ", frame " << frame;
    }
  }
  // Back to the first size after the others, then new pixels at that size.
  for (int frame = 0; frame < 2; ++frame) Frame(sprite, cases[0].draws);
  EXPECT_EQ(Difference(expected, actual), "") << "first size again";
  SDL_Surface* pixels = sprite.Data()->Pixels();
  for (int y = 0; y < pixels->h; ++y)
    for (int x = 0; x < pixels->w; ++x) static_cast<Uint8*>(pixels->pixels)[y * pixels->pitch + x * 4 + 1] ^= 0xFF;
  ++sprite.Data()->version;
  Frame(sprite, cases[0].draws);
  EXPECT_EQ(Difference(expected, actual), "") << "after the pixels changed";
}

// A camera's picture placed by float arithmetic lands a hair off its clip's edge; it must
// still take the pre-scaled path rather than be scaled from full size every frame.
// Opaque pictures are copied rather than blended; it must not show.
TEST_F(RenderCache, AnOpaquePictureCopiedMatchesItBlended) {
  Sprite sprite = Noise(41, 29);
  SDL_Surface* pixels = sprite.Data()->Pixels();
  for (int y = 0; y < pixels->h; ++y)
    for (int x = 0; x < pixels->w; ++x) static_cast<Uint8*>(pixels->pixels)[y * pixels->pitch + x * 4 + 3] = 255;
  const Rect whole{0, 0, 1, 1};
  for (Color tint : {Color{1, 1, 1, 1}, Color{1, 0.5f, 0.25f, 1}, Color{1, 1, 1, 0.5f}}) {
    for (int frame = 0; frame < 3; ++frame) {
      Frame(sprite, {{whole, {12, 20, 90, 61}, tint}});
      EXPECT_EQ(Difference(expected, actual), "") << "frame " << frame << ", alpha " << tint.a;
    }
  }
}

TEST_F(RenderCache, APictureAHairOutsideItsClipIsDrawnPreScaled) {
  Sprite sprite = Noise(37, 23);
  const Rect clip{10, 10, 140, 140};
  for (int frame = 0; frame < 3; ++frame) {
    Frame(sprite, {{{0, 0, 1, 1}, {9.99996f, 10.00002f, 100, 70}, {1, 1, 1, 1}}}, &clip);
    EXPECT_EQ(Difference(expected, actual), "") << "frame " << frame;
  }
  EXPECT_EQ(cached.ScaledCopiesOf(sprite.Data()->id), 1);
}

// The picture a quiz shows next is readied in the frames before: its texture made in one
// frame and filled a quarter a frame after, its pre-scaled copy in the next, never in a
// frame that made a picture already. The frame that shows it then makes nothing and draws
// what making it there would have (a picture opaque but for its last row is blended).
TEST_F(RenderCache, ASpriteReadiedAheadIsDrawnAsIfMadeInItsFrame) {
  Sprite softEdged = Noise(43, 31), opaqueButLastRow = Noise(43, 31);
  SDL_Surface* pixels = opaqueButLastRow.Data()->Pixels();
  for (int y = 0; y + 1 < pixels->h; ++y)
    for (int x = 0; x < pixels->w; ++x) static_cast<Uint8*>(pixels->pixels)[y * pixels->pitch + x * 4 + 3] = 255;
  for (const Sprite* next : {&softEdged, &opaqueButLastRow}) {
    Sprite now = Noise(41, 29);
    const Rect place{12.4f, 20, 90, 61};
    const std::uint64_t id = next->Data()->id;
    auto frame = [&](const Sprite& shown) {
      Frame(shown, {{{0, 0, 1, 1}, place, {1, 1, 1, 1}}});
      cached.PrepareSprite(*next->Data(), {0, 0, 1, 1}, place);
    };
    frame(now);
    EXPECT_FALSE(cached.HoldsTextureOf(id)) << "the frame uploaded a picture of its own";
    int frames = 0;
    while (!cached.HoldsTextureOf(id) && frames < 20) {
      frame(now);
      ++frames;
    }
    EXPECT_EQ(frames, 5) << "made, then filled a quarter a frame";
    EXPECT_EQ(cached.ScaledCopiesOf(id), 0) << "two steps in one frame";
    frame(now);
    EXPECT_EQ(cached.ScaledCopiesOf(id), 1);
    Frame(*next, {{{0, 0, 1, 1}, place, {1, 1, 1, 1}}});
    EXPECT_EQ(Difference(expected, actual), "");
    EXPECT_EQ(cached.ScaledCopiesOf(id), 1);
  }
}

// Readying a picture takes the textures of one gone before when they fit (SDL would clear
// new ones): every pixel is written again, so nothing of the old picture shows.
TEST(RenderCacheSpares, APictureReadiedInTheTexturesOfOneGoneDrawsAsIfMadeAnew) {
  rendertest::SoftwareTarget expected(320, 320), actual(320, 320);
  RenderDevice plain(expected.Renderer()), cached(actual.Renderer());
  const Rect place{8.4f, 10, 290, 233};  // pre-scaled to a picture's size too
  auto frame = [&](const Sprite& shown, const Sprite* next) {
    expected.Clear(40, 90, 140);
    actual.Clear(40, 90, 140);
    plain.BeginFrame();
    cached.BeginFrame();
    plain.DrawTexture(plain.SpriteTexture(*shown.Data()), {0, 0, 1, 1}, Snapped(place), {1, 1, 1, 1});
    cached.DrawSprite(*shown.Data(), {0, 0, 1, 1}, place, {1, 1, 1, 1});
    if (next) cached.PrepareSprite(*next->Data(), {0, 0, 1, 1}, place);
    SDL_RenderFlush(expected.Renderer());
    SDL_RenderFlush(actual.Renderer());
  };
  Sprite gone = Noise(300, 240), shown = Noise(300, 240), next = Noise(300, 240);
  for (int k = 0; k < 2; ++k) {
    SDL_Surface* pixels = (k == 0 ? shown : next).Data()->Pixels();
    for (int y = 0; y < pixels->h; ++y)
      for (int x = 0; x < pixels->w; ++x) static_cast<Uint8*>(pixels->pixels)[y * pixels->pitch + x * 4 + k] ^= 0xFF;
  }
  for (int i = 0; i < 3; ++i) frame(gone, &shown);
  for (int i = 0; i < 8; ++i) frame(gone, &shown);
  ASSERT_EQ(cached.ScaledCopiesOf(shown.Data()->id), 1);
  frame(shown, nullptr);
  EXPECT_EQ(Difference(expected, actual), "");
  gone = Sprite();  // its texture and pre-scaled copy are spares now
  for (int i = 0; i < 8; ++i) frame(shown, &next);
  ASSERT_EQ(cached.ScaledCopiesOf(next.Data()->id), 1);
  frame(next, nullptr);
  EXPECT_EQ(Difference(expected, actual), "");
}

// A copy too big for one frame's step is scaled a band of rows a frame, from a spare or a
// new texture; drawn, it is what scaling while drawing gives.
TEST(RenderCacheSpares, ALargeCopyReadiedInBandsDrawsAsIfMadeInItsFrame) {
  rendertest::SoftwareTarget expected(620, 480), actual(620, 480);
  RenderDevice plain(expected.Renderer()), cached(actual.Renderer());
  const Rect place{3.4f, 7, 611, 466};
  Sprite shown = Noise(600, 450), next = Noise(600, 450), later = Noise(600, 450);
  auto frame = [&](const Sprite& now, const Sprite* upcoming) {
    expected.Clear(40, 90, 140);
    actual.Clear(40, 90, 140);
    plain.BeginFrame();
    cached.BeginFrame();
    plain.DrawTexture(plain.SpriteTexture(*now.Data()), {0, 0, 1, 1}, Snapped(place), {1, 1, 1, 1});
    cached.DrawSprite(*now.Data(), {0, 0, 1, 1}, place, {1, 1, 1, 1});
    if (upcoming) cached.PrepareSprite(*upcoming->Data(), {0, 0, 1, 1}, place);
    SDL_RenderFlush(expected.Renderer());
    SDL_RenderFlush(actual.Renderer());
  };
  for (const Sprite* upcoming : {&next, &later}) {
    const Sprite& now = upcoming == &next ? shown : next;
    frame(now, upcoming);
    int frames = 0;
    while (cached.ScaledCopiesOf(upcoming->Data()->id) == 0 && frames < 40) {
      frame(now, upcoming);
      ++frames;
    }
    // Made and filled (five steps), then the copy in more than one.
    EXPECT_GT(frames, 6) << "the copy in one step";
    EXPECT_LT(frames, 40);
    frame(*upcoming, nullptr);
    EXPECT_EQ(Difference(expected, actual), "");
  }
}

TEST_F(RenderCache, AnOpaqueFillInPiecesCoversExactlyItsRectangle) {
  struct Case {
    Rect rect;
    bool clipped;
  };
  // Ragged starts and ends around the 4- and 16-pixel runs, off the left edge, and a clip
  // that cuts through.
  const Case cases[] = {{{1, 3, 37, 9}, false},  {{4, 3, 64, 9}, false},    {{7, 20, 130, 40}, false},
                        {{-5, 70, 90, 7}, false}, {{3, 90, 150, 30}, true}, {{150, 5, 30, 10}, false},
                        {{9, 130, 15, 20}, false}};
  const Rect clip{13, 95, 101, 20};
  for (const Case& c : cases) {
    expected.Clear(10, 20, 30);
    actual.Clear(10, 20, 30);
    SDL_Renderer* r = expected.Renderer();
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 250, 200, 100, 255);
    SDL_Rect raw{static_cast<int>(c.rect.x), static_cast<int>(c.rect.y), static_cast<int>(c.rect.w), static_cast<int>(c.rect.h)};
    SDL_Rect rawClip{13, 95, 101, 20};
    if (c.clipped) SDL_RenderSetClipRect(r, &rawClip);
    SDL_RenderFillRect(r, &raw);
    SDL_RenderSetClipRect(r, nullptr);
    if (c.clipped) cached.PushClip(clip);
    cached.FillRect(c.rect, Color::Hex(0xFAC864));
    if (c.clipped) cached.PopClip();
    SDL_RenderFlush(r);
    SDL_RenderFlush(actual.Renderer());
    EXPECT_EQ(Difference(expected, actual), "") << c.rect.x << ", " << c.rect.w;
  }
}

}  // namespace
