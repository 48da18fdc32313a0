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
  std::vector<std::uint32_t> scratch_;  // reused between calls
};

}  // namespace engine
