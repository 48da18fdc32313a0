#pragma once
// Channels of a RenderTarget pixel (0xAARRGGBB) and small helpers shared by the effects.

#include <algorithm>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::pixel {

constexpr int kRedShift = 16, kGreenShift = 8, kBlueShift = 0, kAlphaShift = 24;
inline int R(std::uint32_t p) { return static_cast<int>((p >> kRedShift) & 0xFF); }
inline int G(std::uint32_t p) { return static_cast<int>((p >> kGreenShift) & 0xFF); }
inline int B(std::uint32_t p) { return static_cast<int>((p >> kBlueShift) & 0xFF); }
inline int A(std::uint32_t p) { return static_cast<int>((p >> kAlphaShift) & 0xFF); }
inline int Clamp8(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
inline std::uint32_t Pack(int r, int g, int b, int a = 255) {
  return (static_cast<std::uint32_t>(Clamp8(r)) << kRedShift) | (static_cast<std::uint32_t>(Clamp8(g)) << kGreenShift) |
         (static_cast<std::uint32_t>(Clamp8(b)) << kBlueShift) | (static_cast<std::uint32_t>(Clamp8(a)) << kAlphaShift);
}
// Mixes b over a by weight w (0 to 256), keeping a's alpha. Red and blue share one
// multiply: each lane's sum stays below 2^16.
inline std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int w) {
  static_assert(kRedShift == 16 && kGreenShift == 8 && kBlueShift == 0 && kAlphaShift == 24);
  const auto wb = static_cast<std::uint32_t>(w), wa = 256 - wb;
  std::uint32_t rb = (((a & 0x00FF00FFu) * wa + (b & 0x00FF00FFu) * wb) >> 8) & 0x00FF00FFu;
  std::uint32_t g = (((a & 0x0000FF00u) * wa + (b & 0x0000FF00u) * wb) >> 8) & 0x0000FF00u;
  return (a & 0xFF000000u) | rb | g;
}
#if defined(__SSE2__)
// Mix of four pixels in a register by one weight: Mix of each, the same to the bit. Mix is
// a + floor((b - a) * w / 256) for each channel, the high half of (b - a) * 8 times w * 32,
// which sixteen-bit lanes hold whole.
inline __m128i Mix4(__m128i va, __m128i vb, int w) {
  const __m128i zero = _mm_setzero_si128(), scaled = _mm_set1_epi16(static_cast<short>(w << 5));
  auto half = [&](__m128i a, __m128i b) {
    return _mm_add_epi16(a, _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(b, a), 3), scaled));
  };
  const __m128i lo = half(_mm_unpacklo_epi8(va, zero), _mm_unpacklo_epi8(vb, zero));
  const __m128i hi = half(_mm_unpackhi_epi8(va, zero), _mm_unpackhi_epi8(vb, zero));
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  return _mm_or_si128(_mm_andnot_si128(alpha, _mm_packus_epi16(lo, hi)), _mm_and_si128(alpha, va));
}
#endif
// Mix of four pixels by one weight: out[k] = Mix(a[k], b[k], w), the same to the bit.
inline void Mix4(const std::uint32_t* a, const std::uint32_t* b, int w, std::uint32_t* out) {
#if defined(__SSE2__)
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), Mix4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)),
                                                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)), w));
#else
  for (int k = 0; k < 4; ++k) out[k] = Mix(a[k], b[k], w);
#endif
}
// The colour scaled by s (0 to 256), alpha kept.
inline std::uint32_t Scale(std::uint32_t p, int s) {
  const auto k = static_cast<std::uint32_t>(s);
  return (p & 0xFF000000u) | ((((p & 0x00FF00FFu) * k) >> 8) & 0x00FF00FFu) | ((((p & 0x0000FF00u) * k) >> 8) & 0x0000FF00u);
}
// std::lround of a float, in line: halves away from zero (exact in double).
inline int Round(float v) { return static_cast<int>(v >= 0 ? static_cast<double>(v) + 0.5 : static_cast<double>(v) - 0.5); }
// Luma, 0 to 255.
inline int Luma(std::uint32_t p) { return (R(p) * 54 + G(p) * 183 + B(p) * 19) >> 8; }

// A fast hash for seeds and cache keys.
inline std::uint64_t HashMix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  h *= 0xFF51AFD7ED558CCDull;
  return h ^ (h >> 33);
}

}  // namespace engine::pixel
