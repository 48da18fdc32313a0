#include "engine/render/TurnedBlit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

std::uint32_t Pack(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return a << 24 | r << 16 | g << 8 | b;
}

// How much of each source pixel goes into one output pixel along one axis.
struct Tap {
  int index;
  float weight;
};
struct Taps {
  std::vector<int> first;  // per output pixel, into `taps`; one more at the end
  std::vector<Tap> taps;
};

Taps AxisTaps(int from, int to) {
  Taps t;
  t.first.reserve(static_cast<std::size_t>(to) + 1);
  const double scale = static_cast<double>(from) / to;
  for (int o = 0; o < to; ++o) {
    t.first.push_back(static_cast<int>(t.taps.size()));
    if (scale >= 1) {
      // The output pixel's footprint, each source pixel by how much of it lies inside.
      const double start = o * scale, end = (o + 1) * scale;
      for (int i = static_cast<int>(start); i < from && i < end; ++i) {
        double overlap = std::min(end, i + 1.0) - std::max(start, static_cast<double>(i));
        if (overlap > 0) t.taps.push_back({i, static_cast<float>(overlap / scale)});
      }
    } else {
      const double centre = (o + 0.5) * scale - 0.5;
      const int i0 = static_cast<int>(std::floor(centre));
      const float f = static_cast<float>(centre - i0);
      t.taps.push_back({std::clamp(i0, 0, from - 1), 1 - f});
      t.taps.push_back({std::clamp(i0 + 1, 0, from - 1), f});
    }
  }
  t.first.push_back(static_cast<int>(t.taps.size()));
  return t;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {  // b > 0
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Narrows [lo, hi) to the x for which 0 <= start + x * step < limit.
void Narrow(std::int64_t start, std::int64_t step, std::int64_t limit, int& lo, int& hi) {
  if (step == 0) {
    if (start < 0 || start >= limit) hi = lo;
    return;
  }
  std::int64_t first, last;  // inclusive
  if (step > 0) {
    first = FloorDiv(-start + step - 1, step);
    last = FloorDiv(limit - 1 - start, step);
  } else {
    first = FloorDiv(start - limit, -step) + 1;
    last = FloorDiv(start, -step);
  }
  first = std::max<std::int64_t>(lo, first);
  last = std::min<std::int64_t>(hi - 1, last);
  if (last < first) {
    hi = lo;  // empty, still inside the row
    return;
  }
  lo = static_cast<int>(first);
  hi = static_cast<int>(last + 1);
}


// Bilinear samples of a premultiplied picture at 16.16 coordinates (q, r) of its bordered
// pixels, two channels at a time with eight bits of weight: red and blue as 0x00RR00BB,
// alpha and green as 0x00AA00GG. The four-pixel form gives the same pixels as the single.
struct Premultiplied2 {
  std::uint32_t rb, ag;
};

[[gnu::always_inline]] inline Premultiplied2 Bilinear(const std::uint32_t* pixels, int stride, std::int32_t q, std::int32_t r) {
  const std::uint32_t* s = pixels + (r >> 16) * stride + (q >> 16);
  const std::uint32_t p00 = s[0], p01 = s[1], p10 = s[stride], p11 = s[stride + 1];
  if ((p00 | p01 | p10 | p11) == 0) return {0, 0};
  const std::uint32_t fx = (q >> 8) & 0xFF, fy = (r >> 8) & 0xFF, gx = 256 - fx, gy = 256 - fy;
  const std::uint32_t topRb = ((p00 & 0xFF00FF) * gx + (p01 & 0xFF00FF) * fx) >> 8 & 0xFF00FF;
  const std::uint32_t topAg = ((p00 >> 8 & 0xFF00FF) * gx + (p01 >> 8 & 0xFF00FF) * fx) >> 8 & 0xFF00FF;
  const std::uint32_t lowRb = ((p10 & 0xFF00FF) * gx + (p11 & 0xFF00FF) * fx) >> 8 & 0xFF00FF;
  const std::uint32_t lowAg = ((p10 >> 8 & 0xFF00FF) * gx + (p11 >> 8 & 0xFF00FF) * fx) >> 8 & 0xFF00FF;
  return {(topRb * gy + lowRb * fy) >> 8 & 0xFF00FF, (topAg * gy + lowAg * fy) >> 8 & 0xFF00FF};
}

// Tinted and blended over a pixel as the renderer's blending does: the colour plus what
// its alpha leaves of the pixel under it.
struct BlendOver {
  explicit BlendOver(SDL_Color tint) {
    auto scale = [&](int c) { return static_cast<std::uint32_t>(std::lround(c * tint.a * 256.0 / (255.0 * 255.0))); };
    rb = scale(tint.r) << 16 | scale(tint.b);
    ag = static_cast<std::uint32_t>(std::lround(tint.a * 256.0 / 255.0)) << 16 | scale(tint.g);
  }
  std::uint32_t operator()(Premultiplied2 p, std::uint32_t under) const {
    // Lane by lane, as the four-pixel form multiplies sixteen-bit lanes.
    auto times = [](std::uint32_t v, std::uint32_t k) {
      return ((v >> 16) * (k >> 16) >> 8) << 16 | ((v & 0xFFFF) * (k & 0xFFFF) >> 8);
    };
    const std::uint32_t srb = times(p.rb, rb), sag = times(p.ag, ag);
    const std::uint32_t left = 256 - (sag >> 16), leave = left << 16 | left;
    const std::uint32_t outRb = srb + times(under & 0xFF00FF, leave), outAg = sag + times(under >> 8 & 0xFF00FF, leave);
    return outAg << 8 | outRb;
  }
  std::uint32_t rb, ag;  // the tint, 256 for full, in sixteen-bit lanes like the samples
};

#if defined(__SSE2__)
struct Premultiplied4 {
  __m128i rb, ag;
  bool empty;
};

[[gnu::always_inline]] inline Premultiplied4 Bilinear4(const std::uint32_t* pixels, int stride, std::int32_t q, std::int32_t r, std::int32_t dq,
                         std::int32_t dr) {
  const __m128i qs = _mm_add_epi32(_mm_set1_epi32(q), _mm_set_epi32(3 * dq, 2 * dq, dq, 0));
  const __m128i rs = _mm_add_epi32(_mm_set1_epi32(r), _mm_set_epi32(3 * dr, 2 * dr, dr, 0));
  // Each pixel's offset, row * stride + column, in one multiply-add of sixteen-bit halves
  // (the picture is less than 16384 pixels a side).
  alignas(16) std::int32_t at[4];
  const __m128i halves = _mm_or_si128(_mm_srli_epi32(qs, 16), _mm_slli_epi32(_mm_srli_epi32(rs, 16), 16));
  _mm_store_si128(reinterpret_cast<__m128i*>(at), _mm_madd_epi16(halves, _mm_set1_epi32(stride << 16 | 1)));
  // Each pixel's upper and lower pair, then the four pixels' corners side by side.
  __m128i upper[2], lower[2];
  for (int i = 0; i < 2; ++i) {
    const std::uint32_t* s0 = pixels + at[2 * i];
    const std::uint32_t* s1 = pixels + at[2 * i + 1];
    upper[i] = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s0)),
                                  _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s1)));
    lower[i] = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s0 + stride)),
                                  _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s1 + stride)));
  }
  const __m128i any = _mm_or_si128(_mm_or_si128(upper[0], upper[1]), _mm_or_si128(lower[0], lower[1]));
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) == 0xFFFF)
    return {_mm_setzero_si128(), _mm_setzero_si128(), true};
  auto pick = [](__m128i a, __m128i b, bool right) {
    const __m128 m = right ? _mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), _MM_SHUFFLE(3, 1, 3, 1))
                           : _mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), _MM_SHUFFLE(2, 0, 2, 0));
    return _mm_castps_si128(m);
  };
  const __m128i p00 = pick(upper[0], upper[1], false), p01 = pick(upper[0], upper[1], true);
  const __m128i p10 = pick(lower[0], lower[1], false), p11 = pick(lower[0], lower[1], true);
  // Weights in both halves of each pixel's lane, for the two channels held there.
  auto weights = [](__m128i v) {
    const __m128i w = _mm_and_si128(_mm_srli_epi32(v, 8), _mm_set1_epi32(0xFF));
    return _mm_or_si128(w, _mm_slli_epi32(w, 16));
  };
  const __m128i fx = weights(qs), fy = weights(rs);
  const __m128i full = _mm_set1_epi16(256);
  const __m128i gx = _mm_sub_epi16(full, fx), gy = _mm_sub_epi16(full, fy);
  const __m128i low = _mm_set1_epi32(0x00FF00FF);
  auto lerp = [](__m128i a, __m128i wa, __m128i b, __m128i wb) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, wa), _mm_mullo_epi16(b, wb)), 8);
  };
  const __m128i topRb = lerp(_mm_and_si128(p00, low), gx, _mm_and_si128(p01, low), fx);
  const __m128i topAg = lerp(_mm_srli_epi16(p00, 8), gx, _mm_srli_epi16(p01, 8), fx);
  const __m128i lowRb = lerp(_mm_and_si128(p10, low), gx, _mm_and_si128(p11, low), fx);
  const __m128i lowAg = lerp(_mm_srli_epi16(p10, 8), gx, _mm_srli_epi16(p11, 8), fx);
  return {lerp(topRb, gy, lowRb, fy), lerp(topAg, gy, lowAg, fy), false};
}

__m128i BlendOver4(const Premultiplied4& p, const BlendOver& f, __m128i under) {
  auto times = [](__m128i v, __m128i k) { return _mm_srli_epi16(_mm_mullo_epi16(v, k), 8); };
  const __m128i srb = times(p.rb, _mm_set1_epi32(static_cast<int>(f.rb)));
  const __m128i sag = times(p.ag, _mm_set1_epi32(static_cast<int>(f.ag)));
  const __m128i alpha = _mm_srli_epi32(sag, 16);
  const __m128i left = _mm_sub_epi16(_mm_set1_epi16(256), _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16)));
  const __m128i low = _mm_set1_epi32(0x00FF00FF);
  const __m128i outRb = _mm_add_epi16(srb, times(_mm_and_si128(under, low), left));
  const __m128i outAg = _mm_add_epi16(sag, times(_mm_srli_epi16(under, 8), left));
  return _mm_or_si128(_mm_slli_epi16(outAg, 8), outRb);
}
#endif

// Each row of `area` with the span of it the placed picture reaches (from `lo` to `hi`,
// counted from area.x) and the sample coordinates at the span's start and their steps.
// The coordinates are found from the pixel at `referenceX` of each row, so that a pixel
// comes out the same whichever area it is drawn in.
template <class Row>
void WalkRows(const TurnedPicture& picture, const TurnedPlacement& at, int referenceX, SDL_Rect area, Row&& row) {
  const double det = static_cast<double>(at.xAxis.x) * at.yAxis.y - static_cast<double>(at.yAxis.x) * at.xAxis.y;
  const bool empty = picture.width <= 0 || picture.height <= 0 || !(std::fabs(det) > 1e-12);
  // Screen to picture coordinates; then +0.5 for the border, so that a pixel's centre falls
  // on a whole sample coordinate.
  const double qx = empty ? 0 : at.yAxis.y / det, qy = empty ? 0 : -at.yAxis.x / det;
  const double rx = empty ? 0 : -at.xAxis.y / det, ry = empty ? 0 : at.xAxis.x / det;
  constexpr double kOne = 65536;
  const std::int64_t qStep = std::llround(qx * kOne), rStep = std::llround(rx * kOne);
  const std::int64_t qLimit = static_cast<std::int64_t>(picture.width + 1) << 16;
  const std::int64_t rLimit = static_cast<std::int64_t>(picture.height + 1) << 16;
  for (int y = 0; y < area.h; ++y) {
    int lo = 0, hi = empty ? 0 : area.w;
    std::int64_t q0 = 0, r0 = 0;
    if (!empty) {
      const double sx = referenceX + 0.5 - at.origin.x, sy = area.y + y + 0.5 - at.origin.y;
      const std::int64_t skip = area.x - referenceX;
      q0 = std::llround((qx * sx + qy * sy + 0.5) * kOne) + skip * qStep;
      r0 = std::llround((rx * sx + ry * sy + 0.5) * kOne) + skip * rStep;
      Narrow(q0, qStep, qLimit, lo, hi);
      Narrow(r0, rStep, rLimit, lo, hi);
    }
    // Inside the span every sample and its right and lower neighbours lie in the picture.
    row(y, lo, hi, static_cast<std::int32_t>(q0 + lo * qStep), static_cast<std::int32_t>(r0 + lo * rStep),
        static_cast<std::int32_t>(qStep), static_cast<std::int32_t>(rStep));
  }
}

}  // namespace

TurnedPicture ScaledPicture(const SDL_Surface& rgba, SDL_Rect part, int width, int height) {
  const SDL_Rect whole{0, 0, rgba.w, rgba.h};
  if (!SDL_IntersectRect(&whole, &part, &part)) part = {0, 0, 0, 0};
  TurnedPicture p;
  p.width = std::max(width, 0);
  p.height = std::max(height, 0);
  p.pixels.assign(static_cast<std::size_t>(p.Stride()) * (p.height + 2), 0);
  if (p.width == 0 || p.height == 0 || part.w == 0 || part.h == 0) return p;
  // Across, then down, in premultiplied floats (alpha, red, green, blue a pixel): a
  // pixel's colour weighs by its alpha.
  const Taps across = AxisTaps(part.w, p.width), down = AxisTaps(part.h, p.height);
  const std::size_t rowFloats = static_cast<std::size_t>(p.width) * 4;
  auto rows = std::make_unique_for_overwrite<float[]>(static_cast<std::size_t>(part.h) * rowFloats);
  std::vector<float> line(static_cast<std::size_t>(part.w) * 4), sum(rowFloats);
  for (int y = 0; y < part.h; ++y) {
    // Each source pixel unpacked and premultiplied once, not once for each output pixel
    // it falls in.
    const Uint8* from = static_cast<const Uint8*>(rgba.pixels) + static_cast<std::ptrdiff_t>(part.y + y) * rgba.pitch + part.x * 4;
    for (int x = 0; x < part.w; ++x, from += 4) {
      const float a = from[3], k = a / 255;
      float* v = &line[static_cast<std::size_t>(x) * 4];
      v[0] = a, v[1] = from[0] * k, v[2] = from[1] * k, v[3] = from[2] * k;
    }
    float* out = &rows[static_cast<std::size_t>(y) * rowFloats];
    for (int o = 0; o < p.width; ++o, out += 4) {
      float s0 = 0, s1 = 0, s2 = 0, s3 = 0;
      for (int t = across.first[o]; t < across.first[o + 1]; ++t) {
        const float* v = &line[static_cast<std::size_t>(across.taps[t].index) * 4];
        const float w = across.taps[t].weight;
        s0 += w * v[0], s1 += w * v[1], s2 += w * v[2], s3 += w * v[3];
      }
      out[0] = s0, out[1] = s1, out[2] = s2, out[3] = s3;
    }
  }
  auto channel = [](float v, std::uint32_t most) {
    return std::min(most, static_cast<std::uint32_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f));
  };
  for (int o = 0; o < p.height; ++o) {
    // Whole rows at a time, which vectorises.
    std::fill(sum.begin(), sum.end(), 0.0f);
    for (int t = down.first[o]; t < down.first[o + 1]; ++t) {
      const float* from = &rows[static_cast<std::size_t>(down.taps[t].index) * rowFloats];
      const float w = down.taps[t].weight;
      for (std::size_t i = 0; i < rowFloats; ++i) sum[i] += w * from[i];
    }
    std::uint32_t* to = &p.pixels[static_cast<std::size_t>(o + 1) * p.Stride() + 1];
    for (int x = 0; x < p.width; ++x) {
      const float* v = &sum[static_cast<std::size_t>(x) * 4];
      // No colour above its alpha, which the turning relies on.
      const std::uint32_t a = channel(v[0], 255);
      to[x] = Pack(a, channel(v[1], a), channel(v[2], a), channel(v[3], a));
    }
  }
  return p;
}

SDL_Rect TurnedReach(int width, int height, const TurnedPlacement& at) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const Vec2 corners[4] = {at.origin, at.origin + at.xAxis * w, at.origin + at.yAxis * h,
                           at.origin + at.xAxis * w + at.yAxis * h};
  const Extent e = ExtentOf(corners);
  // The border's half pixel of fade lies past the corners, and a pixel more for rounding.
  const int ix0 = static_cast<int>(std::floor(e.min.x)) - 2, iy0 = static_cast<int>(std::floor(e.min.y)) - 2;
  const int ix1 = static_cast<int>(std::ceil(e.max.x)) + 2, iy1 = static_cast<int>(std::ceil(e.max.y)) + 2;
  return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

void BlendTurned(const TurnedPicture& picture, const TurnedPlacement& at, SDL_Color tint, int referenceX, SDL_Rect area,
                 std::uint32_t* target, int pitch) {
  const BlendOver blend(tint);
  const int stride = picture.Stride();
  const std::uint32_t* pixels = picture.pixels.data();
  WalkRows(picture, at, referenceX, area, [&](int y, int lo, int hi, std::int32_t q, std::int32_t r, std::int32_t dq, std::int32_t dr) {
    auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<Uint8*>(target) +
                                                 static_cast<std::ptrdiff_t>(area.y + y) * pitch) + area.x;
    int x = lo;
#if defined(__SSE2__)
    for (; x + 4 <= hi; x += 4, q += 4 * dq, r += 4 * dr) {
      const Premultiplied4 p = Bilinear4(pixels, stride, q, r, dq, dr);
      if (p.empty) continue;
      auto* at4 = reinterpret_cast<__m128i*>(row + x);
      _mm_storeu_si128(at4, BlendOver4(p, blend, _mm_loadu_si128(at4)));
    }
#endif
    for (; x < hi; ++x, q += dq, r += dr) {
      const Premultiplied2 p = Bilinear(pixels, stride, q, r);
      if ((p.rb | p.ag) != 0) row[x] = blend(p, row[x]);
    }
  });
}

}  // namespace engine
