#include "engine/render/LinearScale.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// A neighbour's weight, on each axis: seven bits.
constexpr int kOne = 128;

}  // namespace

std::vector<LinearScale::Tap> LinearScale::Taps(int src, int dst) {
  // Positions in 16.16 fixed point, the first destination pixel's centre rounded as SDL
  // rounds it; positions before the first source pixel or past the last but one take
  // the edge pixel whole.
  const int step = static_cast<int>((static_cast<std::uint32_t>(src) << 16) / static_cast<std::uint32_t>(dst));
  int position = ((step + 1) >> 1) - (1 << 15);
  std::vector<Tap> taps(static_cast<std::size_t>(dst));
  for (Tap& tap : taps) {
    const int index = static_cast<int>(static_cast<std::uint32_t>(position) >> 16);
    if (position < 0) {
      tap = {0, 0};
    } else if (index > src - 2) {
      tap = {src - 1, 0};
    } else {
      tap = {index, (position >> 9) & (kOne - 1)};
    }
    position += step;
  }
  return taps;
}

LinearScale::LinearScale(int srcW, int srcH, int dstW, int dstH)
    : srcW_(srcW), columns_(Taps(srcW, dstW)), rows_(Taps(srcH, dstH)), mixed_(static_cast<std::size_t>(srcW + 1) * 4, 0) {}

void LinearScale::Rows(const std::uint8_t* src, int srcPitch, std::uint8_t* dst, int dstPitch, int first, int last) {
  const int channels = srcW_ * 4;
  std::uint16_t* mixed = mixed_.data();
  const int width = static_cast<int>(columns_.size());
  for (int y = first; y < last; ++y, dst += dstPitch) {
    const Tap row = rows_[static_cast<std::size_t>(y)];
    // The lower row only when it weighs something: the last row has none below it.
    const std::uint8_t* top = src + static_cast<std::ptrdiff_t>(row.at) * srcPitch;
    const std::uint8_t* bottom = row.weight ? top + srcPitch : top;
    const int wTop = kOne - row.weight, wBottom = row.weight;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i vTop = _mm_set1_epi16(static_cast<short>(wTop)), vBottom = _mm_set1_epi16(static_cast<short>(wBottom));
    for (; i + 16 <= channels; i += 16) {
      const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + i));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + i));
      const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(t, zero), vTop),
                                       _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), vBottom));
      const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(t, zero), vTop),
                                       _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), vBottom));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(mixed + i), lo);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(mixed + i + 8), hi);
    }
#endif
    for (; i < channels; ++i) mixed[i] = static_cast<std::uint16_t>(top[i] * wTop + bottom[i] * wBottom);

    int x = 0;
#if defined(__SSE2__)
    // Two pixels at a time: each channel's two neighbours side by side, multiplied by
    // their weights and added in one step.
    for (; x + 2 <= width; x += 2) {
      const Tap a = columns_[static_cast<std::size_t>(x)], b = columns_[static_cast<std::size_t>(x) + 1];
      const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mixed + a.at * 4));
      const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mixed + b.at * 4));
      const __m128i wa = _mm_set1_epi32((kOne - a.weight) | a.weight << 16);
      const __m128i wb = _mm_set1_epi32((kOne - b.weight) | b.weight << 16);
      const __m128i sa = _mm_madd_epi16(_mm_unpacklo_epi16(pa, _mm_srli_si128(pa, 8)), wa);
      const __m128i sb = _mm_madd_epi16(_mm_unpacklo_epi16(pb, _mm_srli_si128(pb, 8)), wb);
      const __m128i words = _mm_packs_epi32(_mm_srli_epi32(sa, 14), _mm_srli_epi32(sb, 14));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + x * 4), _mm_packus_epi16(words, words));
    }
#endif
    for (; x < width; ++x) {
      const Tap c = columns_[static_cast<std::size_t>(x)];
      const std::uint16_t* p = mixed + c.at * 4;
      for (int k = 0; k < 4; ++k)
        dst[x * 4 + k] = static_cast<std::uint8_t>((p[k] * (kOne - c.weight) + p[k + 4] * c.weight) >> 14);
    }
  }
}

}  // namespace engine
