#include "engine/render/postprocess/FilmGrain.h"

#include <algorithm>
#include <cmath>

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
  const std::int8_t* tile = tile_.data();
  for (int y = 0; y < height; ++y) {
    std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * width;
    const std::int8_t* noiseRow = tile + static_cast<std::size_t>(((y + oy) & (kTile - 1)) * kTile) * channels;
    for (int x = 0; x < width; ++x) {
      std::uint32_t p = row[x];
      int weight = amount * (256 - ((fade * pixel::Luma(p)) >> 8)) >> 8;
      const std::int8_t* n = noiseRow + static_cast<std::ptrdiff_t>((x + ox) & (kTile - 1)) * channels;
      int nr = n[0], ng = n[channels > 1 ? 1 : 0], nb = n[channels > 1 ? 2 : 0];
      row[x] = pixel::Pack(pixel::R(p) + ((nr * weight) >> 7), pixel::G(p) + ((ng * weight) >> 7),
                           pixel::B(p) + ((nb * weight) >> 7), pixel::A(p));
    }
  }
}

}  // namespace engine
