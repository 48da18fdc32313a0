/*
 * Compiles grading settings into integer tables, then runs pixels through them. The constructor
 * folds the linear steps into one fixed-point matrix and bakes the non-linear ones into a curve
 * per channel, so Apply needs no floating point. Both ways through Apply share PostIndex for
 * reaching the curves: the diagonal case uses it while building its tables, the general case for
 * each pixel. The tables are not rebuilt after construction, so changed settings need a new
 * object.
 */
#include "engine/render/postprocess/ColorGrading.h"

#include <algorithm>
#include <cmath>

#include "engine/render/postprocess/Pixel.h"

namespace engine {

namespace {

using Matrix = std::array<float, 9>;

// Matrices are row-major and applied to column vectors, so in a product the right-hand factor acts
// first.
Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix m{};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      for (int k = 0; k < 3; ++k) m[r * 3 + c] += a[r * 3 + k] * b[k * 3 + c];
  return m;
}

Matrix Diagonal(float r, float g, float b) { return {r, 0, 0, 0, g, 0, 0, 0, b}; }

// Rotation about the grey axis.
Matrix HueRotation(float degrees) {
  // Each row sums to c + 3k = 1, so equal red, green and blue come out unchanged at any angle.
  float a = degrees * 3.14159265f / 180.0f;
  float c = std::cos(a), s = std::sin(a), k = (1 - c) / 3, q = std::sqrt(1.0f / 3) * s;
  return {c + k, k - q, k + q, k + q, c + k, k - q, k - q, k + q, c + k};
}

Matrix Saturation(float amount) {
  const float lr = 0.2126f, lg = 0.7152f, lb = 0.0722f;
  // An amount of 0 makes every row the luminance weights, which gives grey; 1 gives the identity,
  // and more pushes colours away from grey. The weights sum to 1, so greys stay put.
  float t = 1 - amount;
  return {lr * t + amount, lg * t, lb * t, lr * t, lg * t + amount, lb * t, lr * t, lg * t, lb * t + amount};
}

// Temperature warms towards yellow (more red, less blue); tint pushes green against magenta.
Matrix WhiteBalance(float temperature, float tint) {
  // Both inputs stop at 100 either way. Temperature 50 with tint 0 scales red by 1.4, green by
  // 1.05 and blue by 0.55.
  float t = std::clamp(temperature, -100.0f, 100.0f) / 100, m = std::clamp(tint, -100.0f, 100.0f) / 100;
  return Diagonal(1 + 0.8f * t + 0.1f * m, (1 + 0.1f * t) * (1 - 0.35f * m), std::max(0.0f, 1 - 0.9f * t + 0.1f * m));
}

float SrgbToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float LinearToSrgb(float c) { return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f; }

float Tonemap(ColorGradingSettings::Tonemapper mapper, float x) {
  switch (mapper) {
    case ColorGradingSettings::Tonemapper::None:
      return x;
    case ColorGradingSettings::Tonemapper::Neutral:
      // Linear up to 0.5, then a soft shoulder towards white: highlights keep their cast.
      return x <= 0.5f ? x : 0.5f + 0.5f * (1 - std::exp(-(x - 0.5f) / 0.5f));
    case ColorGradingSettings::Tonemapper::Filmic: {
      float v = std::max(0.0f, x - 0.004f);
      // This curve's result is already encoded for display; the power of 2.2 takes it back to
      // linear, because the constructor applies LinearToSrgb afterwards.
      return std::pow((v * (6.2f * v + 0.5f)) / (v * (6.2f * v + 1.7f) + 0.06f), 2.2f);
    }
  }
  return x;
}

}  // namespace

ColorGradingTable::ColorGradingTable(const ColorGradingSettings& s) : post_(3 * kPostSize) {
  Matrix mixer{s.mixerRed.r, s.mixerRed.g, s.mixerRed.b, s.mixerGreen.r, s.mixerGreen.g, s.mixerGreen.b,
               s.mixerBlue.r, s.mixerBlue.g, s.mixerBlue.b};
  float exposure = std::exp2(s.postExposure);
  // Read from the right: exposure acts first, then the mixer, hue, saturation and last white
  // balance. These matrices do not commute in general, so reordering them changes the look.
  Matrix m = Multiply(WhiteBalance(s.temperature, s.tint),
                      Multiply(Saturation(std::max(0.0f, 1 + s.saturation / 100)),
                               Multiply(HueRotation(s.hueShift), Multiply(mixer, Diagonal(exposure, exposure, exposure)))));
  // A factor of 1 becomes 65536. Rounding also turns tiny leftovers off the diagonal into exact
  // zeros, which the diagonal_ test below relies on.
  for (int i = 0; i < 9; ++i) matrix_[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(std::lround(m[static_cast<std::size_t>(i)] * 65536));
  for (int v = 0; v < 256; ++v) toLinear_[static_cast<std::size_t>(v)] = static_cast<std::int32_t>(std::lround(SrgbToLinear(v / 255.0f) * 65536));

  const float lift[3] = {s.lift.r, s.lift.g, s.lift.b};
  const float gamma[3] = {s.gamma.r, s.gamma.g, s.gamma.b};
  const float gain[3] = {s.gain.r, s.gain.g, s.gain.b};
  const float contrast = std::max(0.0f, s.contrast);
  const float midGrey = 0.18f;
  for (int c = 0; c < 3; ++c) {
    // Channels with the same wheels share a table: usually all three do.
    int same = 0;
    while (same < c && !(lift[same] == lift[c] && gamma[same] == gamma[c] && gain[same] == gain[c])) ++same;
    std::uint8_t* table = post_.data() + static_cast<std::size_t>(c) * kPostSize;
    if (same < c) {
      std::copy_n(post_.data() + static_cast<std::size_t>(same) * kPostSize, kPostSize, table);
      continue;
    }
    // The floor on gamma avoids a division by zero and limits the power to 100.
    const float power = 1.0f / std::max(0.01f, gamma[c]);
    for (int i = 0; i < kPostSize; ++i) {
      // Samples the middle of each entry's range: entries are 1/2048 apart, so entry 0 stands for
      // 1/4096.
      float x = (i + 0.5f) * kPostRange / kPostSize;
      // Contrast in log space around mid grey keeps mid grey where it is.
      x = x > 0 ? midGrey * (contrast == 1 ? x / midGrey : std::pow(x / midGrey, contrast)) : 0;
      x = Tonemap(s.tonemapper, x);
      x = std::clamp(x, 0.0f, 1.0f);
      // Lift acts most on the darks and gain on the brights: x = 0 gives the lift, x = 1 gives the
      // gain. The clamp keeps the base of the power below from going negative.
      x = std::clamp(x * gain[c] + lift[c] * (1 - x), 0.0f, 1.0f);
      if (power != 1) x = std::pow(x, power);
      table[i] = static_cast<std::uint8_t>(std::lround(LinearToSrgb(x) * 255));
    }
  }
  // Without mixing between channels each output channel follows its input channel
  // alone: then the whole grade is one table per channel.
  diagonal_ = matrix_[1] == 0 && matrix_[2] == 0 && matrix_[3] == 0 && matrix_[5] == 0 && matrix_[6] == 0 && matrix_[7] == 0;
  if (diagonal_) {
    const int shifts[3] = {pixel::kRedShift, pixel::kGreenShift, pixel::kBlueShift};
    for (int c = 0; c < 3; ++c)
      for (int v = 0; v < 256; ++v) {
        // Index 4 * c picks 0, 4 and 8, the diagonal. The product has 32 fraction bits, and even 1
        // times 1 is 2^32, hence the 64-bit arithmetic before shifting back to 16.
        std::int64_t linear = (static_cast<std::int64_t>(matrix_[static_cast<std::size_t>(4 * c)]) * toLinear_[static_cast<std::size_t>(v)]) >> 16;
        // Stored already shifted into its channel's place, so Apply can join three lookups with
        // OR.
        channel_[static_cast<std::size_t>(c * 256 + v)] = static_cast<std::uint32_t>(post_[static_cast<std::size_t>(c * kPostSize + PostIndex(linear))])
                                                          << shifts[c];
      }
  }
}

int ColorGradingTable::PostIndex(std::int64_t linear) {
  // Linear 16.16 to a post-table index: x * kPostSize / kPostRange / 65536.
  constexpr int kShift = 16 - 11;  // kPostSize / kPostRange = 2048 = 2^11
  static_assert(kPostSize / static_cast<int>(kPostRange) == 2048);
  // Linear 1.0 is 65536, and shifting by 5 gives entry 2048. Channel mixing can go below zero and
  // strong exposure past the range; both land on an end entry.
  std::int64_t i = linear >> kShift;
  return static_cast<int>(i < 0 ? 0 : (i >= kPostSize ? kPostSize - 1 : i));
}

void ColorGradingTable::Apply(const std::uint32_t* in, std::uint32_t* out, std::size_t count) const {
  if (diagonal_) {
    const std::uint32_t* red = channel_.data();
    const std::uint32_t* green = red + 256;
    const std::uint32_t* blue = green + 256;
    for (std::size_t i = 0; i < count; ++i) {
      // The pixel is copied before the write, so grading in place works.
      const std::uint32_t p = in[i];
      out[i] = (p & (0xFFu << pixel::kAlphaShift)) | red[pixel::R(p)] | green[pixel::G(p)] | blue[pixel::B(p)];
    }
    return;
  }
  const std::int32_t* m = matrix_.data();
  const std::uint8_t* post = post_.data();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t p = in[i];
    std::int64_t r = toLinear_[static_cast<std::size_t>(pixel::R(p))];
    std::int64_t g = toLinear_[static_cast<std::size_t>(pixel::G(p))];
    std::int64_t b = toLinear_[static_cast<std::size_t>(pixel::B(p))];
    // r, g and b are 64-bit, so the products and their sum are too. All three results come from
    // the original channels, before anything is written.
    std::int64_t lr = (m[0] * r + m[1] * g + m[2] * b) >> 16;
    std::int64_t lg = (m[3] * r + m[4] * g + m[5] * b) >> 16;
    std::int64_t lb = (m[6] * r + m[7] * g + m[8] * b) >> 16;
    out[i] = pixel::Pack(post[PostIndex(lr)], post[kPostSize + PostIndex(lg)], post[2 * kPostSize + PostIndex(lb)], pixel::A(p));
  }
}

}  // namespace engine
