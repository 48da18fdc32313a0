// The built resource folder holds every sprite and clip the game asks for by name, in a
// form the loaders accept, and every picture, sprite and score in assets/ is one the game
// uses.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "src/common/ResourceNames.h"
#include "src/data/PictureCatalog.h"
#include "tests/support/PngFilters.h"

namespace fs = std::filesystem;

namespace {

const fs::path kResources = fs::path(SQ_BINARY_DIR) / "resources";
const fs::path kAssets = fs::path(SQ_SOURCE_DIR) / "assets";

struct Size {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool operator==(const Size&) const = default;
};

fs::path FileOf(const std::string& name) {
  return kResources / (name + (ResourceNames::IsClip(name) ? ".wav" : ".png"));
}

std::vector<unsigned char> Head(const fs::path& path, std::size_t count) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes(count);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

std::uint32_t BigEndian(const std::vector<unsigned char>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
         (std::uint32_t{b[at + 2]} << 8) | std::uint32_t{b[at + 3]};
}

// The pixel size from a PNG's signature and IHDR chunk; nothing if it is not a PNG.
std::optional<Size> PngSize(const fs::path& path) {
  static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const std::vector<unsigned char> b = Head(path, 24);
  if (b.size() < 24 || !std::equal(kSignature.begin(), kSignature.end(), b.begin())) return {};
  if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return {};
  return Size{BigEndian(b, 16), BigEndian(b, 20)};
}

bool IsWave(const fs::path& path) {
  const std::vector<unsigned char> b = Head(path, 12);
  return b.size() == 12 && std::string(b.begin(), b.begin() + 4) == "RIFF" &&
         std::string(b.begin() + 8, b.end()) == "WAVE";
}

std::string Listed(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += "\n  " + n;
  return out;
}

// Resource names of the sources (files ending in `extension`) under a folder of assets/:
// "<sub>/<name>" relative to it.
std::vector<std::string> SourceNames(const fs::path& root, const std::string& extension, const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != extension) continue;
    fs::path rel = fs::relative(entry.path(), root).replace_extension();
    names.push_back(prefix + rel.generic_string());
  }
  return names;
}

}  // namespace

TEST(Resources, EveryNameTheGameLoadsIsBuilt) {
  std::vector<std::string> missing;
  std::vector<std::string> unreadable;
  for (const std::string& name : ResourceNames::AllResourceNames()) {
    const fs::path file = FileOf(name);
    if (!fs::exists(file)) {
      missing.push_back(name);
    } else if (ResourceNames::IsClip(name) ? !IsWave(file) : !PngSize(file)) {
      unreadable.push_back(name);
    }
  }
  EXPECT_TRUE(missing.empty()) << missing.size() << " not built in " << kResources << ":" << Listed(missing);
  EXPECT_TRUE(unreadable.empty()) << "not a PNG/WAV:" << Listed(unreadable);
}

TEST(Resources, PicturesHaveTheirSizes) {
  struct Variant {
    std::string (*path)(std::string_view);
    Size size;
  };
  const Variant variants[] = {
      {ResourceNames::Picture, {1200, 900}}, {ResourceNames::Cover, {424, 318}}, {ResourceNames::Thumbnail, {300, 225}}};
  std::vector<std::string> wrong;
  for (const std::string& file : PictureCatalog::FileNames()) {
    for (const Variant& v : variants) {
      const std::string name = v.path(file);
      const std::optional<Size> size = PngSize(FileOf(name));
      if (size && !(*size == v.size)) {
        wrong.push_back(name + " is " + std::to_string(size->width) + "x" + std::to_string(size->height));
      }
    }
  }
  EXPECT_TRUE(wrong.empty()) << Listed(wrong);
}

// Up rows are the cheap ones to decode at start-up; a picture written another way means the
// build skipped its rewriting step.
TEST(Resources, EveryBuiltPictureUsesTheUpFilterOnEveryRow) {
  std::vector<std::string> other;
  int pictures = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kResources)) {
    if (entry.path().extension() != ".png") continue;
    ++pictures;
    std::vector<int> filters = pngtest::RowFilters(entry.path().string());
    if (filters.empty() || std::any_of(filters.begin(), filters.end(), [](int f) { return f != 2; }))
      other.push_back(fs::relative(entry.path(), kResources).string());
  }
  EXPECT_GT(pictures, 0);
  EXPECT_TRUE(other.empty()) << Listed(other);
}

TEST(Resources, EveryArtSourceIsAResourceTheGameUses) {
  const std::vector<std::string> used = ResourceNames::AllResourceNames();
  std::vector<std::string> unused;
  // A picture named unlike its catalog row, UI art under a name no code asks for, or a
  // score no code plays would never be shown or heard.
  struct Sources {
    fs::path root;
    std::string extension;
    std::string prefix;
  };
  const Sources sources[] = {{kAssets / "ui", ".svg", ""},
                             {kAssets / "pictures", ".svg", std::string(ResourceNames::kPictureFolder)},
                             {kAssets / "audio/effects", ".score", "Audio/"},
                             {kAssets / "audio/music", ".score", "Music/"}};
  for (const Sources& s : sources) {
    for (const std::string& name : SourceNames(s.root, s.extension, s.prefix)) {
      if (std::find(used.begin(), used.end(), name) == used.end()) unused.push_back(name);
    }
  }
  EXPECT_TRUE(unused.empty()) << "made but not in AllResourceNames():" << Listed(unused);
}
