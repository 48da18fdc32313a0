#pragma once
// Colour grading as a table built once per setting: sRGB to linear, one 3x3 matrix for
// exposure, channel mixer, hue, saturation and white balance, then per channel contrast,
// lift/gamma/gain, tonemapping and back to sRGB.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/postprocess/PostProcessProfile.h"

namespace engine {

class ColorGradingTable {
 public:
  explicit ColorGradingTable(const ColorGradingSettings& settings);
  void Apply(std::vector<std::uint32_t>& pixels) const;

 private:
  static constexpr int kPostSize = 16384;    // entries over linear 0 to kPostRange
  static constexpr float kPostRange = 8.0f;
  std::array<std::int32_t, 9> matrix_{};     // 16.16 fixed point
  std::array<std::int32_t, 256> toLinear_{};  // 16.16 fixed point
  std::vector<std::uint8_t> post_;            // 3 x kPostSize
};

}  // namespace engine
