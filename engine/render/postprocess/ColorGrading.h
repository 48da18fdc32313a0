#pragma once
// Colour grading as a table built once per setting: sRGB to linear, one 3x3 matrix for
// exposure, channel mixer, hue, saturation and white balance, then per channel contrast,
// lift/gamma/gain, tonemapping and back to sRGB. Without mixing between channels (the
// colour casts and exposure) it is one lookup per channel.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/postprocess/PostProcessProfile.h"

namespace engine {

class ColorGradingTable {
 public:
  explicit ColorGradingTable(const ColorGradingSettings& settings);
  // Writes `count` graded pixels of `in` to `out` (which may be `in`).
  void Apply(const std::uint32_t* in, std::uint32_t* out, std::size_t count) const;

 private:
  static int PostIndex(std::int64_t linear);

  static constexpr int kPostSize = 16384;    // entries over linear 0 to kPostRange
  static constexpr float kPostRange = 8.0f;
  std::array<std::int32_t, 9> matrix_{};     // 16.16 fixed point
  std::array<std::int32_t, 256> toLinear_{};  // 16.16 fixed point
  std::vector<std::uint8_t> post_;            // 3 x kPostSize
  bool diagonal_ = false;                     // no channel mixes into another
  std::array<std::uint32_t, 3 * 256> channel_{};  // when diagonal: each channel's result, in place
};

}  // namespace engine
