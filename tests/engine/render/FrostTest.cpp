// Over the picture as drawn the frost is worked out straight into the target; over pixels
// another effect changed it goes over them in place. Through its growth both must give the
// same pixels, on a picture of odd size (cells of fewer than four pixels on its last row
// and column), and over changed pixels the ice must go over what it is given.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/postprocess/FrostController.h"

using namespace engine;

TEST(Frost, OverThePictureAsDrawnEqualsOverAChangedCopyOfIt) {
  constexpr int kWidth = 161, kHeight = 121;
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(kWidth) * kHeight);
  XorShift128 random(3);
  for (auto& p : picture) p = 0xFF000000u | (random.Next() & 0xFFFFFFu);
  Scene scene("Frost");
  GameObject& object = scene.CreateRoot("Frozen");
  auto& frost = object.AddComponent<FrostController>();
  object.AddChild("Fill").AddComponent<FrostFill>().growSeconds = 0.5f;
  frost.Awake();
  frost.Play();
  RenderTarget kept(kWidth, kHeight), copied(kWidth, kHeight);
  kept.Pixels() = picture;
  kept.SetSource(9);
  copied.Pixels() = picture;
  copied.SetSource(9);
  int frames = 0;
  while (frost.Growth() < 1) {
    FrameLoop::BeginFrame(Time::Now() + 1.0 / 60, 1.0f / 60, false);
    frost.Update();
    ++frames;
    kept.LeaveToSource();
    frost.Apply(kept, Time::Now());
    // The same picture, but not known to be left as drawn: covered in place.
    copied.Pixels() = picture;
    frost.Apply(copied, Time::Now());
    ASSERT_EQ(kept.Pixels(), copied.Pixels()) << "frame " << frames;
  }
  EXPECT_NE(kept.Pixels(), picture) << "the frost showed";
  // Over pixels changed since they were drawn, wholly covered ice stays, clear glass shows
  // what it is given.
  copied.Pixels().assign(picture.size(), 0xFF102030u);
  frost.Apply(copied, Time::Now());
  const std::size_t corner = 0, centre = static_cast<std::size_t>(kHeight / 2) * kWidth + kWidth / 2;
  EXPECT_EQ(copied.Pixels()[corner], kept.Pixels()[corner]);
  EXPECT_EQ(copied.Pixels()[centre], 0xFF102030u);
}
