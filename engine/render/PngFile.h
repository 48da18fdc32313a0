#pragma once
// Writing PNG files with one filter for every row. Up (each byte less the byte above) costs
// the reader one subtraction per byte, where the adaptive choice of most writers mostly
// picks Paeth, the slowest to undo; our pictures compress almost as well with it.

#include <string>

namespace engine {

// 8-bit pixels with alpha, rows `pitch` bytes apart; `bgra` when blue comes first in
// memory (SDL's ARGB8888 on a little-endian machine).
struct PngPixels {
  int width = 0;
  int height = 0;
  const unsigned char* pixels = nullptr;
  int pitch = 0;
  bool bgra = false;
};

// zlib levels: 1 is fast (screenshots), 9 is small (the pictures the build ships).
constexpr int kPngFastCompression = 1;
constexpr int kPngSmallCompression = 9;

// Writes `image` to `file` with the Up filter on every row. False with `error` set when
// the file cannot be written.
bool WritePng(const std::string& file, const PngPixels& image, int compressionLevel, std::string& error);

}  // namespace engine
