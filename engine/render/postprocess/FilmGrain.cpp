#include "engine/render/postprocess/FilmGrain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/render/postprocess/GrainRun.h"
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

}  // namespace

void FilmGrain::Build(float cellPixels, bool colored) {
  XorShift128 random(0x6A41u);
  // Cells that divide the tile, so the noise wraps without a seam.
  int cells = kTile;
  while (cells > 8 && kTile / cells < cellPixels) cells /= 2;
  const int channels = colored ? 3 : 1;
  tile_.assign(static_cast<std::size_t>(kTile) * kTile * 4, 0);
  for (int c = 0; c < channels; ++c) {
    std::vector<float> noise = SmoothNoise(kTile, cells, random);
    // Smoothing lowers the spread; bring it back so size does not change the strength.
    float sum = 0;
    for (float v : noise) sum += v * v;
    float scale = 1 / std::sqrt(std::max(1e-6f, sum / noise.size())) * 0.5f;
    // Coloured noise is made red, green, blue; grey noise moves all three alike.
    const int first = colored ? 2 - c : 0, last = colored ? first : 2;
    for (std::size_t i = 0; i < noise.size(); ++i) {
      const auto v = static_cast<std::int8_t>(std::clamp(noise[i] * scale * 127, -127.0f, 127.0f));
      for (int byte = first; byte <= last; ++byte) tile_[4 * i + static_cast<std::size_t>(byte)] = v;
    }
  }
  deltaAmount_ = -1;
  builtCell_ = cellPixels;
  builtColored_ = colored;
}

void FilmGrain::Apply(const std::uint32_t* in, std::uint32_t* out, int width, int height, const GrainSettings& s,
                      double time) {
  if (width <= 0 || height <= 0) return;
  if (s.intensity <= 0) {
    if (in != out) std::copy(in, in + static_cast<std::size_t>(width) * height, out);
    return;
  }
  // Size is given for a picture 1080 pixels wide.
  float cell = std::clamp(s.size, 0.3f, 3.0f) * std::max(1.0f, width / 1080.0f);
  if (cell != builtCell_ || s.colored != builtColored_ || tile_.empty()) Build(cell, s.colored);
  // A new offset 30 times a second: grain that crawls rather than boils.
  auto frame = static_cast<std::uint64_t>(std::floor(time * 30));
  std::uint64_t h = pixel::HashMix(0x5EEDull, frame);
  const int ox = static_cast<int>(h & (kTile - 1)), oy = static_cast<int>((h >> 16) & (kTile - 1));
  // Amplitude in 1/256 steps; luminance contribution fades grain with brightness.
  const int amount = static_cast<int>(std::lround(std::clamp(s.intensity, 0.0f, 1.0f) * 90));
  const int fade = static_cast<int>(std::lround(std::clamp(s.luminanceContribution, 0.0f, 1.0f) * 256));
  // Without fade every texel moves the picture by the same amount wherever it lies.
  if (fade == 0 && deltaAmount_ != amount) {
    delta_.resize(tile_.size());
    for (std::size_t i = 0; i < tile_.size(); ++i) delta_[i] = grain::Delta(tile_[i], amount);
    deltaAmount_ = amount;
  }
  for (int y = 0; y < height; ++y) {
    const std::size_t tileRow = static_cast<std::size_t>(((y + oy) & (kTile - 1)) * kTile) * 4;
    const std::size_t at = static_cast<std::size_t>(y) * width;
    // The tile's row wraps along the picture's row in runs.
    for (int x = 0; x < width;) {
      const int from = (x + ox) & (kTile - 1), run = std::min(kTile - from, width - x);
      const std::size_t texel = tileRow + static_cast<std::size_t>(from) * 4;
      if (fade == 0)
        grain::AddRun(in + at + x, delta_.data() + texel, out + at + x, run);
      else
        grain::Run(in + at + x, tile_.data() + texel, out + at + x, run, amount, fade);
      x += run;
    }
  }
}

}  // namespace engine
