#pragma once
// The engine's one random generator: xorshift128, seeded by InitState.
// Integer ranges exclude the upper bound; float ranges include both ends.

#include <cstdint>

namespace engine {

namespace Random {
void InitState(int seed);
// min <= result < maxExclusive; returns min when maxExclusive <= min.
int Range(int min, int maxExclusive);
// min <= result <= max.
float Range(float min, float max);
// 0 <= result <= 1.
float Value();
}  // namespace Random

// The hash code of a fresh random unique identifier (a version-4 GUID), used to seed.
// With a test seed set (SetGuidSeed) the sequence of hashes repeats run to run.
int NewGuidHash();
void SetGuidSeed(std::uint64_t seed);

// A standalone xorshift128 generator; Random:: uses one of these.
class XorShift128 {
 public:
  explicit XorShift128(std::uint32_t seed = 0) { Seed(seed); }
  void Seed(std::uint32_t seed);
  std::uint32_t Next();
  int Range(int min, int maxExclusive);
  float Range(float min, float max);
  float Value();
  friend bool operator==(const XorShift128&, const XorShift128&) = default;

 private:
  std::uint32_t x_ = 0, y_ = 0, z_ = 0, w_ = 0;
};

namespace Random {
// A copy of the generator: what it draws foretells the next draws without taking them.
XorShift128 Snapshot();
}  // namespace Random

}  // namespace engine
