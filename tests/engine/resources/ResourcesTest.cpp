#include <gtest/gtest.h>

#include <SDL_image.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <unistd.h>

#include "engine/core/FramePulse.h"
#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteData.h"
#include "engine/resources/Resources.h"
#include "tests/engine/RenderTestSupport.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Writes a picture of a single colour, making the parent folders first because saving does not. A
// failed ASSERT leaves this helper but not its caller, so the fixture would carry on and the test
// fail later as well.
void WritePng(const fs::path& file, int width, int height, Uint8 red) {
  fs::create_directories(file.parent_path());
  SurfacePtr s = MakeRgbaSurface(width, height);
  SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, red, 0, 0, 255));
  ASSERT_EQ(IMG_SavePNG(s.get(), file.string().c_str()), 0);
}

// A picture of `colour(x, y)` written as a PNG; returns the file's pixels as read back.
template <class Colour>
SurfacePtr WritePatternPng(const fs::path& file, int width, int height, Colour colour) {
  SurfacePtr s = rendertest::PatternSurface(width, height, colour);
  EXPECT_EQ(IMG_SavePNG(s.get(), file.string().c_str()), 0);
  return SurfacePtr(SDL_ConvertSurfaceFormat(SurfacePtr(IMG_Load(file.string().c_str())).get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// Rows of `pixels` that differ from `reference`.
int WrongRows(const SDL_Surface& pixels, const SDL_Surface& reference) {
  int wrong = 0;
  for (int y = 0; y < reference.h; ++y)
    wrong += std::memcmp(static_cast<const Uint8*>(pixels.pixels) + y * pixels.pitch,
                         static_cast<const Uint8*>(reference.pixels) + y * reference.pitch, reference.w * 4) != 0;
  return wrong;
}

// Looks through the last 50 log lines whatever their level, so it must be called before much else
// is logged.
int WarningsAbout(const std::string& what) {
  int n = 0;
  for (const auto& line : Log::Recent(50))
    if (line.find(what) != std::string::npos) ++n;
  return n;
}

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderrEnabled(false);
    // Saved before it is replaced, so that TearDown can restore it for later tests.
    saved = Resources::SearchPath();
    root = fs::temp_directory_path() / ("sq-resources-" + std::to_string(::getpid()));
    // Clears what an interrupted run with the same process id may have left.
    fs::remove_all(root);
    WritePng(root / "base" / "MainScene" / "Outline004.png", 4, 2, 10);
    WritePng(root / "base" / "MainScene" / "02_北京天壇_001.png", 3, 3, 30);
    // Same name as in the base folder but 8 x 8 instead of 4 x 2, so the size tells which file was
    // loaded.
    WritePng(root / "override" / "MainScene" / "Outline004.png", 8, 8, 200);
    std::ofstream(root / "base" / "seed.db") << "seed";
    // Earlier folders win, so the override goes first.
    Resources::SetSearchPath({(root / "override").string(), (root / "base").string()});
  }
  void TearDown() override {
    Resources::SetSearchPath(saved);
    fs::remove_all(root);
    Log::SetStderrEnabled(true);
  }
  fs::path root;
  std::vector<std::string> saved;
};

TEST_F(ResourcesTest, TheOverrideFolderWinsAndALoadIsSharedWhileHeld) {
  Sprite outline = Resources::LoadSprite("MainScene/Outline004");
  ASSERT_FALSE(outline.Empty());
  EXPECT_EQ(outline.Width(), 8);
  EXPECT_EQ(outline.Path(), "MainScene/Outline004");
  EXPECT_TRUE(Resources::LoadSprite("MainScene/Outline004") == outline) << "one load, one picture";
  Sprite picture = Resources::LoadSprite("MainScene/02_北京天壇_001");
  ASSERT_FALSE(picture.Empty());
  EXPECT_EQ(picture.Height(), 3);
  // The file was saved by the image library, but the decoded pixels must come in this one format.
  EXPECT_EQ(picture.Data()->Pixels()->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
}

// Memory must follow what is shown, not everything ever shown.
TEST_F(ResourcesTest, APictureAndItsTexturesGoWithItsLastHandle) {
  rendertest::SoftwareTarget target(32, 32);
  RenderDevice device(target.Renderer());
  auto draw = [&](const Sprite& s) {
    // Twice at another size: the second frame keeps a pre-scaled copy too.
    for (int frame = 0; frame < 2; ++frame) {
      device.BeginFrame();
      // An 8 x 8 picture drawn at 20 x 10 has to be scaled, which brings the scaled copy into
      // play.
      device.DrawSprite(*s.Data(), {0, 0, 1, 1}, {0, 0, 20, 10}, Color::White());
    }
  };
  Sprite held = Resources::LoadSprite("MainScene/Outline004");
  ASSERT_FALSE(held.Empty());
  // The id is copied out because the data it came from is gone by the time the last checks need
  // it.
  const std::uint64_t first = held.Data()->id;
  draw(held);
  ASSERT_TRUE(device.HoldsTextureOf(first));
  {
    Sprite copy = held;
    // Drops one of two handles; the copy alone must now keep the picture and its textures alive.
    held = Sprite();
    EXPECT_EQ(Resources::LoadSprite("MainScene/Outline004").Data()->id, first) << "a copy still holds it";
    EXPECT_TRUE(device.HoldsTextureOf(first));
  }
  EXPECT_FALSE(device.HoldsTextureOf(first)) << "the textures go with the last handle";
  // A fresh id shows that this is a new load and not a leftover entry for the same path.
  Sprite again = Resources::LoadSprite("MainScene/Outline004");
  ASSERT_FALSE(again.Empty());
  EXPECT_NE(again.Data()->id, first) << "read from the file again";
  EXPECT_EQ(again.Width(), 8) << "with the same search path";
  draw(again);
  EXPECT_TRUE(device.HoldsTextureOf(again.Data()->id));
}

// Start-up reads only headers; the pixels arrive when the picture is first drawn, exactly as
// the file holds them, and go once a texture holds them; asked for again, they come back.
TEST_F(ResourcesTest, APictureIsDecodedWhenFirstDrawnWithTheFilesPixels) {
  SurfacePtr reference = WritePatternPng(root / "base" / "MainScene" / "Gradient.png", 33, 17, [](int x, int y) {
    return SDL_Color{static_cast<Uint8>(x * 7), static_cast<Uint8>(y * 15), static_cast<Uint8>(x ^ y),
                     static_cast<Uint8>(255 - x * 3)};
  });
  Sprite sprite = Resources::LoadSprite("MainScene/Gradient");
  ASSERT_FALSE(sprite.Empty());
  EXPECT_EQ(sprite.Width(), 33);
  EXPECT_EQ(sprite.Height(), 17);
  EXPECT_FALSE(sprite.Data()->HoldsPixels()) << "the size comes from the header";
  rendertest::SoftwareTarget target(40, 20);
  RenderDevice device(target.Renderer());
  device.DrawSprite(*sprite.Data(), {0, 0, 1, 1}, {0, 0, 33, 17}, Color::White());
  EXPECT_TRUE(device.HoldsTextureOf(sprite.Data()->id));
  EXPECT_FALSE(sprite.Data()->HoldsPixels()) << "the texture is the one copy kept";
  SDL_Surface* pixels = sprite.Data()->Pixels();
  ASSERT_EQ(pixels->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
  EXPECT_EQ(WrongRows(*pixels, *reference), 0);
}

// A picture loaded ahead is decoded a slice of rows a frame, to the file's pixels; one
// asked for before the frames come has the rest decoded at once.
TEST_F(ResourcesTest, APictureLoadedAheadDecodesASliceAFrame) {
  SurfacePtr reference = WritePatternPng(root / "base" / "MainScene" / "Tall.png", 6, 512, [](int x, int y) {
    return SDL_Color{static_cast<Uint8>(y), static_cast<Uint8>(y >> 1), static_cast<Uint8>(x * 40), 255};
  });
  {
    Sprite ahead = Resources::LoadSpriteAhead("MainScene/Tall");
    ASSERT_FALSE(ahead.Empty());
    int beats = 0;
    // A beat the decoder is busy through is one it does not wait for: never fewer than
    // one a slice after the first.
    for (; !ahead.Data()->PixelsReady() && beats < 5000; ++beats) {
      FramePulse::Beat();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GE(beats, 15);
    EXPECT_EQ(WrongRows(*ahead.Data()->Pixels(), *reference), 0);
  }
  Sprite wanted = Resources::LoadSpriteAhead("MainScene/Tall");
  EXPECT_EQ(WrongRows(*wanted.Data()->Pixels(), *reference), 0) << "asked for with no frame to come";
}

// A large picture's pixels, let go once its texture holds them, are the memory the next
// picture of its size decodes into; each picture still shows its own file's pixels.
TEST_F(ResourcesTest, PixelsLetGoAreReusedByTheNextDecodeOfTheirSize) {
  auto pattern = [](int seed) {
    return [seed](int x, int y) {
      return SDL_Color{static_cast<Uint8>(x + seed), static_cast<Uint8>(y * seed), static_cast<Uint8>(x ^ y), 255};
    };
  };
  SurfacePtr first = WritePatternPng(root / "base" / "MainScene" / "First.png", 300, 240, pattern(3));
  SurfacePtr second = WritePatternPng(root / "base" / "MainScene" / "Second.png", 300, 240, pattern(7));
  Sprite a = Resources::LoadSprite("MainScene/First");
  const void* memory = a.Data()->Pixels()->pixels;
  EXPECT_EQ(WrongRows(*a.Data()->Pixels(), *first), 0);
  a.Data()->ReleasePixels();
  Sprite b = Resources::LoadSprite("MainScene/Second");
  EXPECT_EQ(WrongRows(*b.Data()->Pixels(), *second), 0);
  EXPECT_EQ(b.Data()->Pixels()->pixels, memory) << "decoded into the first picture's memory";
  EXPECT_EQ(WrongRows(*a.Data()->Pixels(), *first), 0) << "decoded again, into new memory";
}

// Pictures loaded and let go at once, while the decoding thread works through them.
TEST_F(ResourcesTest, PicturesReleasedBeforeTheirDecodeAreSkippedSafely) {
  for (int i = 0; i < 200; ++i) {
    Sprite a = Resources::LoadSprite("MainScene/Outline004");
    Sprite b = Resources::LoadSprite("MainScene/02_北京天壇_001");
    // In rounds 0, 50, 100 and 150 the pixels are asked for at once, so a direct request also
    // meets the background decoding. The other rounds pass if nothing crashes or hangs.
    if (i % 50 == 0) {
      EXPECT_EQ(b.Data()->Pixels()->w, 3);
    }
  }
}

// A file whose header reads but whose pixels do not: the picture keeps its size, draws
// nothing, and says why.
TEST_F(ResourcesTest, APictureWhosePixelsDoNotDecodeIsTransparentAtItsSize) {
  fs::path good = root / "base" / "MainScene" / "Outline004.png";
  std::ifstream in(good, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 40u);
  // The signature takes 8 bytes and the header chunk 25, so 40 bytes keep the size but cut the
  // next chunk off near its start.
  bytes.resize(40);  // the header and no picture data
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // it is loaded.
  std::ofstream(root / "base" / "MainScene" / "Truncated.png", std::ios::binary) << bytes;
  Sprite sprite = Resources::LoadSprite("MainScene/Truncated");
  ASSERT_FALSE(sprite.Empty());
  EXPECT_EQ(sprite.Width(), 4);
  SDL_Surface* pixels = sprite.Data()->Pixels();
  ASSERT_EQ(pixels->w, 4);
  ASSERT_EQ(pixels->h, 2);
  // Counts the pixels whose alpha byte, the fourth of each, is not zero.
  int opaque = 0;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) opaque += static_cast<Uint8*>(pixels->pixels)[y * pixels->pitch + x * 4 + 3] != 0;
  EXPECT_EQ(opaque, 0);
  EXPECT_EQ(WarningsAbout("MainScene/Truncated"), 1);
}

TEST_F(ResourcesTest, AMissingSpriteIsEmptyAndLoggedOnce) {
  for (int i = 0; i < 3; ++i) {
    Sprite missing = Resources::LoadSprite("MainScene/NoSuchPicture");
    EXPECT_TRUE(missing.Empty());
    // An empty sprite still knows the path it was asked for; repeated requests must not repeat the
    // warning.
    EXPECT_EQ(missing.Path(), "MainScene/NoSuchPicture");
    EXPECT_EQ(missing.Width(), 0);
  }
  EXPECT_EQ(WarningsAbout("MainScene/NoSuchPicture"), 1);
}

TEST_F(ResourcesTest, PathsStayInsideTheResourceFolders) {
  // Lies beside the two resource folders, so "../secret.png" would reach a real file from either
  // of them.
  std::ofstream(root / "secret.png") << "not a picture";
  std::vector<unsigned char> bytes;
  const char* outside[] = {"../secret.png", "MainScene/../../secret.png", "/etc/passwd", ""};
  for (const char* path : outside) {
    EXPECT_EQ(Resources::Locate(path), "") << path;
    EXPECT_FALSE(Resources::ReadFile(path, bytes)) << path;
  }
  EXPECT_TRUE(Resources::LoadSprite("../secret").Empty());
  // A file in the package reads whole.
  ASSERT_TRUE(Resources::ReadFile("seed.db", bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "seed");
  EXPECT_EQ(Resources::Locate("seed.db"), (root / "base" / "seed.db").string());
  EXPECT_FALSE(Resources::ReadFile("missing.db", bytes));
}

TEST_F(ResourcesTest, ABrokenPictureFileIsAMissingSprite) {
  // Here even the header is unreadable, so no size is known and the sprite is empty, unlike a file
  // cut short after its header.
  std::ofstream(root / "base" / "MainScene" / "Broken.png") << "not a png";
  EXPECT_TRUE(Resources::LoadSprite("MainScene/Broken").Empty());
  EXPECT_EQ(WarningsAbout("MainScene/Broken"), 1);
}

}  // namespace
