/*
 * Draws from seeded generators and checks ranges and repeatability; the fixed seeds make every run
 * see the same values. Random works on one shared generator, which InitState resets and Snapshot
 * copies, while XorShift128 is a generator held by value. Guid hashes are seeded separately.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

using namespace engine;

TEST(CoreRandom, IntegerRangeExcludesItsUpperBound) {
  struct Case {
    int min, max;
  } cases[] = {{0, 2}, {0, 24}, {-5, 5}, {10, 11}, {0, 84}};
  Random::InitState(1234);
  for (auto& c : cases) {
    std::set<int> seen;
    // The widest range has 84 values, so 5000 draws give each about 60 chances to turn up.
    for (int i = 0; i < 5000; ++i) {
      int v = Random::Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      seen.insert(v);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min) << "every value comes up";
  }
  // An empty or reversed range yields its lower bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 3), 5);
}

TEST(CoreRandom, FloatRangeIncludesBothEnds) {
  XorShift128 gen(99);
  // Each starts at the opposite end, so the first draws replace both.
  float lo = 1, hi = 0;
  for (int i = 0; i < 100000; ++i) {
    float v = gen.Value();
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  EXPECT_FLOAT_EQ(gen.Range(2.0f, 2.0f), 2.0f);
}

TEST(CoreRandom, SeedsRepeat) {
  Random::InitState(42);
  int a[8];
  for (int& v : a) v = Random::Range(0, 1000);
  Random::InitState(42);
  for (int v : a) EXPECT_EQ(Random::Range(0, 1000), v);

  SetGuidSeed(7);
  int h1 = NewGuidHash(), h2 = NewGuidHash();
  SetGuidSeed(7);
  EXPECT_EQ(NewGuidHash(), h1);
  EXPECT_EQ(NewGuidHash(), h2);
  EXPECT_NE(h1, h2);
}

TEST(CoreRandom, ASnapshotForetellsTheNextDrawsWithoutTakingThem) {
  Random::InitState(42);
  Random::Range(0, 1000);
  XorShift128 copy = Random::Snapshot();
  EXPECT_TRUE(copy == Random::Snapshot());
  int foretold[8];
  for (int& v : foretold) v = copy.Range(0, 1000);
  // The copy is eight draws ahead, while the shared generator has not moved.
  EXPECT_FALSE(copy == Random::Snapshot());
  for (int v : foretold) EXPECT_EQ(Random::Range(0, 1000), v);
}
