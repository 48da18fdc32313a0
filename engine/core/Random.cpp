/*
 * Draws random numbers from an xorshift128 generator and makes seed values by folding 128 random
 * bits into an int. The Random functions share the generator held by the current Context, so each
 * draw moves the sequence on for later callers, while Snapshot hands out a copy. GUID hashes come
 * from separate state and leave that sequence alone.
 */
#include "engine/core/Random.h"

#include <chrono>
#include <random>

#include "engine/core/Context.h"

namespace engine {

void XorShift128::Seed(std::uint32_t seed) {
  // The same expansion of one 32-bit seed into four words as the Mersenne Twister's init.
  x_ = seed;
  // The added 1 keeps the state from being all zero, where Next would return 0 forever: seed 0
  // gives x_ = 0, y_ = 1.
  y_ = x_ * 1812433253u + 1u;
  z_ = y_ * 1812433253u + 1u;
  w_ = z_ * 1812433253u + 1u;
}

std::uint32_t XorShift128::Next() {
  std::uint32_t t = x_ ^ (x_ << 11);
  x_ = y_;
  y_ = z_;
  z_ = w_;
  w_ = w_ ^ (w_ >> 19) ^ t ^ (t >> 8);
  return w_;
}

int XorShift128::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Widened to 64 bits because a span such as INT_MIN to INT_MAX overflows int. Range(-2, 3) has
  // span 5, so a draw of 13 gives -2 + 3 = 1.
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(Next() % span));
}

float XorShift128::Range(float min, float max) { return min + (max - min) * Value(); }

// 23 bits of mantissa over 2^23 - 1, so both 0 and 1 can come out.
float XorShift128::Value() { return static_cast<float>(Next() & 0x7FFFFFu) / 8388607.0f; }

namespace {

struct RunGenerator {
  XorShift128 generator{static_cast<std::uint32_t>(std::random_device{}())};
};
XorShift128& Generator() { return Context::Current().Get<RunGenerator>().generator; }

struct GuidSource {
  bool seeded = false;
  std::mt19937_64 seededEngine;
  std::random_device device;

  std::uint64_t Next64() {
    if (seeded) return seededEngine();
    return (static_cast<std::uint64_t>(device()) << 32) ^ device() ^
           static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  }
};

GuidSource& Guids() { return Context::Current().Get<GuidSource>(); }

}  // namespace

namespace Random {
void InitState(int seed) { Generator().Seed(static_cast<std::uint32_t>(seed)); }
int Range(int min, int maxExclusive) { return Generator().Range(min, maxExclusive); }
float Range(float min, float max) { return Generator().Range(min, max); }
float Value() { return Generator().Value(); }
XorShift128 Snapshot() { return Generator(); }
}  // namespace Random

int NewGuidHash() {
  std::uint64_t hi = Guids().Next64();
  std::uint64_t lo = Guids().Next64();
  // Version 4, variant 1 bits, as a real random GUID has them.
  hi = (hi & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;
  lo = (lo & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
  auto a = static_cast<std::uint32_t>(hi >> 32);
  auto b = static_cast<std::uint32_t>(hi);
  auto c = static_cast<std::uint32_t>(lo >> 32);
  auto d = static_cast<std::uint32_t>(lo);
  // XOR folds the four 32-bit words into one, so the fixed version and variant bits are mixed with
  // random ones.
  return static_cast<int>(a ^ b ^ c ^ d);
}

void SetGuidSeed(std::uint64_t seed) {
  Guids().seeded = true;
  Guids().seededEngine.seed(seed);
}

}  // namespace engine
