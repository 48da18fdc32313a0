// The wave moves each row of the picture as drawn straight into the target, or moves the
// rows of pixels other effects left in place; both must give the same pixels, whether a
// row moves a little, most of the width or past it (every pixel mirrored).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/postprocess/Material.h"
#include "src/game/SineWave.h"

TEST(SineWave, MovingThePictureAsDrawnEqualsMovingItInPlace) {
  constexpr int kWidth = 37, kHeight = 23;
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(kWidth) * kHeight);
  engine::XorShift128 random(4);
  for (auto& p : picture) p = random.Next();
  engine::Material material(std::make_shared<SineWaveDistortion>());
  material.SetFloat("_Frequency", 9);
  struct Case {
    float amplitude, offset;
  } const cases[] = {{0.05f, 0}, {0.4f, 0.3f}, {0.9f, -0.6f}, {1.7f, 0}, {0, -2.5f}};
  for (const Case& c : cases)
    for (double time : {0.0, 0.7, 2.9}) {
      material.SetFloat("_Amplitude", c.amplitude);
      material.SetFloat("_HorizontalOffset", c.offset);
      engine::RenderTarget drawn(kWidth, kHeight), inPlace(kWidth, kHeight);
      drawn.Pixels() = picture;
      drawn.SetSource(1);
      drawn.LeaveToSource();
      inPlace.Pixels() = picture;
      material.Blit(drawn, time);
      material.Blit(inPlace, time);
      ASSERT_EQ(drawn.Pixels(), inPlace.Pixels()) << "amplitude " << c.amplitude << " offset " << c.offset << " time " << time;
    }
}
