/*
 * Reads the whole file into memory, walks its chunks, joins the IDAT data and inflates it with
 * zlib in one call. The first byte of each inflated row is then collected as stored, with no pixel
 * unfiltered.
 */
#pragma once
// The filter byte of every row of a PNG file (8-bit, not interlaced): 0 none, 1 sub, 2 up,
// 3 average, 4 Paeth. Empty when the file cannot be read that way.

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pngtest {

inline std::vector<int> RowFilters(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto be32 = [&](std::size_t at) {
    return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 | std::uint32_t(bytes[at + 2]) << 8 |
           bytes[at + 3];
  };
  if (bytes.size() < 8) return {};
  std::uint32_t width = 0, height = 0, channels = 0;
  std::vector<unsigned char> compressed;
  // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, hence 12 bytes besides
  // the data.
  for (std::size_t at = 8; at + 12 <= bytes.size();) {
    std::uint32_t length = be32(at);
    std::string type(bytes.begin() + at + 4, bytes.begin() + at + 8);
    if (at + 12 + length > bytes.size()) return {};
    const unsigned char* data = bytes.data() + at + 8;
    if (type == "IHDR") {
      width = be32(at + 8);
      height = be32(at + 12);
      const int depth = data[8], colour = data[9], interlace = data[12];
      // Samples per pixel by PNG colour type; 0 marks 1 and 5, which PNG does not define.
      const int perColour[] = {1, 0, 3, 1, 2, 0, 4};
      if (depth != 8 || interlace != 0 || colour > 6 || perColour[colour] == 0) return {};
      channels = perColour[colour];
    } else if (type == "IDAT") {
      compressed.insert(compressed.end(), data, data + length);
    }
    at += 12 + length;
  }
  // The extra byte is the row's filter: 10 RGBA pixels take 41 bytes.
  const std::size_t stride = std::size_t(width) * channels + 1;
  std::vector<unsigned char> raw(stride * height);
  uLongf size = raw.size();
  // zlib takes `size` as room and returns the bytes written, so data too short for the picture is
  // refused too.
  if (channels == 0 || uncompress(raw.data(), &size, compressed.data(), compressed.size()) != Z_OK || size != raw.size())
    return {};
  std::vector<int> filters;
  for (std::size_t row = 0; row < height; ++row) filters.push_back(raw[row * stride]);
  return filters;
}

}  // namespace pngtest
