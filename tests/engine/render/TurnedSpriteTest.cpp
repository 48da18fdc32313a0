// Turned sprites in the software renderer are turned by our own blit, not drawn as SDL's
// triangles: they must land in the same place with the same colours, and their edges and
// soft parts must come out smooth, with nothing written outside them.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteData.h"
#include "engine/render/TurnedBlit.h"
#include "tests/engine/RenderTestSupport.h"

using namespace engine;

namespace {

constexpr int kSize = 160;

// A disc whose alpha fades out to a soft rim, so that it has no hard edge, where sampling
// the nearest pixel and sampling between pixels differ by design. With `ramps` red grows
// to the right and green downwards, so that a wrong turn or mirror shows in the colours;
// else it is pale yellow all over, and its ink centred on the disc's centre.
Sprite Disc(int size, bool ramps) {
  return MakeSprite("test/disc", rendertest::PatternSurface(size, size, [&](int x, int y) {
                      const float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
                      return SDL_Color{
                          ramps ? static_cast<Uint8>(255 * x / (size - 1)) : Uint8{255},
                          ramps ? static_cast<Uint8>(255 * y / (size - 1)) : Uint8{255}, 160,
                          static_cast<Uint8>(255 * std::clamp(1.3f - 1.3f * std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f))};
                    }));
}

struct Turn {
  const char* name;
  Vec2 centre;
  float degrees;
  Vec2 size;  // negative: mirrored
  Color tint;
  Rect uv;
  const Rect* clip;
};

// The corners of a turned rectangle: bottom-left, bottom-right, top-right, top-left.
void Corners(const Turn& t, Vec2 out[4]) {
  const float c = std::cos(t.degrees * 3.14159265f / 180), s = std::sin(t.degrees * 3.14159265f / 180);
  const Vec2 local[4] = {{-t.size.x / 2, t.size.y / 2}, {t.size.x / 2, t.size.y / 2}, {t.size.x / 2, -t.size.y / 2},
                         {-t.size.x / 2, -t.size.y / 2}};
  for (int i = 0; i < 4; ++i) out[i] = {t.centre.x + c * local[i].x - s * local[i].y, t.centre.y + s * local[i].x + c * local[i].y};
}

// How far the frame is from the background, and where that lies.
struct Ink {
  double total = 0, x = 0, y = 0;
};
Ink InkOf(const rendertest::SoftwareTarget& t) {
  Ink ink;
  for (int y = 0; y < t.Height(); ++y)
    for (int x = 0; x < t.Width(); ++x) {
      const rendertest::Rgba p = t.Pixel(x, y);
      const double d = std::abs(p.r - 40) + std::abs(p.g - 90) + std::abs(p.b - 140);
      ink.total += d;
      ink.x += d * (x + 0.5);
      ink.y += d * (y + 0.5);
    }
  if (ink.total > 0) ink.x /= ink.total, ink.y /= ink.total;
  return ink;
}

double MeanDifference(const rendertest::SoftwareTarget& a, const rendertest::SoftwareTarget& b) {
  long total = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const rendertest::Rgba p = a.Pixel(x, y), q = b.Pixel(x, y);
      total += std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
    }
  return static_cast<double>(total) / (a.Width() * a.Height());
}

TEST(TurnedSprite, LooksLikeTheSpriteDrawnAsTrianglesCentredWhereItBelongs) {
  rendertest::SoftwareTarget expected(kSize, kSize), actual(kSize, kSize);
  RenderDevice triangles(expected.Renderer()), turned(actual.Renderer());
  turned.DrawsInto(actual.Surface());
  const Sprite ramps = Disc(64, true), white = Disc(64, false);
  const Rect whole{0, 0, 1, 1};
  const Rect clip{30, 20, 90, 70};
  const Turn turns[] = {
      {"a little", {80, 80}, 12, {90, 90}, {1, 1, 1, 1}, whole, nullptr},
      {"a quarter", {80, 80}, 90, {70, 110}, {1, 1, 1, 1}, whole, nullptr},
      {"upside down, fractional place", {77.3f, 81.6f}, 200, {50.5f, 50.5f}, {1, 1, 1, 1}, whole, nullptr},
      {"mirrored", {80, 80}, 33, {-80, 80}, {1, 1, 1, 1}, whole, nullptr},
      {"tinted and faded", {80, 80}, 47, {100, 100}, {1, 0.6f, 0.3f, 0.55f}, whole, nullptr},
      {"grown", {80, 80}, 25, {150, 150}, {1, 1, 1, 1}, whole, nullptr},
      {"small", {40.25f, 50.5f}, 71, {14, 14}, {1, 1, 1, 1}, whole, nullptr},
      {"part of the picture", {80, 80}, 140, {60, 120}, {1, 1, 1, 1}, {0, 0, 0.5f, 1}, nullptr},
      {"cut by a clip", {90, 60}, 38, {100, 100}, {1, 1, 1, 1}, whole, &clip},
      {"over the target's edge", {150, 10}, 64, {100, 100}, {1, 1, 1, 1}, whole, nullptr},
  };
  for (const Turn& t : turns) {
    for (const Sprite* sprite : {&ramps, &white}) {
      // Twice: the second frame draws from the picture kept from the first.
      for (int frame = 0; frame < 2; ++frame) {
        for (auto* target : {&expected, &actual}) target->Clear(40, 90, 140);
        for (RenderDevice* device : {&triangles, &turned}) {
          device->BeginFrame();
          if (t.clip) device->PushClip(*t.clip);
        }
        Vec2 corners[4];
        Corners(t, corners);
        triangles.DrawQuad(triangles.SpriteTexture(*sprite->Data()), t.uv, corners, QuadColors{{t.tint, t.tint, t.tint, t.tint}});
        turned.DrawTurnedSprite(*sprite->Data(), t.uv, corners, t.tint);
        for (RenderDevice* device : {&triangles, &turned}) {
          if (t.clip) device->PopClip();
          SDL_RenderFlush(device->Renderer());
        }
        // Sampling between pixels differs from taking the nearest by a step of the ramps
        // here and there, and by more only along a hard edge; a wrong place, turn, mirror
        // or colour differs over many pixels. The triangles land up to a pixel off and a
        // little wider: the ink must be as much, and where the disc's centre is.
        const Ink a = InkOf(expected), b = InkOf(actual);
        EXPECT_LT(MeanDifference(expected, actual), 4.0) << t.name;
        EXPECT_NEAR(b.total / a.total, 1.0, 0.12) << t.name;
        if (sprite == &white && t.uv == whole && !t.clip && t.centre.x < 100) {
          EXPECT_NEAR(b.x, t.centre.x, 0.1) << t.name;
          EXPECT_NEAR(b.y, t.centre.y, 0.1) << t.name;
        }
        if (t.clip) {
          for (int x = 0; x < kSize; ++x) EXPECT_TRUE(rendertest::Near(actual.Pixel(x, 19), 40, 90, 140, 0)) << t.name << " " << x;
        }
      }
    }
  }
}

// A sprite can go while the frame that drew it is still being recorded (a tap handled by
// the GUI pass loads another scene): what it was drawn with must last until the frame is.
TEST(TurnedSprite, ASpriteGoneBeforeItsFrameIsDrawnStillDrawsInIt) {
  rendertest::SoftwareTarget target(kSize, kSize);
  RenderDevice device(target.Renderer());
  device.DrawsInto(target.Surface());
  target.Clear(40, 90, 140);
  {
    RenderDevice::Recording frame(device);
    device.BeginFrame();
    {
      const Sprite sprite = Disc(64, false);
      Vec2 corners[4];
      Corners({"gone", {80, 80}, 30, {100, 100}, {1, 1, 1, 1}, {0, 0, 1, 1}, nullptr}, corners);
      device.DrawTurnedSprite(*sprite.Data(), {0, 0, 1, 1}, corners, {1, 1, 1, 1});
    }
    EXPECT_TRUE(rendertest::Near(target.Pixel(80, 80), 40, 90, 140, 0)) << "drawn before the frame ends";
  }
  EXPECT_TRUE(rendertest::Near(target.Pixel(80, 80), 255, 255, 160, 8));
}

// The blit itself: an opaque square turned by 45 degrees, and pictures it must not darken.
SDL_Surface* Opaque(SurfacePtr& s, int w, int h, std::uint32_t rgba) {
  s = MakeRgbaSurface(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = rgba >> 24, p[1] = rgba >> 16 & 0xFF, p[2] = rgba >> 8 & 0xFF, p[3] = rgba & 0xFF;
    }
  return s.get();
}

TEST(TurnedBlit, CoversTheTurnedRectangleWithSoftEdgesAndNothingElseTheSameInAnyArea) {
  SurfacePtr s;
  const TurnedPicture picture = ScaledPicture(*Opaque(s, 8, 8, 0xFFFFFFFF), {0, 0, 8, 8}, 40, 40);
  const float k = std::sqrt(0.5f);
  const TurnedPlacement at{{50.3f, 50.3f - 20 / k}, {k, k}, {-k, k}};  // the top corner up, centre (50.3, 50.3)
  const SDL_Rect reach = TurnedReach(40, 40, at);
  constexpr int kSide = 100;
  std::vector<std::uint32_t> whole(kSide * kSide, 0xFF000000);
  BlendTurned(picture, at, {255, 255, 255, 255}, reach.x, reach, whole.data(), kSide * 4);
  double coverage = 0;
  int soft = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const std::uint32_t p = whole[static_cast<std::size_t>(y) * kSide + x];
      const int level = static_cast<int>(p & 0xFF);
      coverage += level / 255.0;
      soft += level > 0 && level < 255;
      // Inside the square full white, outside untouched, judged by the distance from the
      // centre along the square's axes; grey between, never tinged.
      const float px = x + 0.5f - 50.3f, py = y + 0.5f - 50.3f;
      const float inside = std::max(std::fabs(px + py), std::fabs(py - px)) * k;
      if (inside < 19) {
        EXPECT_EQ(p, 0xFFFFFFFFu) << x << ", " << y;
      } else if (inside > 21) {
        EXPECT_EQ(p, 0xFF000000u) << x << ", " << y;
      } else {
        EXPECT_EQ(p, 0xFF000000u | level << 16 | level << 8 | level) << x << ", " << y;
      }
    }
  EXPECT_NEAR(coverage, 40.0 * 40.0, 40.0);  // the square's area, edges included
  EXPECT_GE(soft, 4 * 28);  // the edges are antialiased all round: a soft pixel a row at least

  // Drawn again a piece at a time, as damaged areas are, it comes out the same.
  std::vector<std::uint32_t> pieces(kSide * kSide, 0xFF000000);
  for (SDL_Rect piece : {SDL_Rect{0, 0, 47, 53}, SDL_Rect{47, 0, 53, 53}, SDL_Rect{0, 53, 61, 47}, SDL_Rect{61, 53, 39, 47}})
    BlendTurned(picture, at, {255, 255, 255, 255}, reach.x, Intersection(piece, reach), pieces.data(), kSide * 4);
  EXPECT_EQ(pieces, whole);
}

TEST(TurnedBlit, KeepsColoursTintsAndTheColourOfHalfTransparentPixels) {
  struct Case {
    const char* name;
    std::uint32_t left, right;  // two source pixels, RGBA
    int scaledWidth;            // 2: as they are; 1: averaged
    SDL_Color tint;
    std::uint32_t under;     // ARGB
    std::uint32_t expected;  // at the left pixel's centre, ARGB
  };
  // Over transparent black a pixel comes out premultiplied.
  const Case cases[] = {
      {"as it is", 0xC08040FF, 0xC08040FF, 2, {255, 255, 255, 255}, 0, 0xFFC08040},
      {"tinted", 0xC08040FF, 0xC08040FF, 2, {255, 128, 0, 255}, 0, 0xFFC04000},
      {"faded", 0xC08040FF, 0xC08040FF, 2, {255, 255, 255, 128}, 0, 0x80604020},
      {"half transparent", 0xC0804080, 0xC0804080, 2, {255, 255, 255, 255}, 0, 0x80604020},
      {"over a colour", 0xFFFFFF80, 0xFFFFFF80, 2, {255, 255, 255, 255}, 0xFF0000FF, 0xFF8080FF},
      // Averaged with a transparent pixel of another colour, the colour stays.
      {"shrunk beside a transparent pixel", 0xFF0000FF, 0x00FF0000, 1, {255, 255, 255, 255}, 0, 0x80800000},
  };
  for (const Case& c : cases) {
    SurfacePtr s = MakeRgbaSurface(2, 1);
    for (int i = 0; i < 2; ++i) {
      auto* p = static_cast<Uint8*>(s->pixels) + i * 4;
      const std::uint32_t v = i == 0 ? c.left : c.right;
      p[0] = v >> 24, p[1] = v >> 16 & 0xFF, p[2] = v >> 8 & 0xFF, p[3] = v & 0xFF;
    }
    const TurnedPicture picture = ScaledPicture(*s, {0, 0, 2, 1}, c.scaledWidth, 1);
    // Grown so that the left pixel's centre falls on the centre of screen pixel (4, 4),
    // which then samples that pixel alone.
    const float scale = 8.0f * 2 / c.scaledWidth;
    const TurnedPlacement at{{4.5f - scale / 2, 0.5f}, {scale, 0}, {0, 8}};
    std::vector<std::uint32_t> out(24 * 12, c.under);
    BlendTurned(picture, at, c.tint, 0, {0, 0, 24, 12}, out.data(), 24 * 4);
    const std::uint32_t p = out[4 * 24 + 4];
    for (int shift : {24, 16, 8, 0})
      EXPECT_NEAR(static_cast<int>(p >> shift & 0xFF), static_cast<int>(c.expected >> shift & 0xFF), 2)
          << c.name << ", bits " << shift;
  }
}

}  // namespace
