#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteData.h"
#include "engine/resources/Resources.h"
#include "tests/engine/RenderTestSupport.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

void WritePng(const fs::path& file, int width, int height, Uint8 red) {
  fs::create_directories(file.parent_path());
  SurfacePtr s = MakeRgbaSurface(width, height);
  SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, red, 0, 0, 255));
  ASSERT_EQ(IMG_SavePNG(s.get(), file.string().c_str()), 0);
}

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
    saved = Resources::SearchPath();
    root = fs::temp_directory_path() / ("sq-resources-" + std::to_string(::getpid()));
    fs::remove_all(root);
    WritePng(root / "base" / "MainScene" / "Outline004.png", 4, 2, 10);
    WritePng(root / "base" / "MainScene" / "02_北京天壇_001.png", 3, 3, 30);
    WritePng(root / "override" / "MainScene" / "Outline004.png", 8, 8, 200);
    std::ofstream(root / "base" / "seed.db") << "seed";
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
  EXPECT_EQ(picture.Data()->surface->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
}

// Memory must follow what is shown, not everything ever shown.
TEST_F(ResourcesTest, APictureAndItsTexturesGoWithItsLastHandle) {
  rendertest::SoftwareTarget target(32, 32);
  RenderDevice device(target.Renderer());
  auto draw = [&](const Sprite& s) {
    // Twice at another size: the second frame keeps a pre-scaled copy too.
    for (int frame = 0; frame < 2; ++frame) {
      device.BeginFrame();
      device.DrawSprite(*s.Data(), {0, 0, 1, 1}, {0, 0, 20, 10}, Color::White());
    }
  };
  Sprite held = Resources::LoadSprite("MainScene/Outline004");
  ASSERT_FALSE(held.Empty());
  const std::uint64_t first = held.Data()->id;
  draw(held);
  ASSERT_TRUE(device.HoldsTextureOf(first));
  {
    Sprite copy = held;
    held = Sprite();
    EXPECT_EQ(Resources::LoadSprite("MainScene/Outline004").Data()->id, first) << "a copy still holds it";
    EXPECT_TRUE(device.HoldsTextureOf(first));
  }
  EXPECT_FALSE(device.HoldsTextureOf(first)) << "the textures go with the last handle";
  Sprite again = Resources::LoadSprite("MainScene/Outline004");
  ASSERT_FALSE(again.Empty());
  EXPECT_NE(again.Data()->id, first) << "read from the file again";
  EXPECT_EQ(again.Width(), 8) << "with the same search path";
  draw(again);
  EXPECT_TRUE(device.HoldsTextureOf(again.Data()->id));
}

TEST_F(ResourcesTest, AMissingSpriteIsEmptyAndLoggedOnce) {
  for (int i = 0; i < 3; ++i) {
    Sprite missing = Resources::LoadSprite("MainScene/NoSuchPicture");
    EXPECT_TRUE(missing.Empty());
    EXPECT_EQ(missing.Path(), "MainScene/NoSuchPicture");
    EXPECT_EQ(missing.Width(), 0);
  }
  EXPECT_EQ(WarningsAbout("MainScene/NoSuchPicture"), 1);
}

TEST_F(ResourcesTest, PathsStayInsideTheResourceFolders) {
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
  std::ofstream(root / "base" / "MainScene" / "Broken.png") << "not a png";
  EXPECT_TRUE(Resources::LoadSprite("MainScene/Broken").Empty());
  EXPECT_EQ(WarningsAbout("MainScene/Broken"), 1);
}

}  // namespace
