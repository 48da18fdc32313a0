// The four-pixel mix the frost draws with must give Mix's result to the bit, alpha too.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/Random.h"
#include "engine/render/postprocess/Pixel.h"

using namespace engine;

TEST(PixelMix, FourAtOnceEqualsOneByOneForEveryWeight) {
  XorShift128 random(11);
  for (int w = 0; w <= 256; ++w)
    for (int round = 0; round < 64; ++round) {
      std::uint32_t a[4], b[4], four[4];
      for (int k = 0; k < 4; ++k) {
        a[k] = random.Next();
        b[k] = random.Next();
      }
      // The channel extremes, where a sum could overflow its lane.
      if (round == 0)
        for (int k = 0; k < 4; ++k) a[k] = b[k] = 0xFFFFFFFFu;
      if (round == 1)
        for (int k = 0; k < 4; ++k) {
          a[k] = 0x00FFFFFFu;
          b[k] = 0xFF000000u;
        }
      pixel::Mix4(a, b, w, four);
      for (int k = 0; k < 4; ++k) ASSERT_EQ(four[k], pixel::Mix(a[k], b[k], w)) << "weight " << w;
    }
}
