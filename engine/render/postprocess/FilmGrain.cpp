#include "engine/render/postprocess/FilmGrain.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Random.h"
#include "engine/render/postprocess/Pixel.h"

namespace engine {

namespace {

// Value noise over a wrapping grid of `cells` x `cells`, sampled smoothly.
std::vector<float> SmoothNoise(int size, int cells, XorShift128& random) {
  std::vector<float> grid(static_cast<std::size_t>(cells) * cells);
  for (float& v : grid) v = random.Range(-1.0f, 1.0f);
  std::vector<float> out(static_cast<std::size_t>(size) * size);
  float step = static_cast<float>(cells) / size;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float gx = x * step, gy = y * step;
      int x0 = static_cast<int>(gx), y0 = static_cast<int>(gy);
      float fx = gx - x0, fy = gy - y0;
      fx = fx * fx * (3 - 2 * fx);
      fy = fy * fy * (3 - 2 * fy);
      auto at = [&](int i, int j) { return grid[static_cast<std::size_t>((j % cells) * cells + (i % cells))]; };
      float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
      float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
      out[static_cast<std::size_t>(y * size + x)] = top + (bottom - top) * fy;
    }
  return out;
}

// Grain weight: `amount` (1/256 steps), less in bright pixels by `fade` (0 to 256).
inline int Weight(int r, int g, int b, int amount, int fade) {
  int luma = (r * 54 + g * 183 + b * 19) >> 8;
  return (amount * (256 - ((fade * luma) >> 8))) >> 8;
}

inline int AddClamped(int c, int d) { return std::min(255, std::max(0, c + d)); }

// Channels already in 0 to 255, alpha kept: no clamping, so the loop vectorises.
inline std::uint32_t Repack(std::uint32_t p, int r, int g, int b) {
  return (p & (0xFFu << pixel::kAlphaShift)) | static_cast<std::uint32_t>(r) << pixel::kRedShift |
         static_cast<std::uint32_t>(g) << pixel::kGreenShift | static_cast<std::uint32_t>(b) << pixel::kBlueShift;
}

void GrainRow(std::uint32_t* row, const std::int8_t* noise, int width, int amount, int fade) {
  for (int x = 0; x < width; ++x) {
    std::uint32_t p = row[x];
    int r = pixel::R(p), g = pixel::G(p), b = pixel::B(p);
    int d = (noise[x] * Weight(r, g, b, amount, fade)) >> 7;
    row[x] = Repack(p, AddClamped(r, d), AddClamped(g, d), AddClamped(b, d));
  }
}

void ColoredGrainRow(std::uint32_t* row, const std::int8_t* noise, int width, int amount, int fade) {
  for (int x = 0; x < width; ++x) {
    std::uint32_t p = row[x];
    int r = pixel::R(p), g = pixel::G(p), b = pixel::B(p);
    int w = Weight(r, g, b, amount, fade);
    const std::int8_t* n = noise + 3 * x;
    row[x] = Repack(p, AddClamped(r, (n[0] * w) >> 7), AddClamped(g, (n[1] * w) >> 7), AddClamped(b, (n[2] * w) >> 7));
  }
}

}  // namespace

void FilmGrain::Build(float cellPixels, bool colored) {
  XorShift128 random(0x6A41u);
  // Cells that divide the tile, so the noise wraps without a seam.
  int cells = kTile;
  while (cells > 8 && kTile / cells < cellPixels) cells /= 2;
  int channels = colored ? 3 : 1;
  tile_.assign(static_cast<std::size_t>(kTile) * kTile * channels, 0);
  for (int c = 0; c < channels; ++c) {
    std::vector<float> noise = SmoothNoise(kTile, cells, random);
    // Smoothing lowers the spread; bring it back so size does not change the strength.
    float sum = 0;
    for (float v : noise) sum += v * v;
    float scale = 1 / std::sqrt(std::max(1e-6f, sum / noise.size())) * 0.5f;
    for (std::size_t i = 0; i < noise.size(); ++i)
      tile_[i * channels + c] = static_cast<std::int8_t>(std::clamp(noise[i] * scale * 127, -127.0f, 127.0f));
  }
  builtCell_ = cellPixels;
  builtColored_ = colored;
}

void FilmGrain::Apply(std::vector<std::uint32_t>& pixels, int width, int height, const GrainSettings& s, double time) {
  if (s.intensity <= 0 || width <= 0 || height <= 0) return;
  // Size is given for a picture 1080 pixels wide.
  float cell = std::clamp(s.size, 0.3f, 3.0f) * std::max(1.0f, width / 1080.0f);
  if (cell != builtCell_ || s.colored != builtColored_ || tile_.empty()) Build(cell, s.colored);
  const int channels = s.colored ? 3 : 1;
  // A new offset 30 times a second: grain that crawls rather than boils.
  auto frame = static_cast<std::uint64_t>(std::floor(time * 30));
  std::uint64_t h = pixel::HashMix(0x5EEDull, frame);
  const int ox = static_cast<int>(h & (kTile - 1)), oy = static_cast<int>((h >> 16) & (kTile - 1));
  // Amplitude in 1/256 steps; luminance contribution fades grain with brightness.
  const int amount = static_cast<int>(std::lround(std::clamp(s.intensity, 0.0f, 1.0f) * 90));
  const int fade = static_cast<int>(std::lround(std::clamp(s.luminanceContribution, 0.0f, 1.0f) * 256));
  // The tile's row laid out along the picture's width, so the inner loop reads straight
  // through memory and the compiler can vectorise it.
  line_.resize(static_cast<std::size_t>(width) * channels);
  for (int y = 0; y < height; ++y) {
    const std::int8_t* tileRow = tile_.data() + static_cast<std::size_t>(((y + oy) & (kTile - 1)) * kTile) * channels;
    for (int x = 0; x < width;) {
      int from = (x + ox) & (kTile - 1), run = std::min(kTile - from, width - x);
      std::memcpy(line_.data() + static_cast<std::size_t>(x) * channels, tileRow + static_cast<std::size_t>(from) * channels,
                  static_cast<std::size_t>(run) * channels);
      x += run;
    }
    std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * width;
    if (channels == 1)
      GrainRow(row, line_.data(), width, amount, fade);
    else
      ColoredGrainRow(row, line_.data(), width, amount, fade);
  }
}

}  // namespace engine
