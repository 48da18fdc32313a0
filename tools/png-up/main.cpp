// sq-png-up IN OUT: rewrites a PNG with the Up filter on every row and the strongest zlib
// level, the same pixels as 8-bit RGBA. The build runs it on every picture it rasterises:
// Up is far cheaper to undo when the game loads the picture than the adaptive filters the
// rasteriser picks. The result is decoded again and compared with the input before it
// replaces OUT, so a build never ships a changed picture.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/PngFile.h"

namespace {

struct Rgba {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;  // rows of width * 4 bytes
};

bool Read(const std::string& file, Rgba& out, std::string& error) {
  bool ok = engine::ReadPng(
      file,
      [&](int width, int height, int& pitch) {
        out.width = width;
        out.height = height;
        pitch = width * 4;
        out.pixels.assign(static_cast<std::size_t>(pitch) * height, 0);
        return out.pixels.data();
      },
      error);
  if (!ok) error = file + ": " + error;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sq-png-up IN OUT\n");
    return 2;
  }
  const std::string in = argv[1], out = argv[2], temporary = out + ".up";
  Rgba picture, written;
  std::string error;
  if (!Read(in, picture, error)) {
    std::fprintf(stderr, "sq-png-up: %s\n", error.c_str());
    return 1;
  }
  engine::PngPixels pixels{picture.width, picture.height, picture.pixels.data(), picture.width * 4, false};
  if (!engine::WritePng(temporary, pixels, engine::kPngSmallCompression, error) || !Read(temporary, written, error)) {
    std::fprintf(stderr, "sq-png-up: %s\n", error.c_str());
    std::filesystem::remove(temporary);
    return 1;
  }
  if (written.width != picture.width || written.height != picture.height || written.pixels != picture.pixels) {
    std::fprintf(stderr, "sq-png-up: %s: the rewritten picture differs from the original\n", in.c_str());
    std::filesystem::remove(temporary);
    return 1;
  }
  std::error_code ec;
  std::filesystem::rename(temporary, out, ec);
  if (ec) {
    std::fprintf(stderr, "sq-png-up: cannot write %s: %s\n", out.c_str(), ec.message().c_str());
    return 1;
  }
  return 0;
}
