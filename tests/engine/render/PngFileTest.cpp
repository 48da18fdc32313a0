// Screenshots and the build's pictures are written by WritePng: every row with the Up
// filter, and the pixels read back exactly, from either byte order and padded rows.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/render/PngFile.h"
#include "engine/render/SdlHandles.h"
#include "tests/support/PngFilters.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Each test gets a folder of its own under the system's temporary folder. The process id in its
// name keeps test processes running at the same time apart.
class PngFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("sq-png-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(PngFileTest, RowsAreWrittenWithTheUpFilterAndReadBackExactly) {
  // A row is 37 * 4 + 12 = 160 bytes. The padding keeps the 0xEE fill, so a writer that took rows
  // as tightly packed would shift the picture and fail.
  constexpr int kWidth = 37, kHeight = 19, kPitch = kWidth * 4 + 12;  // padded rows
  std::vector<unsigned char> pixels(kPitch * kHeight, 0xEE);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      for (int c = 0; c < 4; ++c) pixels[y * kPitch + x * 4 + c] = static_cast<unsigned char>((x * 7 + y * 13 + c * 61) ^ (x * y));
  for (bool bgra : {false, true}) {
    SCOPED_TRACE(bgra ? "BGRA" : "RGBA");
    std::string file = (dir / "out.png").string(), error;
    // Both passes hand over the same bytes; the flag alone decides whether the first is read as
    // red or as blue.
    ASSERT_TRUE(WritePng(file, {kWidth, kHeight, pixels.data(), kPitch, bgra}, kPngFastCompression, error)) << error;
    std::vector<int> filters = pngtest::RowFilters(file);
    ASSERT_EQ(filters.size(), static_cast<std::size_t>(kHeight));
    // Filter type 2 is Up in the PNG format; the first row must use it too.
    EXPECT_TRUE(std::all_of(filters.begin(), filters.end(), [](int f) { return f == 2; }));
    SurfacePtr loaded(IMG_Load(file.c_str()));
    ASSERT_TRUE(loaded);
    // The loader chooses its own pixel format, so the result is brought to R, G, B, A byte order
    // before bytes are compared.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    ASSERT_EQ(rgba->w, kWidth);
    ASSERT_EQ(rgba->h, kHeight);
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        for (int c = 0; c < 4; ++c) {
          // For BGRA, channels 0, 1, 2 come from bytes 2, 1, 0; alpha stays at byte 3.
          int from = bgra && c < 3 ? 2 - c : c;  // red and blue trade places
          wrong += static_cast<const unsigned char*>(rgba->pixels)[y * rgba->pitch + x * 4 + c] !=
                   pixels[y * kPitch + x * 4 + from];
        }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(PngFileTest, AFileThatCannotBeWrittenIsReportedAndLeavesNothing) {
  unsigned char pixel[4] = {1, 2, 3, 4};
  std::string error;
  // The parent folder does not exist and WritePng must not create it; the error has to name the
  // path.
  fs::path file = dir / "no-such-folder" / "out.png";
  EXPECT_FALSE(WritePng(file.string(), {1, 1, pixel, 4, false}, kPngFastCompression, error));
  EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
  // A picture of no size is refused, and no empty file may remain.
  EXPECT_FALSE(WritePng((dir / "empty.png").string(), {0, 0, pixel, 0, false}, kPngFastCompression, error));
  EXPECT_FALSE(fs::exists(dir / "empty.png"));
}

}  // namespace
