#include "engine/resources/Resources.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Context.h"
#include "engine/core/CpuTime.h"
#include "engine/core/FramePulse.h"
#include "engine/core/Log.h"
#include "engine/render/PngFile.h"
#include "engine/resources/BackgroundDecoder.h"
#include "engine/resources/PixelSpares.h"
#include "engine/render/SpriteData.h"

namespace engine {

namespace {

struct ResourceState {
  std::vector<std::string> folders{SQ_DEFAULT_RESOURCE_DIR};
  // Weak: a picture and its textures go as soon as the last handle does, so memory follows
  // what is on screen rather than everything ever shown.
  std::unordered_map<std::string, std::weak_ptr<SpriteData>> sprites;
  // Found missing: logged once, stays empty.
  std::unordered_set<std::string> missing;
  std::shared_ptr<PixelSpares> pixelSpares = std::make_shared<PixelSpares>();
  // Declared last, so it stops before the rest goes.
  BackgroundDecoder decoder;
};

ResourceState& State() { return Context::Current().Get<ResourceState>(); }

// For the process, not a run: devices key textures by id, and sprites outlive runs.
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

// An RGBA surface for a decode, which writes every row: SDL clears a new surface, a large
// picture's memory touched at once (milliseconds), where the decode's own writes touch it a
// slice at a time.
SurfacePtr UnclearedRgbaSurface(int width, int height) {
  const int pitch = width * 4;
  void* pixels = SDL_malloc(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(height));
  SDL_Surface* s = pixels ? SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, pitch, SDL_PIXELFORMAT_RGBA32) : nullptr;
  if (!s) {
    SDL_free(pixels);
    return MakeRgbaSurface(width, height);
  }
  // The pixels go with the surface: SDL_FreeSurface frees those it was not handed.
  s->flags &= ~static_cast<Uint32>(SDL_PREALLOC);
  return SurfacePtr(s);
}

SurfacePtr ToRgba(SurfacePtr surface) {
  if (surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
  return SurfacePtr(SdlCheck(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0), "SDL_ConvertSurfaceFormat"));
}

// Only the header is read here; the pixels follow on the decoding thread.
std::shared_ptr<SpriteData> LoadSpriteFile(std::string_view path, BackgroundDecoder& decoder,
                                           const std::shared_ptr<PixelSpares>& spares, bool unhurried) {
  std::string file;
  if (HasExtension(path)) file = Resources::Locate(path);
  if (file.empty()) file = Resources::Locate(std::string(path) + ".png");
  if (file.empty()) {
    Log::Warning("resource not found: sprite \"" + std::string(path) + "\"");
    return nullptr;
  }
  std::optional<PngSize> size = ReadPngSize(file);
  if (!size) {
    Log::Warning("cannot load sprite \"" + std::string(path) + "\": not a PNG file");
    return nullptr;
  }
  auto pending = std::make_shared<PendingPixels>(std::string(path), file, size->width, size->height, spares, unhurried);
  decoder.Queue(pending);
  return std::make_shared<SpriteData>(std::string(path), std::move(file), size->width, size->height, std::move(pending),
                                      spares);
}

}  // namespace

SurfacePtr PendingPixels::Decode(std::string& error) {
  SurfacePtr surface;
  std::function<void()> pause;
  if (unhurried_) {
    // A slice is a sixteenth of the rows, and never more than a fifth of a millisecond of
    // this thread's time: on one core it shares a frame with the frame's own work.
    constexpr double kSliceMillis = 0.2;
    const int sliceRows = std::max(16, height_ / 16);
    pause = [this, sliceRows, rows = 0, start = ThreadCpuMillis()]() mutable {
      if (++rows < sliceRows && ThreadCpuMillis() - start < kSliceMillis) return;
      Pause();
      rows = 0;
      start = ThreadCpuMillis();
    };
  }
  bool ok = ReadPng(
      file_,
      [&](int width, int height, int& pitch) -> unsigned char* {
        if (width != width_ || height != height_) return nullptr;
        surface = spares_ ? spares_->Take(width, height) : nullptr;
        if (!surface) surface = UnclearedRgbaSurface(width, height);
        pitch = surface->pitch;
        return static_cast<unsigned char*>(surface->pixels);
      },
      error, false, pause);
  if (ok) return surface;
  // The size is known and kept: a picture that draws nothing, laid out as it would be.
  surface = MakeRgbaSurface(width_, height_);
  SDL_memset(surface->pixels, 0, static_cast<std::size_t>(surface->pitch) * surface->h);
  return surface;
}

void PendingPixels::DecodeIfWaiting() {
  {
    std::lock_guard lock(mutex_);
    if (state_ != State::Waiting) return;
    state_ = State::Decoding;
  }
  std::string error;
  SurfacePtr pixels = Decode(error);
  {
    std::lock_guard lock(mutex_);
    result_ = std::move(pixels);
    error_ = std::move(error);
    state_ = State::Done;
  }
  done_.notify_all();
}

void PendingPixels::Pause() {
  // A slice a frame. Without frames (the application away) it goes on slowly all the same.
  constexpr auto kLongest = std::chrono::milliseconds(50);
  FramePulse::WaitForNextBeat([this] { return hurry_.load(); }, kLongest);
}

void PendingPixels::Hurry() {
  hurry_ = true;
  FramePulse::Wake();
}

SurfacePtr PendingPixels::Take() {
  Hurry();
  DecodeIfWaiting();
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return state_ == State::Done; });
  if (!error_.empty()) Log::Warning("cannot load sprite \"" + name_ + "\": " + error_);
  return std::move(result_);
}

bool PendingPixels::Done() {
  std::lock_guard lock(mutex_);
  return state_ == State::Done;
}

SpriteData::SpriteData(SurfacePtr pixels)
    : id(NextSpriteId()), surface_(ToRgba(std::move(pixels))), width_(surface_->w), height_(surface_->h) {}

SpriteData::SpriteData(std::string name, std::string file, int width, int height, std::shared_ptr<PendingPixels> pending,
                       std::shared_ptr<PixelSpares> spares)
    : id(NextSpriteId()),
      pending_(std::move(pending)),
      spares_(std::move(spares)),
      name_(std::move(name)),
      file_(std::move(file)),
      width_(width),
      height_(height) {}

void SpriteData::ReleasePixels() const {
  if (!surface_ || file_.empty() || version != 0) return;
  if (spares_) spares_->Give(std::move(surface_));
  surface_.reset();
  pending_ = std::make_shared<PendingPixels>(name_, file_, width_, height_, spares_);
}

SDL_Surface* SpriteData::Pixels() const {
  if (!surface_) {
    surface_ = pending_->Take();
    pending_.reset();
  }
  return surface_.get();
}

bool SpriteData::PixelsReady() const { return surface_ || pending_->Done(); }

Sprite MakeSprite(std::string path, SurfacePtr pixels) {
  return Sprite(std::move(path), std::make_shared<SpriteData>(std::move(pixels)));
}

int Sprite::Width() const { return data_ ? data_->Width() : 0; }
int Sprite::Height() const { return data_ ? data_->Height() : 0; }

namespace Resources {

namespace {

Sprite Load(std::string_view path, bool unhurried) {
  ResourceState& s = State();
  std::string key(path);
  if (s.missing.contains(key)) return Sprite(std::move(key), nullptr);
  std::weak_ptr<SpriteData>& cached = s.sprites[key];
  std::shared_ptr<SpriteData> data = cached.lock();
  if (data) return Sprite(std::move(key), std::move(data));
  if (StaysInsideFolder(path)) {
    data = LoadSpriteFile(path, s.decoder, s.pixelSpares, unhurried);
  } else {
    Log::Warning("refused resource path outside the resource folder: \"" + key + "\"");
  }
  if (!data) {
    s.sprites.erase(key);
    s.missing.insert(key);
    return Sprite(std::move(key), nullptr);
  }
  cached = data;
  // Names of released pictures add up over a long session; drop them now and then.
  if (s.sprites.size() > 256) std::erase_if(s.sprites, [](const auto& e) { return e.second.expired(); });
  return Sprite(std::move(key), std::move(data));
}

}  // namespace

Sprite LoadSprite(std::string_view path) { return Load(path, false); }
Sprite LoadSpriteAhead(std::string_view path) { return Load(path, true); }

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
  s.missing.clear();
}

const std::vector<std::string>& SearchPath() { return State().folders; }

}  // namespace Resources

}  // namespace engine
