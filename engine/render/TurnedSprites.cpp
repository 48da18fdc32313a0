#include "engine/render/TurnedSprites.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SpriteData.h"
#include "engine/render/SurfaceDrawing.h"
#include "engine/render/postprocess/Pixel.h"

namespace engine {

namespace {

// Scaled pictures kept: at most this many pixels (4 bytes each); a whole sprite read back
// for scaling at most this big, and kept for more sizes at most this big.
constexpr std::size_t kPictureBudget = std::size_t(4) << 20;
constexpr std::size_t kLargestSource = std::size_t(8) << 20;
constexpr std::size_t kKeptSource = 512 * 512;
constexpr std::uint64_t kKeepFrames = 300;

}  // namespace

std::optional<TurnedSprites::Placed> TurnedSprites::Place(const SpriteData& sprite, SDL_Texture* texture, SDL_Rect part,
                                                          const Vec2 corners[4], std::uint64_t frame) {
  // Only a parallelogram is the picture under one affine map.
  const Vec2 skew = corners[0] + corners[2] - corners[1] - corners[3];
  if (!(std::fabs(skew.x) < 0.01f && std::fabs(skew.y) < 0.01f)) return std::nullopt;
  const Vec2 top = corners[2] - corners[3], side = corners[0] - corners[3];
  const float across = std::hypot(top.x, top.y), down = std::hypot(side.x, side.y);
  if (!(across >= 0.5f && down >= 0.5f && across < 16384 && down < 16384)) return std::nullopt;
  const int w = static_cast<int>(std::lround(across)), h = static_cast<int>(std::lround(down));
  if (static_cast<std::size_t>(w) * h > kPictureBudget / 4 || part.w <= 0 || part.h <= 0) return std::nullopt;
  const SpriteCopyKey key{sprite.id, sprite.version, part.x, part.y, part.w, part.h, w, h};
  const TurnedPicture* picture = PictureFor(texture, key, frame);
  if (!picture) return std::nullopt;
  const TurnedPlacement at{corners[3], top * (1.0f / w), side * (1.0f / h)};
  return Placed{picture, SpriteCopyKey::Hash()(key), at, TurnedReach(w, h, at)};
}

const TurnedPicture* TurnedSprites::PictureFor(SDL_Texture* texture, const SpriteCopyKey& key, std::uint64_t frame) {
  if (auto it = pictures_.find(key); it != pictures_.end()) {
    it->second.lastUsed = frame;
    return &it->second.pixels;
  }
  Source& source = sources_[key.sprite];
  if (!source.pixels || source.version != key.version) {
    source.pixels = ReadBack(texture);
    if (!source.pixels) {
      sources_.erase(key.sprite);
      return nullptr;
    }
    source.version = key.version;
  }
  source.lastUsed = frame;
  // Over the budget, the pictures used longest ago go, but none of this frame's.
  const std::size_t size = static_cast<std::size_t>(key.w) * key.h;
  while (picturePixels_ + size > kPictureBudget) {
    auto oldest = std::min_element(pictures_.begin(), pictures_.end(),
                                   [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
    if (oldest == pictures_.end() || oldest->second.lastUsed == frame) break;
    Drop(oldest);
  }
  Picture& picture = pictures_[key];
  picture.pixels = ScaledPicture(*source.pixels, key.Part(), key.w, key.h);
  picture.lastUsed = frame;
  picturePixels_ += size;
  // A particle's picture is made at many sizes as it grows or shrinks, and small: kept. A
  // big picture is seldom drawn at more than a size or two: read back again if need be.
  if (static_cast<std::size_t>(source.pixels->w) * source.pixels->h > kKeptSource) sources_.erase(key.sprite);
  return &picture.pixels;
}

SurfacePtr TurnedSprites::ReadBack(SDL_Texture* texture) {
  int w = 0, h = 0;
  if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) < 0) return nullptr;
  if (static_cast<std::size_t>(w) * h > kLargestSource) return nullptr;
  SurfacePtr pixels = MakeRgbaSurface(w, h);
  TexturePtr scratch;
  if (!ReadTexturePixels(renderer_, texture, SDL_PIXELFORMAT_RGBA32, pixels->pixels, pixels->pitch, scratch)) return nullptr;
  return pixels;
}

void TurnedSprites::Trim(std::uint64_t frame) {
  std::erase_if(sources_, [&](const auto& e) { return e.second.lastUsed + kKeepFrames < frame; });
  for (auto it = pictures_.begin(); it != pictures_.end();) it = it->second.lastUsed + kKeepFrames < frame ? Drop(it) : std::next(it);
}

void TurnedSprites::Forget(std::uint64_t spriteId) {
  sources_.erase(spriteId);
  for (auto it = pictures_.begin(); it != pictures_.end();) it = it->first.sprite == spriteId ? Drop(it) : std::next(it);
}

TurnedSprites::Pictures::iterator TurnedSprites::Drop(Pictures::iterator picture) {
  picturePixels_ -= static_cast<std::size_t>(picture->first.w) * picture->first.h;
  // Taken out whole, so that the picture stays where commands point to it.
  auto next = std::next(picture);
  retired_.push_back(pictures_.extract(picture));
  return next;
}

}  // namespace engine
