#include "engine/render/postprocess/Blur.h"

#include <algorithm>
#include <cmath>

#include "engine/render/postprocess/Pixel.h"

namespace engine {

namespace {

// Channels already in 0 to 255, alpha from `alphaOf`: nothing to clamp.
inline std::uint32_t Repack(std::uint32_t alphaOf, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (alphaOf & (0xFFu << pixel::kAlphaShift)) | r << pixel::kRedShift | g << pixel::kGreenShift | b << pixel::kBlueShift;
}

// One box pass of radius r along a row of n pixels, edges clamped.
void BoxRow(const std::uint32_t* in, std::uint32_t* out, int n, int r) {
  const std::uint32_t scale = (1u << 16) / static_cast<std::uint32_t>(2 * r + 1);
  auto at = [&](int i) { return in[std::clamp(i, 0, n - 1)]; };
  std::uint32_t sr = 0, sg = 0, sb = 0;
  for (int i = -r; i <= r; ++i) {
    std::uint32_t p = at(i);
    sr += static_cast<std::uint32_t>(pixel::R(p));
    sg += static_cast<std::uint32_t>(pixel::G(p));
    sb += static_cast<std::uint32_t>(pixel::B(p));
  }
  auto step = [&](int i, std::uint32_t add, std::uint32_t sub) {
    out[i] = Repack(in[i], (sr * scale) >> 16, (sg * scale) >> 16, (sb * scale) >> 16);
    sr += static_cast<std::uint32_t>(pixel::R(add) - pixel::R(sub));
    sg += static_cast<std::uint32_t>(pixel::G(add) - pixel::G(sub));
    sb += static_cast<std::uint32_t>(pixel::B(add) - pixel::B(sub));
  };
  // Only the ends of the row reach past its edges.
  const int head = std::min(n, r), tail = std::max(head, n - r - 1);
  for (int i = 0; i < head; ++i) step(i, at(i + r + 1), at(i - r));
  for (int i = head; i < tail; ++i) step(i, in[i + r + 1], in[i - r]);
  for (int i = tail; i < n; ++i) step(i, at(i + r + 1), at(i - r));
}

// One box pass of radius r down every column at once, row by row: each step touches two
// whole rows, which keeps to the cache.
void BoxColumns(const std::uint32_t* in, std::uint32_t* out, int width, int height, int r, std::vector<std::uint32_t>& sums) {
  const std::uint32_t scale = (1u << 16) / static_cast<std::uint32_t>(2 * r + 1);
  sums.assign(static_cast<std::size_t>(width) * 3, 0);
  std::uint32_t* sr = sums.data();
  std::uint32_t* sg = sr + width;
  std::uint32_t* sb = sg + width;
  auto row = [&](int y) { return in + static_cast<std::size_t>(std::clamp(y, 0, height - 1)) * width; };
  for (int y = -r; y <= r; ++y) {
    const std::uint32_t* p = row(y);
    for (int x = 0; x < width; ++x) {
      sr[x] += static_cast<std::uint32_t>(pixel::R(p[x]));
      sg[x] += static_cast<std::uint32_t>(pixel::G(p[x]));
      sb[x] += static_cast<std::uint32_t>(pixel::B(p[x]));
    }
  }
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* here = row(y);
    std::uint32_t* o = out + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x)
      o[x] = (here[x] & (0xFFu << pixel::kAlphaShift)) | ((sr[x] * scale) >> 16) << pixel::kRedShift |
             ((sg[x] * scale) >> 16) << pixel::kGreenShift | ((sb[x] * scale) >> 16) << pixel::kBlueShift;
    const std::uint32_t* add = row(y + r + 1);
    const std::uint32_t* sub = row(y - r);
    for (int x = 0; x < width; ++x) {
      sr[x] += static_cast<std::uint32_t>(pixel::R(add[x]) - pixel::R(sub[x]));
      sg[x] += static_cast<std::uint32_t>(pixel::G(add[x]) - pixel::G(sub[x]));
      sb[x] += static_cast<std::uint32_t>(pixel::B(add[x]) - pixel::B(sub[x]));
    }
  }
}

}  // namespace

void Blur::Apply(std::vector<std::uint32_t>& pixels, int width, int height, float sigma) {
  if (sigma < 0.5f || width <= 0 || height <= 0) return;
  // A wide blur loses nothing at a half or a quarter of the size, and costs far less; the
  // boxes at the smaller size stay wide enough that nearby strengths still differ.
  const int f = sigma >= 10 ? 4 : (sigma >= 2 ? 2 : 1);
  if (f > 1 && width >= 4 * f && height >= 4 * f) {
    const int w = width / f, h = height / f;
    small_.resize(static_cast<std::size_t>(w) * h);
    const int area = f * f;
    // Red and blue are summed in one word, green in another: 16 channels of 255 fit in
    // each 16-bit lane.
    static_assert(pixel::kRedShift == 16 && pixel::kGreenShift == 8 && pixel::kBlueShift == 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        std::uint32_t redBlue = 0, green = 0;
        for (int j = 0; j < f; ++j) {
          const std::uint32_t* p = pixels.data() + static_cast<std::size_t>(f * y + j) * width + f * x;
          for (int i = 0; i < f; ++i) {
            redBlue += p[i] & 0x00FF00FFu;
            green += p[i] & 0x0000FF00u;
          }
        }
        const int r = static_cast<int>(redBlue >> 16), g = static_cast<int>(green >> 8), b = static_cast<int>(redBlue & 0xFFFFu);
        small_[static_cast<std::size_t>(y) * w + x] = pixel::Pack(r / area, g / area, b / area);
      }
    BoxBlur(small_, w, h, sigma / f);
    Upsample(small_, w, h, pixels, width, height, f);
    return;
  }
  BoxBlur(pixels, width, height, sigma);
}

void Blur::BoxBlur(std::vector<std::uint32_t>& pixels, int width, int height, float sigma) {
  // Three boxes of this radius have about the Gaussian's variance.
  int r = std::max(1, static_cast<int>(std::lround((std::sqrt(4.0f * sigma * sigma + 1) - 1) / 2)));
  r = std::min(r, std::max(width, height));
  scratch_.resize(pixels.size());
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < height; ++y) {
      std::size_t row = static_cast<std::size_t>(y) * width;
      BoxRow(pixels.data() + row, scratch_.data() + row, width, r);
    }
    BoxColumns(scratch_.data(), pixels.data(), width, height, r, sums_);
  }
}

// Bilinear between the small pixels' centres: each small row is widened once, then every
// output row mixes two widened rows. Alpha comes from the output's own pixels.
void Blur::Upsample(const std::vector<std::uint32_t>& small, int w, int h, std::vector<std::uint32_t>& out, int width,
                    int height, int f) {
  auto coordinate = [f](int i, int n) {
    float s = std::clamp((i + 0.5f) / f - 0.5f, 0.0f, static_cast<float>(n - 1));
    int i0 = static_cast<int>(s);
    return std::pair{i0, static_cast<int>((s - i0) * 256)};
  };
  // Every row is widened the same way: where each output column reads, worked out once.
  columns_.resize(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) {
    auto [x0, fx] = coordinate(x, w);
    columns_[static_cast<std::size_t>(x)] = {x0, std::min(x0 + 1, w - 1), fx};
  }
  wide_.resize(static_cast<std::size_t>(width) * h);
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* in = small.data() + static_cast<std::size_t>(y) * w;
    std::uint32_t* o = wide_.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      const Column& c = columns_[static_cast<std::size_t>(x)];
      o[x] = pixel::Mix(in[c.left], in[c.right], c.weight);
    }
  }
  const std::uint32_t alpha = 0xFFu << pixel::kAlphaShift;
  for (int y = 0; y < height; ++y) {
    auto [y0, fy] = coordinate(y, h);
    const std::uint32_t* a = wide_.data() + static_cast<std::size_t>(y0) * width;
    const std::uint32_t* b = wide_.data() + static_cast<std::size_t>(std::min(y0 + 1, h - 1)) * width;
    std::uint32_t* o = out.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) o[x] = (pixel::Mix(a[x], b[x], fy) & ~alpha) | (o[x] & alpha);
  }
}

}  // namespace engine
