/*
 * Reads and writes PNG files as 0xAARRGGBB words, giving the PNG code direct access to the pixel
 * memory.
 */
#include "engine/resources/ImageFile.h"

#include <bit>

#include "engine/render/PngFile.h"

namespace engine {

// 0xAARRGGBB words are blue, green, red, alpha in memory on the machines we build for.
static_assert(std::endian::native == std::endian::little);

std::optional<ImagePixels> LoadImageFile(const std::string& file, std::string* error) {
  ImagePixels image;
  std::string reason;
  bool ok = ReadPng(
      file,
      [&](int width, int height, int& pitch) {
        // The size is known only once ReadPng calls back, so the pixels are allocated here.
        image = {width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
        // Bytes per row without padding: a width of 100 gives 400.
        pitch = width * 4;
        return reinterpret_cast<unsigned char*>(image.argb.data());
      },
      reason, true);
  if (!ok) {
    // The caller may pass null for error and rely on the empty result alone.
    if (error) *error = "cannot read " + file + ": " + reason;
    return std::nullopt;
  }
  return image;
}

bool SaveImageFile(const std::string& file, const ImagePixels& image, std::string* error) {
  std::string reason;
  PngPixels pixels{image.width, image.height, reinterpret_cast<const unsigned char*>(image.argb.data()), image.width * 4,
                   true};
  if (WritePng(file, pixels, kPngFastCompression, reason)) return true;
  if (error) *error = reason;
  return false;
}

}  // namespace engine
