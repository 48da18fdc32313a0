/*
 * Moves the colour channels of packed pixels by signed noise, one run at a time, keeping no state
 * between calls. One path derives a weight for each pixel from its brightness, the other adds
 * moves worked out beforehand. Both take groups of pixels with SSE2 where the build has it and
 * finish in scalar code, so the two forms must agree or the grain would change at a run's tail.
 * The fourth noise byte must be 0: the vector code adds it to alpha, while the scalar code copies
 * alpha.
 */
#include "engine/render/postprocess/GrainRun.h"

#include <algorithm>

#include "engine/render/postprocess/Pixel.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::grain {

namespace {

// With amount 90 and fade 256, a luma of 128 leaves 90 * 128 >> 8 = 45; with fade 0 the amount
// comes through whole.
inline int Weight(std::uint32_t p, int amount, int fade) { return (amount * (256 - ((fade * pixel::Luma(p)) >> 8))) >> 8; }

inline std::uint32_t Moved(std::uint32_t p, const std::int8_t* noise, int w) {
  std::uint32_t out = p & (0xFFu << pixel::kAlphaShift);
  for (int c = 0; c < 3; ++c) {
    const int shift = 8 * c, channel = static_cast<int>((p >> shift) & 0xFF);
    // The shift rounds down, not towards zero: at weight 90 a noise of -1 moves the channel by -1,
    // but +1 moves it by 0.
    out |= static_cast<std::uint32_t>(pixel::Clamp8(channel + ((noise[c] * w) >> 7))) << shift;
  }
  return out;
}

}  // namespace

void RunPlain(const std::uint32_t* in, const std::int8_t* noise, std::uint32_t* out, int count, int amount, int fade) {
  for (int x = 0; x < count; ++x) out[x] = Moved(in[x], noise + 4 * x, Weight(in[x], amount, fade));
}

void Run(const std::uint32_t* in, const std::int8_t* noise, std::uint32_t* out, int count, int amount, int fade) {
  int x = 0;
#if defined(__SSE2__)
  // Four pixels at a time in sixteen-bit lanes: every product and sum below stays inside
  // its lane (luma sums to at most 65280, weights times noise to at most 32512).
  const __m128i zero = _mm_setzero_si128(), byte = _mm_set1_epi32(0xFF);
  const __m128i vAmount = _mm_set1_epi32(amount), vFade = _mm_set1_epi32(fade), v256 = _mm_set1_epi32(256);
  // These weights must stay equal to those in pixel::Luma, which the tail uses.
  const __m128i kR = _mm_set1_epi32(54), kG = _mm_set1_epi32(183), kB = _mm_set1_epi32(19);
  for (; x + 4 <= count; x += 4) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    __m128i w = vAmount;
    if (fade != 0) {
      const __m128i r = _mm_and_si128(_mm_srli_epi32(p, 16), byte), g = _mm_and_si128(_mm_srli_epi32(p, 8), byte);
      const __m128i b = _mm_and_si128(p, byte);
      const __m128i sum = _mm_add_epi32(_mm_add_epi32(_mm_mullo_epi16(r, kR), _mm_mullo_epi16(g, kG)), _mm_mullo_epi16(b, kB));
      const __m128i faded = _mm_srli_epi32(_mm_mullo_epi16(_mm_srli_epi32(sum, 8), vFade), 8);
      w = _mm_srli_epi32(_mm_mullo_epi16(_mm_sub_epi32(v256, faded), vAmount), 8);
    }
    // Each pixel's weight over its four channel lanes.
    const __m128i w16 = _mm_packs_epi32(w, w);
    const __m128i pairs = _mm_unpacklo_epi16(w16, w16);
    const __m128i wLo = _mm_unpacklo_epi32(pairs, pairs), wHi = _mm_unpackhi_epi32(pairs, pairs);
    const __m128i n = _mm_loadu_si128(reinterpret_cast<const __m128i*>(noise + 4 * x));
    // Doubling each byte and shifting back by 8 extends its sign: -3 becomes 0xFDFD, then 0xFFFD.
    const __m128i nLo = _mm_srai_epi16(_mm_unpacklo_epi8(n, n), 8), nHi = _mm_srai_epi16(_mm_unpackhi_epi8(n, n), 8);
    const __m128i lo = _mm_add_epi16(_mm_unpacklo_epi8(p, zero), _mm_srai_epi16(_mm_mullo_epi16(nLo, wLo), 7));
    const __m128i hi = _mm_add_epi16(_mm_unpackhi_epi8(p, zero), _mm_srai_epi16(_mm_mullo_epi16(nHi, wHi), 7));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
  }
#endif
  // Takes the last zero to three pixels, or the whole run without SSE2.
  RunPlain(in + x, noise + 4 * x, out + x, count - x, amount, fade);
}

void AddRun(const std::uint32_t* in, const std::int8_t* delta, std::uint32_t* out, int count) {
  int x = 0;
#if defined(__SSE2__)
  // Bytes moved to signed and back, so one saturating add stops each channel at 0 and 255.
  const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
  auto four = [&](int at) {
    const __m128i p = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at)), flip);
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(delta + 4 * at));
    // For example, 250 flips to 122, adding 10 stops at 127, and flipping back gives 255.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), _mm_xor_si128(_mm_adds_epi8(p, d), flip));
  };
  // Eight pixels a turn: the loop's own work is a good part of so little.
  for (; x + 8 <= count; x += 8) {
    four(x);
    four(x + 4);
  }
  for (; x + 4 <= count; x += 4) four(x);
#endif
  for (; x < count; ++x) {
    const std::uint32_t p = in[x];
    std::uint32_t moved = p & (0xFFu << pixel::kAlphaShift);
    for (int c = 0; c < 3; ++c) {
      const int shift = 8 * c;
      moved |= static_cast<std::uint32_t>(pixel::Clamp8(static_cast<int>((p >> shift) & 0xFF) + delta[4 * x + c])) << shift;
    }
    out[x] = moved;
  }
}

}  // namespace engine::grain
