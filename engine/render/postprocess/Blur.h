#pragma once
// A Gaussian-like blur of RGBA pixels: three box passes each way, whose cost does not
// grow with the radius. Alpha is left as it is.

#include <cstdint>
#include <vector>

namespace engine {

class Blur {
 public:
  // Blurs the width x height pixels with standard deviation sigma (pixels); below half a
  // pixel nothing changes.
  void Apply(std::vector<std::uint32_t>& pixels, int width, int height, float sigma);

 private:
  void BoxBlur(std::vector<std::uint32_t>& pixels, int width, int height, float sigma);
  void Upsample(const std::vector<std::uint32_t>& small, int w, int h, std::vector<std::uint32_t>& out, int width,
                int height, int f);

  std::vector<std::uint32_t> scratch_;  // reused between calls
  std::vector<std::uint32_t> small_;    // the smaller picture of a wide blur
  std::vector<std::uint32_t> wide_;     // its rows widened to the full width
  std::vector<std::uint32_t> sums_;     // running column sums
  struct Column {
    int left, right, weight;  // the two small pixels an output column mixes, 0 to 256 of the right
  };
  std::vector<Column> columns_;
};

}  // namespace engine
