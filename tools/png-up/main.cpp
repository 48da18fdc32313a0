// sq-png-up IN OUT: rewrites a PNG with the Up filter on every row and the strongest zlib
// level, the same pixels as 8-bit RGBA. The build runs it on every picture it rasterises:
// Up is far cheaper to undo when the game loads the picture than the adaptive filters the
// rasteriser picks. The result is decoded again and compared with the input before it
// replaces OUT, so a build never ships a changed picture.

#include <png.h>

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

void OnError(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message;
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Any PNG as 8-bit RGBA.
bool Read(const std::string& file, Rgba& out, std::string& error) {
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) {
    error = "cannot open " + file;
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_bytep> rows;
  bool ok = false;
  if (png && info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, in);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    out.width = static_cast<int>(png_get_image_width(png, info));
    out.height = static_cast<int>(png_get_image_height(png, info));
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
    rows.resize(static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y) rows[y] = out.pixels.data() + static_cast<std::size_t>(y) * out.width * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    ok = true;
  }
  png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
  std::fclose(in);
  if (!ok && error.empty()) error = "cannot read " + file;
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
