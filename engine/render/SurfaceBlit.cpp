/*
 * Blends rectangles of 32-bit pixels onto an ARGB8888 surface one row at a time, in whole-number
 * arithmetic whose rounding is part of the result. CopiesExactly is asked first; CopyPixels then
 * picks one row routine by blend mode and tint, and BlendFill does the same work for a single
 * colour. Where SSE2 is built in, rows go four pixels at a time and the scalar functions finish
 * the last few, so both must round alike or a pixel would change with its place in the row.
 * Nothing is kept between calls.
 */
#include "engine/render/SurfaceBlit.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// The AND of the four bytes is 255 only when each is 255, so a white tint with alpha 254 still
// counts as a tint.
bool White(SDL_Color c) { return (c.r & c.g & c.b & c.a) == 255; }

// x / 255 rounded down, exact for x up to 65535.
std::uint32_t Div255(std::uint32_t x) { return x * 0x8081u >> 23; }

// ABGR8888 and ARGB8888 differ only in where red and blue lie.
std::uint32_t SwapRedBlue(std::uint32_t p) { return (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16; }

std::uint32_t Channel(std::uint32_t p, int shift) { return p >> shift & 0xFFu; }

// An untinted blend: the colour moves towards the picture's by alpha / 256, the alpha
// towards full by the same; a transparent pixel leaves what is under it, an opaque one
// replaces it.
std::uint32_t Over(std::uint32_t s, std::uint32_t d) {
  const std::uint32_t a = s >> 24;
  if (a == 0) return d;
  if (a == 255) return s;
  // The product is divided by 256, not 255, so alpha 128 over a full 255 gives 128 + (255 * 127 >>
  // 8) = 254.
  std::uint32_t out = (a + (Channel(d, 24) * (255 - a) >> 8)) << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const int sc = static_cast<int>(Channel(s, shift)), dc = static_cast<int>(Channel(d, shift));
    // The difference may be negative and its shift rounds down: from 255 towards 0 at alpha 128,
    // -32640 >> 8 is -128, giving 127.
    out |= static_cast<std::uint32_t>((dc + ((sc - dc) * static_cast<int>(a) >> 8)) & 0xFF) << shift;
  }
  return out;
}

// A tinted blend: the tint and the alpha multiply the colour, each product rounded down,
// then what the alpha leaves of the pixel under it is added. `tint` is ARGB8888.
std::uint32_t OverTinted(std::uint32_t s, std::uint32_t tint, std::uint32_t d) {
  // Both parts below are scaled by `a` and `left`, which add up to 255, so no channel's sum can
  // carry into the next one.
  const std::uint32_t a = Div255((s >> 24) * (tint >> 24)), left = 255 - a;
  std::uint32_t out = (a + Div255(left * Channel(d, 24))) << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    // Two separate roundings, not to be merged: 200 under tint 128 gives 100, then at alpha 128
    // gives 50.
    const std::uint32_t v = Div255(Div255(Channel(s, shift) * Channel(tint, shift)) * a);
    out |= (v + Div255(left * Channel(d, shift))) << shift;
  }
  return out;
}

#if defined(__SSE2__)
// Div255 in eight lanes: the high half of the product is a shift by 16, and 7 more make 23. The
// multiply must be the unsigned one, as products reach 65025 and 0x8081 has its top bit set.
__m128i Div255x8(__m128i x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7); }

// Two pixels' channels in sixteen-bit lanes, red and blue swapped when `Swap`.
template <bool Swap>
__m128i Widen(__m128i half) {
  // Lanes run blue, green, red, alpha from the lowest in ARGB8888; the shuffle exchanges lanes 0
  // and 2 of each pixel.
  if (!Swap) return half;
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(half, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
}
__m128i AlphaOf(__m128i wide) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3)); }
__m128i SwapRedBlue4(__m128i p) {
  const __m128i keep = _mm_set1_epi32(static_cast<int>(0xFF00FF00u)), low = _mm_set1_epi32(0xFF);
  return _mm_or_si128(_mm_and_si128(p, keep),
                      _mm_or_si128(_mm_and_si128(_mm_srli_epi32(p, 16), low), _mm_slli_epi32(_mm_and_si128(p, low), 16)));
}
// Selects lanes 3 and 7, the alphas of the two pixels, whose arithmetic differs from the colours'.
__m128i AlphaLanes() { return _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0); }

// Over for two pixels in sixteen-bit lanes.
__m128i Over2(__m128i s, __m128i d) {
  const __m128i a = AlphaOf(s);
  // A negative difference wraps in its lane and the shift brings in zeros, so the mask is what
  // makes it right: -32640 is 0x8080, shifted 0x80, and 255 + 128 = 383 masks to 127, as in Over.
  const __m128i colour = _mm_and_si128(_mm_add_epi16(d, _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(s, d), a), 8)),
                                       _mm_set1_epi16(0xFF));
  const __m128i alpha = _mm_add_epi16(a, _mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a)), 8));
  return _mm_or_si128(_mm_andnot_si128(AlphaLanes(), colour), _mm_and_si128(AlphaLanes(), alpha));
}

__m128i OverTinted2(__m128i s, __m128i tint, __m128i d) {
  // No product passes 255 * 255 = 65025, so the low sixteen bits hold it whole.
  const __m128i x = Div255x8(_mm_mullo_epi16(s, tint));  // the tinted colour and alpha
  const __m128i a = AlphaOf(x);
  // The colour times the alpha; the alpha lane keeps the alpha.
  const __m128i v = Div255x8(_mm_mullo_epi16(x, _mm_or_si128(_mm_andnot_si128(AlphaLanes(), a), _mm_and_si128(AlphaLanes(), _mm_set1_epi16(255)))));
  return _mm_add_epi16(v, Div255x8(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a))));
}
#endif

// Source and destination rows must not overlap, and `w` must not be negative, since it becomes a
// byte count.
void ReplaceRow(const std::uint32_t* s, bool swap, int w, std::uint32_t* d) {
  if (!swap) {
    std::memcpy(d, s, static_cast<std::size_t>(w) * 4);
    return;
  }
  int x = 0;
#if defined(__SSE2__)
  for (; x + 4 <= w; x += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), SwapRedBlue4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x))));
#endif
  for (; x < w; ++x) d[x] = SwapRedBlue(s[x]);
}

void OverRow(const std::uint32_t* s, bool swap, int w, std::uint32_t* d) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; x + 4 <= w; x += 4) {
    const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
    // Alpha is the top byte in both layouts, so it can be tested before red and blue are swapped.
    const __m128i alpha = _mm_and_si128(sp, alphaMask);
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero), opaque = _mm_cmpeq_epi32(alpha, alphaMask);
    const int clearBits = _mm_movemask_epi8(clear), opaqueBits = _mm_movemask_epi8(opaque);
    if (clearBits == 0xFFFF) continue;
    auto* at = reinterpret_cast<__m128i*>(d + x);
    const __m128i source = swap ? SwapRedBlue4(sp) : sp;
    if (opaqueBits == 0xFFFF) {
      _mm_storeu_si128(at, source);
      continue;
    }
    const __m128i dp = _mm_loadu_si128(at);
    const __m128i lo = Over2(_mm_unpacklo_epi8(source, zero), _mm_unpacklo_epi8(dp, zero));
    const __m128i hi = Over2(_mm_unpackhi_epi8(source, zero), _mm_unpackhi_epi8(dp, zero));
    __m128i out = _mm_packus_epi16(lo, hi);
    // Over2 has no case for alpha 255 and would turn 255 over 0 into 254, so opaque pixels are put
    // back from the source.
    out = _mm_or_si128(_mm_and_si128(opaque, source), _mm_andnot_si128(opaque, out));
    // Likewise alpha 0 would lower a destination alpha of 255 to 254, so clear pixels get back
    // what was there.
    out = _mm_or_si128(_mm_and_si128(clear, dp), _mm_andnot_si128(clear, out));
    _mm_storeu_si128(at, out);
  }
#endif
  for (; x < w; ++x) d[x] = Over(swap ? SwapRedBlue(s[x]) : s[x], d[x]);
}

// Needs no per-pixel masks as OverRow does: dividing by 255 makes alpha 0 return the destination
// exactly and alpha 255 the tinted colour. The branches for whole groups only save work.
template <bool Swap>
void OverTintedRow(const std::uint32_t* s, std::uint32_t tint, int w, std::uint32_t* d) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i tints = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(tint)), zero);
  const bool fullAlpha = tint >> 24 == 255;
  // Over opaque pixels the alpha is the tint's: what it multiplies the colour by (the
  // alpha lane keeps it) and what it leaves of the pixel under it.
  const short tintAlpha = static_cast<short>(tint >> 24);
  // Arguments go from the highest lane down, so each 255 falls on an alpha lane.
  const __m128i opaqueTimes = _mm_set_epi16(255, tintAlpha, tintAlpha, tintAlpha, 255, tintAlpha, tintAlpha, tintAlpha);
  const __m128i opaqueLeaves = _mm_set1_epi16(static_cast<short>(255 - tintAlpha));
  for (; x + 4 <= w; x += 4) {
    const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
    const __m128i alpha = _mm_and_si128(sp, alphaMask);
    // A transparent pixel leaves what is under it as it is.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;
    auto* at = reinterpret_cast<__m128i*>(d + x);
    const bool opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF;
    if (opaque && fullAlpha) {
      // Only the tinted colour, whatever was under it.
      const __m128i lo = Div255x8(_mm_mullo_epi16(Widen<Swap>(_mm_unpacklo_epi8(sp, zero)), tints));
      const __m128i hi = Div255x8(_mm_mullo_epi16(Widen<Swap>(_mm_unpackhi_epi8(sp, zero)), tints));
      _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
      continue;
    }
    const __m128i dp = _mm_loadu_si128(at);
    if (opaque) {
      auto faded = [&](__m128i source, __m128i under) {
        const __m128i v = Div255x8(_mm_mullo_epi16(Div255x8(_mm_mullo_epi16(source, tints)), opaqueTimes));
        return _mm_add_epi16(v, Div255x8(_mm_mullo_epi16(under, opaqueLeaves)));
      };
      const __m128i lo = faded(Widen<Swap>(_mm_unpacklo_epi8(sp, zero)), _mm_unpacklo_epi8(dp, zero));
      const __m128i hi = faded(Widen<Swap>(_mm_unpackhi_epi8(sp, zero)), _mm_unpackhi_epi8(dp, zero));
      _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
      continue;
    }
    const __m128i lo = OverTinted2(Widen<Swap>(_mm_unpacklo_epi8(sp, zero)), tints, _mm_unpacklo_epi8(dp, zero));
    const __m128i hi = OverTinted2(Widen<Swap>(_mm_unpackhi_epi8(sp, zero)), tints, _mm_unpackhi_epi8(dp, zero));
    _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
  }
#endif
  for (; x < w; ++x) d[x] = OverTinted(Swap ? SwapRedBlue(s[x]) : s[x], tint, d[x]);
}

}  // namespace

// A false answer leaves the copy to the caller's other path. With no blending a tint is refused,
// because ReplaceRow applies none.
bool CopiesExactly(Uint32 format, SDL_BlendMode blend, SDL_Color tint) {
  if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888) return false;
  if (blend == SDL_BLENDMODE_NONE) return White(tint);
  if (blend != SDL_BLENDMODE_BLEND) return false;
  // The renderer blends an untinted picture of its own layout another way.
  return !White(tint) || format == SDL_PIXELFORMAT_ABGR8888;
}

// Checks nothing itself: a format other than ABGR8888 is read as ARGB8888, and a mode other than
// none is blended.
void CopyPixels(const std::uint32_t* from, int fromPitch, Uint32 format, SDL_BlendMode blend, SDL_Color tint, int w,
                int h, std::uint32_t* to, int toPitch) {
  const bool swap = format == SDL_PIXELFORMAT_ABGR8888;
  const std::uint32_t tints = static_cast<std::uint32_t>(tint.a) << 24 | static_cast<std::uint32_t>(tint.r) << 16 |
                              static_cast<std::uint32_t>(tint.g) << 8 | tint.b;
  for (int y = 0; y < h; ++y) {
    // Pitches count bytes, hence the byte pointers; widening `y` first keeps the product from
    // overflowing an int.
    const auto* s = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const Uint8*>(from) + static_cast<std::ptrdiff_t>(y) * fromPitch);
    auto* d = reinterpret_cast<std::uint32_t*>(reinterpret_cast<Uint8*>(to) + static_cast<std::ptrdiff_t>(y) * toPitch);
    if (blend == SDL_BLENDMODE_NONE) {
      ReplaceRow(s, swap, w, d);
    } else if (White(tint)) {
      // White cannot go through the tinted path, which rounds differently: 255 over 0 at alpha 128
      // is 127 here and 128 there.
      OverRow(s, swap, w, d);
    } else {
      (swap ? OverTintedRow<true> : OverTintedRow<false>)(s, tints, w, d);
    }
  }
}

// The same arithmetic as OverTinted with a white source, so the colour's share is worked out once
// for the whole fill. Alpha 0 changes nothing and alpha 255 writes the colour itself.
void BlendFill(SDL_Color color, int w, int h, std::uint32_t* to, int toPitch) {
  // What the fill adds, by channel (ARGB8888), and what it leaves of the pixel under it.
  const std::uint32_t a = color.a, left = 255 - a;
  // Ordered from the lowest byte up, blue first, so that index `c` matches the shift 8 * c below.
  const std::uint32_t add[4] = {Div255(color.b * a), Div255(color.g * a), Div255(color.r * a), a};
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i adds = _mm_set_epi16(static_cast<short>(add[3]), static_cast<short>(add[2]), static_cast<short>(add[1]),
                                     static_cast<short>(add[0]), static_cast<short>(add[3]), static_cast<short>(add[2]),
                                     static_cast<short>(add[1]), static_cast<short>(add[0]));
  const __m128i lefts = _mm_set1_epi16(static_cast<short>(left));
#endif
  for (int y = 0; y < h; ++y) {
    auto* d = reinterpret_cast<std::uint32_t*>(reinterpret_cast<Uint8*>(to) + static_cast<std::ptrdiff_t>(y) * toPitch);
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= w; x += 4) {
      auto* at = reinterpret_cast<__m128i*>(d + x);
      const __m128i dp = _mm_loadu_si128(at);
      // The sum stays within 255, so packing clips nothing: colour 200 at alpha 128 adds 100, and
      // 50 underneath leaves 127 * 50 / 255 = 24, making 124.
      const __m128i lo = _mm_add_epi16(Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(dp, zero), lefts)), adds);
      const __m128i hi = _mm_add_epi16(Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(dp, zero), lefts)), adds);
      _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < w; ++x) {
      std::uint32_t out = 0;
      for (int c = 0; c < 4; ++c) out |= (Div255(left * Channel(d[x], 8 * c)) + add[c]) << (8 * c);
      d[x] = out;
    }
  }
}

}  // namespace engine
