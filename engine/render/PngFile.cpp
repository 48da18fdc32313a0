#include "engine/render/PngFile.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace engine {

namespace {

void OnPngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  *error = message;
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Everything libpng may jump out of lives here, with no destructor to skip.
bool Encode(std::FILE* out, const PngPixels& image, int level, png_bytep* rows, std::string& error) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
  if (!png) {
    error = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    if (error.empty()) error = "out of memory";
    return false;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_compression_level(png, level);
  png_write_info(png, info);
  if (image.bgra) png_set_bgr(png);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const std::string& file, const PngPixels& image, int compressionLevel, std::string& error) {
  error.clear();
  if (image.width <= 0 || image.height <= 0 || !image.pixels || image.pitch < image.width * 4) {
    error = "no pixels to write";
    return false;
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y)
    rows[y] = const_cast<png_bytep>(image.pixels + static_cast<std::ptrdiff_t>(y) * image.pitch);
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) {
    error = "cannot write " + file + ": " + std::strerror(errno);
    return false;
  }
  bool ok = Encode(out, image, compressionLevel, rows.data(), error);
  if (std::fclose(out) != 0 && ok) {
    ok = false;
    error = "cannot write " + file + ": " + std::strerror(errno);
  }
  if (!ok) {
    error = "cannot write " + file + ": " + error;
    std::remove(file.c_str());
  }
  return ok;
}

}  // namespace engine
