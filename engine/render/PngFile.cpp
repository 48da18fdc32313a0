/*
 * Encodes and decodes PNG pictures through libpng, and reads a picture's size straight from its
 * first bytes. ReadPng and WritePng own the file handle and the row pointers, while Decode and
 * Encode own the libpng structs. An error inside libpng leaves its message in the caller's string
 * and jumps back to the setjmp in Decode or Encode, which frees the structs and returns false, so
 * the outer function can still close the file.
 */
#include "engine/render/PngFile.h"

#include <algorithm>

#include <sys/stat.h>

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {

namespace {

void OnPngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  *error = message;
  // libpng requires that its error handler never return; the jump lands in the setjmp branch of
  // Encode or Decode.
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
  // setjmp gives 0 when first called and non-zero after a jump. A jump brings a message with it,
  // so an empty error below means that info could not be made.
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

bool Decode(std::FILE* in, const std::function<unsigned char*(int, int, int&)>& destination, bool bgra,
            const std::function<void()>& pause, std::vector<png_bytep>& rows, std::string& error) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
  if (!png) {
    error = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    if (error.empty()) error = "out of memory";
    return false;
  }
  png_init_io(png, in);
#ifdef PNG_IGNORE_ADLER32
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
  png_read_info(png, info);
  // Brings each colour type and depth to four 8-bit channels: palettes and low-bit greys are
  // expanded, 16-bit samples cut to 8, grey spread to three channels, and alpha 255 added where
  // the file has none. The pitch check below counts on four bytes a pixel.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  if (bgra) png_set_bgr(png);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const int width = static_cast<int>(png_get_image_width(png, info));
  const int height = static_cast<int>(png_get_image_height(png, info));
  int pitch = 0;
  unsigned char* pixels = destination(width, height, pitch);
  if (!pixels || pitch < width * 4) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = "no room for a " + std::to_string(width) + "x" + std::to_string(height) + " picture";
    return false;
  }
  rows.resize(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) rows[y] = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
  // An interlaced file takes 7 passes over the same rows, any other 1, so a picture 3 rows high
  // calls pause 20 times or 2.
  if (pause) {
    for (int pass = 0; pass < passes; ++pass)
      for (int y = 0; y < height; ++y) {
        if (y > 0 || pass > 0) pause();
        png_read_row(png, rows[y], nullptr);
      }
  } else {
    png_read_image(png, rows.data());
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

std::optional<PngSize> ReadPngSize(const std::string& file) {
  // The signature, then IHDR: length, type, width, height (big-endian).
  unsigned char header[24];
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return std::nullopt;
  bool read = std::fread(header, 1, sizeof header, in) == sizeof header;
  std::fclose(in);
  // The signature fills bytes 0 to 7 and the length 8 to 11, which puts the type at 12, the width
  // at 16 and the height at 20.
  if (!read || png_sig_cmp(header, 0, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0) return std::nullopt;
  auto be32 = [&](int at) {
    // Widened before shifting, as a byte of 128 or more shifted by 24 would not fit an int. Bytes
    // 0, 0, 1, 44 give 256 + 44 = 300.
    return std::uint32_t(header[at]) << 24 | std::uint32_t(header[at + 1]) << 16 | std::uint32_t(header[at + 2]) << 8 |
           header[at + 3];
  };
  std::uint32_t w = be32(16), h = be32(20);
  // libpng refuses larger pictures by default.
  if (w == 0 || h == 0 || w > 1000000 || h > 1000000) return std::nullopt;
  return PngSize{static_cast<int>(w), static_cast<int>(h)};
}

bool ReadPng(const std::string& file, const std::function<unsigned char*(int, int, int&)>& destination,
             std::string& error, bool bgra, const std::function<void()>& pause) {
  error.clear();
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) {
    error = std::strerror(errno);
    return false;
  }
  std::vector<png_bytep> rows;
  bool ok = Decode(in, destination, bgra, pause, rows, error);
  std::fclose(in);
  return ok;
}

bool WritePng(const std::string& file, const PngPixels& image, int compressionLevel, std::string& error) {
  error.clear();
  // Checked before the file is opened, because "wb" would empty a picture already there.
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
  // Buffered bytes may be written only at fclose, so a full disk can first show here. The file is
  // closed even when Encode failed, and then its error is kept.
  if (std::fclose(out) != 0 && ok) {
    ok = false;
    error = "cannot write " + file + ": " + std::strerror(errno);
  }
  if (!ok) {
    error = "cannot write " + file + ": " + error;
    // Only a half-written picture goes: a device or pipe named as the file stays.
    struct stat written {};
    if (::stat(file.c_str(), &written) == 0 && S_ISREG(written.st_mode)) std::remove(file.c_str());
  }
  return ok;
}

}  // namespace engine
