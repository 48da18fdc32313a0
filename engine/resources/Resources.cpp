#include "engine/resources/Resources.h"

#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/SpriteData.h"

namespace engine {

namespace {

struct ResourceState {
  std::vector<std::string> folders{SQ_DEFAULT_RESOURCE_DIR};
  // A null entry is a resource found missing: it was logged once and stays empty.
  std::unordered_map<std::string, std::shared_ptr<SpriteData>> sprites;
};

ResourceState& State() {
  static ResourceState state;
  return state;
}

std::uint64_t NextSpriteId() {
  static std::uint64_t id = 0;
  return ++id;
}

// Resource paths name files inside the resource folders; they may come from stored data,
// so a path that would leave the folder (absolute, or through "..") is refused.
bool StaysInsideFolder(std::string_view relative) {
  if (relative.empty() || relative.front() == '/' || relative.find('\\') != std::string_view::npos) return false;
  std::size_t start = 0;
  while (start <= relative.size()) {
    std::size_t slash = relative.find('/', start);
    if (slash == std::string_view::npos) slash = relative.size();
    if (relative.substr(start, slash - start) == "..") return false;
    start = slash + 1;
  }
  return true;
}

bool HasExtension(std::string_view path) {
  std::size_t slash = path.rfind('/');
  std::size_t dot = path.rfind('.');
  return dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
}

SurfacePtr ToRgba(SurfacePtr surface) {
  if (surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
  return SurfacePtr(SdlCheck(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0), "SDL_ConvertSurfaceFormat"));
}

std::shared_ptr<SpriteData> LoadSpriteFile(std::string_view path) {
  std::string file;
  if (HasExtension(path)) file = Resources::Locate(path);
  if (file.empty()) file = Resources::Locate(std::string(path) + ".png");
  if (file.empty()) {
    Log::Warning("resource not found: sprite \"" + std::string(path) + "\"");
    return nullptr;
  }
  SurfacePtr loaded(IMG_Load(file.c_str()));
  if (!loaded) {
    Log::Warning("cannot load sprite \"" + std::string(path) + "\": " + IMG_GetError());
    return nullptr;
  }
  return std::make_shared<SpriteData>(ToRgba(std::move(loaded)));
}

}  // namespace

SpriteData::SpriteData(SurfacePtr pixels) : surface(ToRgba(std::move(pixels))), id(NextSpriteId()) {}

Sprite MakeSprite(std::string path, SurfacePtr pixels) {
  return Sprite(std::move(path), std::make_shared<SpriteData>(std::move(pixels)));
}

int Sprite::Width() const { return data_ ? data_->surface->w : 0; }
int Sprite::Height() const { return data_ ? data_->surface->h : 0; }

namespace Resources {

Sprite LoadSprite(std::string_view path) {
  ResourceState& s = State();
  std::string key(path);
  auto it = s.sprites.find(key);
  if (it == s.sprites.end()) {
    std::shared_ptr<SpriteData> data;
    if (StaysInsideFolder(path)) {
      data = LoadSpriteFile(path);
    } else {
      Log::Warning("refused resource path outside the resource folder: \"" + key + "\"");
    }
    it = s.sprites.emplace(key, std::move(data)).first;
  }
  return Sprite(std::move(key), it->second);
}

bool ReadFile(std::string_view relativePath, std::vector<unsigned char>& out) {
  std::string file = Locate(relativePath);
  if (file.empty()) return false;
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return false;
  std::streamoff size = in.tellg();
  in.seekg(0);
  out.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
  if (!in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()))) {
    out.clear();
    return false;
  }
  return true;
}

std::string Locate(std::string_view relativePath) {
  if (!StaysInsideFolder(relativePath)) return {};
  for (const std::string& folder : State().folders) {
    if (folder.empty()) continue;
    std::filesystem::path candidate = std::filesystem::path(folder) / std::filesystem::path(std::string(relativePath));
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return std::filesystem::absolute(candidate, ec).string();
  }
  return {};
}

void SetSearchPath(std::vector<std::string> folders) {
  ResourceState& s = State();
  s.folders = std::move(folders);
  // Another folder list may hold other pictures under the same names.
  s.sprites.clear();
}

const std::vector<std::string>& SearchPath() { return State().folders; }

}  // namespace Resources

}  // namespace engine
