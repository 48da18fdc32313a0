// A picture scaled in bands of rows must come out as SDL's own linear scaling gives it:
// pre-scaled copies stand in for pictures scaled while drawing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/LinearScale.h"
#include "tests/engine/RenderTestSupport.h"

using namespace engine;

namespace {

SurfacePtr Detailed(int width, int height) {
  return rendertest::PatternSurface(width, height, [](int x, int y) {
    const std::uint32_t h = (x * 2654435761u) ^ (y * 40503u + 0x9E37u);
    return SDL_Color{static_cast<Uint8>(h), static_cast<Uint8>(h >> 8), static_cast<Uint8>(h >> 16),
                     static_cast<Uint8>(h >> 24)};
  });
}

TEST(LinearScale, GivesSdlsLinearScalingWholeAndInBands) {
  struct Case {
    int srcW, srcH, dstW, dstH;
  };
  // Shrinking and growing, odd sizes, one axis unchanged, single pixels and rows (the
  // edges take their last pixel whole), and a quiz picture's own sizes.
  const Case cases[] = {{1200, 900, 886, 663}, {37, 23, 90, 61}, {41, 29, 20, 13}, {64, 48, 64, 97}, {5, 7, 5, 3},
                        {1, 1, 9, 4},          {1, 6, 7, 2},     {6, 1, 3, 5},     {3, 3, 2, 2},   {2, 2, 31, 1}};
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.srcW) + "x" + std::to_string(c.srcH) + " to " + std::to_string(c.dstW) +
                             "x" + std::to_string(c.dstH);
    SurfacePtr src = Detailed(c.srcW, c.srcH);
    SurfacePtr expected = MakeRgbaSurface(c.dstW, c.dstH);
    SDL_Rect from{0, 0, c.srcW, c.srcH}, to{0, 0, c.dstW, c.dstH};
    ASSERT_EQ(SDL_SoftStretchLinear(src.get(), &from, expected.get(), &to), 0) << name << ": " << SDL_GetError();
    const int pitch = c.dstW * 4;
    std::vector<std::uint8_t> whole(static_cast<std::size_t>(pitch) * c.dstH), banded(whole.size());
    LinearScale scale(c.srcW, c.srcH, c.dstW, c.dstH);
    scale.Rows(static_cast<const std::uint8_t*>(src->pixels), src->pitch, whole.data(), pitch, 0, c.dstH);
    // Bands of uneven heights, made by another scaler of the same sizes.
    LinearScale bands(c.srcW, c.srcH, c.dstW, c.dstH);
    for (int first = 0, step = 1; first < c.dstH; first += step, step += 2) {
      const int last = std::min(c.dstH, first + step);
      bands.Rows(static_cast<const std::uint8_t*>(src->pixels), src->pitch, banded.data() + first * pitch, pitch, first, last);
    }
    int wrong = 0, bandsWrong = 0;
    for (int y = 0; y < c.dstH; ++y)
      for (int x = 0; x < pitch; ++x) {
        const std::uint8_t want = static_cast<const std::uint8_t*>(expected->pixels)[y * expected->pitch + x];
        wrong += whole[y * pitch + x] != want;
        bandsWrong += banded[y * pitch + x] != want;
      }
    EXPECT_EQ(wrong, 0) << name << ": channels off";
    EXPECT_EQ(bandsWrong, 0) << name << " in bands: channels off";
  }
}

}  // namespace
