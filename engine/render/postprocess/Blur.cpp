#include "engine/render/postprocess/Blur.h"

#include <algorithm>
#include <cmath>

#include "engine/render/postprocess/Pixel.h"

namespace engine {

namespace {

// One box pass of radius r along a line of n pixels `stride` apart, edges clamped.
void BoxLine(const std::uint32_t* in, std::uint32_t* out, int n, int stride, int r) {
  const int span = 2 * r + 1;
  const std::uint32_t scale = (1u << 16) / static_cast<std::uint32_t>(span);
  auto at = [&](int i) { return in[static_cast<std::ptrdiff_t>(std::clamp(i, 0, n - 1)) * stride]; };
  std::uint32_t sr = 0, sg = 0, sb = 0;
  for (int i = -r; i <= r; ++i) {
    std::uint32_t p = at(i);
    sr += pixel::R(p);
    sg += pixel::G(p);
    sb += pixel::B(p);
  }
  for (int i = 0; i < n; ++i) {
    std::uint32_t p = in[static_cast<std::ptrdiff_t>(i) * stride];
    out[static_cast<std::ptrdiff_t>(i) * stride] = pixel::Pack(static_cast<int>((sr * scale) >> 16), static_cast<int>((sg * scale) >> 16),
                                                               static_cast<int>((sb * scale) >> 16), pixel::A(p));
    std::uint32_t add = at(i + r + 1), sub = at(i - r);
    sr += static_cast<std::uint32_t>(pixel::R(add) - pixel::R(sub));
    sg += static_cast<std::uint32_t>(pixel::G(add) - pixel::G(sub));
    sb += static_cast<std::uint32_t>(pixel::B(add) - pixel::B(sub));
  }
}

}  // namespace

void Blur::Apply(std::vector<std::uint32_t>& pixels, int width, int height, float sigma) {
  if (sigma < 0.5f || width <= 0 || height <= 0) return;
  // Three boxes of this radius have about the Gaussian's variance.
  int r = std::max(1, static_cast<int>(std::lround((std::sqrt(4.0f * sigma * sigma + 1) - 1) / 2)));
  r = std::min(r, std::max(width, height));
  scratch_.resize(pixels.size());
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < height; ++y) {
      std::size_t row = static_cast<std::size_t>(y) * width;
      BoxLine(pixels.data() + row, scratch_.data() + row, width, 1, r);
    }
    for (int x = 0; x < width; ++x) BoxLine(scratch_.data() + x, pixels.data() + x, height, width, r);
  }
}

}  // namespace engine
