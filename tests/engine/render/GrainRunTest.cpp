// The grain's four-at-a-time pixel work must give the plain one's result to the bit, alpha
// too, at every weight it meets and at the ends of a run; and without fade, adding the
// moves worked out once must give what the weighting gives.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/postprocess/GrainRun.h"

using namespace engine;

namespace {

constexpr int kCount = 67;  // whole groups of four and a tail

struct Pixels {
  std::vector<std::uint32_t> in;
  std::vector<std::int8_t> noise;
};

// Random pixels and noise, with the extremes where a lane could overflow or a clamp slip.
Pixels Made(std::uint32_t seed) {
  XorShift128 random(seed);
  Pixels p{std::vector<std::uint32_t>(kCount), std::vector<std::int8_t>(4 * kCount)};
  for (auto& v : p.in) v = random.Next();
  for (auto& n : p.noise) n = static_cast<std::int8_t>(random.Range(-127, 128));
  p.in[0] = 0xFFFFFFFFu;
  p.in[1] = 0x00000000u;
  p.in[2] = 0x80FFFFFFu;
  for (int c = 0; c < 4; ++c) {
    p.noise[static_cast<std::size_t>(c)] = 127;
    p.noise[static_cast<std::size_t>(4 + c)] = -127;
    p.noise[static_cast<std::size_t>(8 + c)] = -127;
  }
  for (int x = 0; x < kCount; ++x) p.noise[static_cast<std::size_t>(4 * x + 3)] = 0;  // alpha's byte
  return p;
}

}  // namespace

TEST(GrainRun, FourAtOnceEqualsOneByOneForEveryWeight) {
  struct Case {
    int amount, fade;
  } const cases[] = {{0, 0}, {90, 0}, {128, 0}, {45, 128}, {90, 256}, {128, 256}, {1, 255}, {77, 3}};
  for (const Case& c : cases)
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
      const Pixels p = Made(seed);
      for (int count : {kCount, 1, 4, 5}) {
        std::vector<std::uint32_t> plain(kCount), fast(kCount), inPlace = p.in;
        grain::RunPlain(p.in.data(), p.noise.data(), plain.data(), count, c.amount, c.fade);
        grain::Run(p.in.data(), p.noise.data(), fast.data(), count, c.amount, c.fade);
        grain::Run(inPlace.data(), p.noise.data(), inPlace.data(), count, c.amount, c.fade);
        for (int x = 0; x < count; ++x) {
          ASSERT_EQ(fast[x], plain[x]) << "amount " << c.amount << " fade " << c.fade << " pixel " << x;
          ASSERT_EQ(inPlace[x], plain[x]) << "in place, amount " << c.amount << " fade " << c.fade << " pixel " << x;
        }
      }
    }
}

TEST(GrainRun, MovesWorkedOutOnceEqualTheWeightedMovesWithoutFade) {
  for (int amount : {0, 1, 45, 90, 128})
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
      const Pixels p = Made(seed);
      std::vector<std::int8_t> delta(p.noise.size());
      for (std::size_t i = 0; i < delta.size(); ++i) delta[i] = grain::Delta(p.noise[i], amount);
      std::vector<std::uint32_t> weighted(kCount), added(kCount);
      grain::RunPlain(p.in.data(), p.noise.data(), weighted.data(), kCount, amount, 0);
      grain::AddRun(p.in.data(), delta.data(), added.data(), kCount);
      for (int x = 0; x < kCount; ++x) ASSERT_EQ(added[x], weighted[x]) << "amount " << amount << " pixel " << x;
    }
}
