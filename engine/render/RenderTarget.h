#pragma once
// The pixels of one camera's viewport, handed to post-process effects.

#include <cstdint>
#include <vector>

namespace engine {

class RenderTarget {
 public:
  RenderTarget(int width, int height) : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height) {}
  int Width() const { return width_; }
  int Height() const { return height_; }
  // RGBA8888, row-major, top row first; one uint32 per pixel: 0xRRGGBBAA.
  std::vector<std::uint32_t>& Pixels() { return pixels_; }
  const std::vector<std::uint32_t>& Pixels() const { return pixels_; }

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace engine
