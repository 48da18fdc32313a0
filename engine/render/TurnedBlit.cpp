#include "engine/render/TurnedBlit.h"

#include <algorithm>
#include <array>
#include <cmath>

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

}  // namespace

TurnedPicture Premultiplied(const SDL_Surface& rgba) {
  TurnedPicture p;
  p.width = rgba.w;
  p.height = rgba.h;
  p.pixels.assign(static_cast<std::size_t>(p.Stride()) * (p.height + 2), 0);
  for (int y = 0; y < rgba.h; ++y) {
    const auto* row = static_cast<const Uint8*>(rgba.pixels) + static_cast<std::ptrdiff_t>(y) * rgba.pitch;
    std::uint32_t* to = &p.pixels[static_cast<std::size_t>(y + 1) * p.Stride() + 1];
    for (int x = 0; x < rgba.w; ++x) {
      const Uint8* s = row + x * 4;
      const std::uint32_t a = s[3];
      // c * a / 255 rounded, without a division: a million pixels for a big picture.
      auto mul = [a](std::uint32_t c) {
        const std::uint32_t t = c * a + 128;
        return (t + (t >> 8)) >> 8;
      };
      to[x] = Pack(a, mul(s[0]), mul(s[1]), mul(s[2]));
    }
  }
  return p;
}

TurnedPicture ScaledPicture(const TurnedPicture& source, SDL_Rect part, int width, int height) {
  const SDL_Rect whole{0, 0, source.width, source.height};
  if (!SDL_IntersectRect(&whole, &part, &part)) part = {0, 0, 0, 0};
  TurnedPicture p;
  p.width = std::max(width, 0);
  p.height = std::max(height, 0);
  p.pixels.assign(static_cast<std::size_t>(p.Stride()) * (p.height + 2), 0);
  if (p.width == 0 || p.height == 0 || part.w == 0 || part.h == 0) return p;
  // Across, then down, in premultiplied floats: a pixel's colour weighs by its alpha.
  const Taps across = AxisTaps(part.w, p.width), down = AxisTaps(part.h, p.height);
  std::vector<std::array<float, 4>> rows(static_cast<std::size_t>(part.h) * p.width);
  std::vector<std::array<float, 4>> line(static_cast<std::size_t>(part.w));
  for (int y = 0; y < part.h; ++y) {
    // Each source pixel unpacked once, not once for each output pixel it falls in.
    for (int x = 0; x < part.w; ++x) {
      const std::uint32_t v = source.At(part.x + x, part.y + y);
      for (int c = 0; c < 4; ++c) line[x][c] = static_cast<float>(v >> (24 - 8 * c) & 0xFF);
    }
    for (int o = 0; o < p.width; ++o) {
      std::array<float, 4> sum{};
      for (int t = across.first[o]; t < across.first[o + 1]; ++t) {
        const std::array<float, 4>& v = line[across.taps[t].index];
        const float w = across.taps[t].weight;
        for (int c = 0; c < 4; ++c) sum[c] += w * v[c];
      }
      rows[static_cast<std::size_t>(y) * p.width + o] = sum;
    }
  }
  for (int o = 0; o < p.height; ++o) {
    std::uint32_t* to = &p.pixels[static_cast<std::size_t>(o + 1) * p.Stride() + 1];
    for (int x = 0; x < p.width; ++x) {
      std::array<float, 4> sum{};
      for (int t = down.first[o]; t < down.first[o + 1]; ++t) {
        const auto& v = rows[static_cast<std::size_t>(down.taps[t].index) * p.width + x];
        for (int c = 0; c < 4; ++c) sum[c] += down.taps[t].weight * v[c];
      }
      auto channel = [](float v, std::uint32_t most) {
        return std::min(most, static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 255.0f))));
      };
      // No colour above its alpha, which the turning relies on.
      const std::uint32_t a = channel(sum[0], 255);
      to[x] = Pack(a, channel(sum[1], a), channel(sum[2], a), channel(sum[3], a));
    }
  }
  return p;
}

SDL_Rect TurnedReach(int width, int height, const TurnedPlacement& at) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const Vec2 corners[4] = {at.origin, at.origin + at.xAxis * w, at.origin + at.yAxis * h,
                           at.origin + at.xAxis * w + at.yAxis * h};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vec2& c : corners) {
    x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  }
  // The border's half pixel of fade lies past the corners, and a pixel more for rounding.
  const int ix0 = static_cast<int>(std::floor(x0)) - 2, iy0 = static_cast<int>(std::floor(y0)) - 2;
  const int ix1 = static_cast<int>(std::ceil(x1)) + 2, iy1 = static_cast<int>(std::ceil(y1)) + 2;
  return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

void DrawTurned(const TurnedPicture& picture, const TurnedPlacement& at, SDL_Color tint, SDL_Rect area,
                std::uint32_t* out, int pitch) {
  auto rowOf = [&](int y) { return reinterpret_cast<std::uint32_t*>(reinterpret_cast<Uint8*>(out) + static_cast<std::ptrdiff_t>(y) * pitch); };
  const double det = static_cast<double>(at.xAxis.x) * at.yAxis.y - static_cast<double>(at.yAxis.x) * at.xAxis.y;
  if (picture.width <= 0 || picture.height <= 0 || !(std::fabs(det) > 1e-12)) {
    for (int y = 0; y < area.h; ++y) std::fill_n(rowOf(y), area.w, 0u);
    return;
  }
  // Screen to picture coordinates; then +0.5 for the border, so that a pixel's centre falls
  // on a whole sample coordinate.
  const double qx = at.yAxis.y / det, qy = -at.yAxis.x / det;
  const double rx = -at.xAxis.y / det, ry = at.xAxis.x / det;
  constexpr double kOne = 65536;
  const std::int64_t qStep = std::llround(qx * kOne), rStep = std::llround(rx * kOne);
  const std::int64_t qLimit = static_cast<std::int64_t>(picture.width + 1) << 16;
  const std::int64_t rLimit = static_cast<std::int64_t>(picture.height + 1) << 16;

  // The tint and the undoing of the premultiplication, by alpha: a colour channel c of
  // alpha a comes out as c * tint / a.
  std::array<std::uint8_t, 256> alpha{};
  std::array<std::uint32_t, 256> red{}, green{}, blue{};
  for (int a = 1; a < 256; ++a) {
    alpha[a] = static_cast<std::uint8_t>((a * tint.a + 127) / 255);
    red[a] = static_cast<std::uint32_t>((tint.r * 65536.0) / a + 0.5);
    green[a] = static_cast<std::uint32_t>((tint.g * 65536.0) / a + 0.5);
    blue[a] = static_cast<std::uint32_t>((tint.b * 65536.0) / a + 0.5);
  }

  const int stride = picture.Stride();
  const std::uint32_t* pixels = picture.pixels.data();
  for (int y = 0; y < area.h; ++y) {
    std::uint32_t* row = rowOf(y);
    const double sx = area.x + 0.5 - at.origin.x, sy = area.y + y + 0.5 - at.origin.y;
    const std::int64_t q0 = std::llround((qx * sx + qy * sy + 0.5) * kOne);
    const std::int64_t r0 = std::llround((rx * sx + ry * sy + 0.5) * kOne);
    int lo = 0, hi = area.w;
    Narrow(q0, qStep, qLimit, lo, hi);
    Narrow(r0, rStep, rLimit, lo, hi);
    std::fill(row, row + lo, 0u);
    std::fill(row + hi, row + area.w, 0u);
    // Inside the span every sample and its right and lower neighbours lie in the picture.
    auto q = static_cast<std::int32_t>(q0 + lo * qStep), r = static_cast<std::int32_t>(r0 + lo * rStep);
    const auto dq = static_cast<std::int32_t>(qStep), dr = static_cast<std::int32_t>(rStep);
    for (int x = lo; x < hi; ++x, q += dq, r += dr) {
      const std::uint32_t* s = pixels + (r >> 16) * stride + (q >> 16);
      const std::uint32_t p00 = s[0], p01 = s[1], p10 = s[stride], p11 = s[stride + 1];
      if ((p00 | p01 | p10 | p11) == 0) {
        row[x] = 0;
        continue;
      }
      // Two channels at a time, eight bits of weight.
      const std::uint32_t fx = (q >> 8) & 0xFF, fy = (r >> 8) & 0xFF, gx = 256 - fx, gy = 256 - fy;
      const std::uint32_t topRb = ((p00 & 0xFF00FF) * gx + (p01 & 0xFF00FF) * fx) >> 8 & 0xFF00FF;
      const std::uint32_t topAg = ((p00 >> 8 & 0xFF00FF) * gx + (p01 >> 8 & 0xFF00FF) * fx) >> 8 & 0xFF00FF;
      const std::uint32_t lowRb = ((p10 & 0xFF00FF) * gx + (p11 & 0xFF00FF) * fx) >> 8 & 0xFF00FF;
      const std::uint32_t lowAg = ((p10 >> 8 & 0xFF00FF) * gx + (p11 >> 8 & 0xFF00FF) * fx) >> 8 & 0xFF00FF;
      const std::uint32_t rb = (topRb * gy + lowRb * fy) >> 8 & 0xFF00FF;
      const std::uint32_t ag = (topAg * gy + lowAg * fy) >> 8 & 0xFF00FF;
      const std::uint32_t a = ag >> 16;
      row[x] = std::uint32_t(alpha[a]) << 24 | ((rb >> 16) * red[a] + 32768) >> 16 << 16 |
               ((ag & 0xFF) * green[a] + 32768) >> 16 << 8 | ((rb & 0xFF) * blue[a] + 32768) >> 16;
    }
  }
}

}  // namespace engine
