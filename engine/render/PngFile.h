#pragma once
// Reading and writing PNG files. Files are written with one filter for every row: Up (each
// byte less the byte above) costs the reader one subtraction per byte, where the adaptive
// choice of most writers mostly picks Paeth, the slowest to undo.

#include <functional>
#include <optional>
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

struct PngSize {
  int width = 0;
  int height = 0;
};

// The picture's size from the file's header alone; nothing when it is not a PNG.
std::optional<PngSize> ReadPngSize(const std::string& file);

// Decodes any PNG as 8-bit RGBA (BGRA with `bgra`) into the rows
// `destination(width, height, pitch)` returns (it sets `pitch`; null refuses the picture).
// False with `error` set when the file cannot be decoded. Chunk checksums are checked;
// zlib's own, which repeats them, is not.
// `pause`, when given, is called between rows; it may wait there.
bool ReadPng(const std::string& file, const std::function<unsigned char*(int width, int height, int& pitch)>& destination,
             std::string& error, bool bgra = false, const std::function<void()>& pause = {});

// Writes `image` to `file` with the Up filter on every row. False with `error` set when
// the file cannot be written.
bool WritePng(const std::string& file, const PngPixels& image, int compressionLevel, std::string& error);

}  // namespace engine
