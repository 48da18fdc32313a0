#pragma once
// Pictures as plain pixels, read from and written to PNG files: for tools, benchmarks and
// tests that look at screenshots without touching SDL.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct ImagePixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;  // row-major, top row first: 0xAARRGGBB

  std::uint32_t At(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
};

// The picture in the file, or nothing (with the reason in `error`) when it cannot be read.
std::optional<ImagePixels> LoadImageFile(const std::string& file, std::string* error = nullptr);
bool SaveImageFile(const std::string& file, const ImagePixels& image, std::string* error = nullptr);

}  // namespace engine
