#include "engine/render/TurnedSprites.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteData.h"
#include "engine/render/postprocess/Pixel.h"

namespace engine {

namespace {

// Scaled pictures kept: at most this many pixels (4 bytes each); a whole sprite kept for
// scaling, and a look, at most this big.
constexpr std::size_t kPictureBudget = std::size_t(4) << 20;
constexpr std::size_t kLargestSource = std::size_t(8) << 20;
constexpr std::size_t kLargestLook = std::size_t(4) << 20;
constexpr std::uint64_t kKeepFrames = 300;
// Spare textures: how long one waits for a look and how many wait.
constexpr std::uint64_t kSpareFrames = 60;
constexpr std::size_t kMostSpares = 256;

int RoundUp(int v, int step) { return (v + step - 1) / step * step; }

std::uint64_t Bits(float v) { return std::bit_cast<std::uint32_t>(v); }

}  // namespace

std::size_t TurnedSprites::Hash::operator()(const PictureKey& k) const {
  std::uint64_t h = pixel::HashMix(k.sprite, k.version);
  for (int v : {k.partX, k.partY, k.partW, k.partH, k.w, k.h}) h = pixel::HashMix(h, static_cast<std::uint32_t>(v));
  return static_cast<std::size_t>(h);
}

std::size_t TurnedSprites::Hash::operator()(const LookKey& k) const {
  std::uint64_t h = (*this)(k.picture);
  h = pixel::HashMix(h, Bits(k.originX) | Bits(k.originY) << 32);
  h = pixel::HashMix(h, Bits(k.xAxisX) | Bits(k.xAxisY) << 32);
  h = pixel::HashMix(h, Bits(k.yAxisX) | Bits(k.yAxisY) << 32);
  h = pixel::HashMix(h, k.tint | std::uint64_t(static_cast<std::uint32_t>(k.areaW)) << 32);
  return static_cast<std::size_t>(pixel::HashMix(h, static_cast<std::uint32_t>(k.areaH)));
}

std::optional<TurnedSprites::Fitted> TurnedSprites::Fit(const SpriteData& sprite, SDL_Rect part, const Vec2 corners[4]) {
  // Only a parallelogram is the picture under one affine map.
  const Vec2 skew = corners[0] + corners[2] - corners[1] - corners[3];
  if (!(std::fabs(skew.x) < 0.01f && std::fabs(skew.y) < 0.01f)) return std::nullopt;
  const Vec2 top = corners[2] - corners[3], side = corners[0] - corners[3];
  const float across = std::hypot(top.x, top.y), down = std::hypot(side.x, side.y);
  if (!(across >= 0.5f && down >= 0.5f && across < 16384 && down < 16384)) return std::nullopt;
  const int w = static_cast<int>(std::lround(across)), h = static_cast<int>(std::lround(down));
  if (static_cast<std::size_t>(w) * h > kPictureBudget / 4 || part.w <= 0 || part.h <= 0) return std::nullopt;
  const TurnedPlacement at{corners[3], top * (1.0f / w), side * (1.0f / h)};
  return Fitted{{sprite.id, sprite.version, part.x, part.y, part.w, part.h, w, h}, at, TurnedReach(w, h, at)};
}

std::optional<TurnedSprites::Placed> TurnedSprites::Place(const SpriteData& sprite, SDL_Texture* texture, SDL_Rect part,
                                                          const Vec2 corners[4], std::uint64_t frame) {
  const std::optional<Fitted> fitted = Fit(sprite, part, corners);
  if (!fitted) return std::nullopt;
  const TurnedPicture* picture = PictureFor(texture, fitted->key, frame);
  if (!picture) return std::nullopt;
  return Placed{picture, Hash()(fitted->key), fitted->at, fitted->reach};
}

std::optional<TurnedSprites::Turned> TurnedSprites::Draw(const SpriteData& sprite, SDL_Texture* texture, SDL_Rect part,
                                                         const Vec2 corners[4], SDL_Color tint, SDL_Rect clip,
                                                         std::uint64_t frame) {
  const std::optional<Fitted> fitted = Fit(sprite, part, corners);
  if (!fitted) return std::nullopt;
  const PictureKey& pictureKey = fitted->key;
  const TurnedPlacement& at = fitted->at;
  SDL_Rect area;
  if (!SDL_IntersectRect(&fitted->reach, &clip, &area)) return std::nullopt;
  if (static_cast<std::size_t>(area.w) * area.h > kLargestLook) return std::nullopt;

  // A look is drawn from its area's corner, so the same look elsewhere by whole pixels is
  // the same texture.
  const TurnedPlacement local{{at.origin.x - static_cast<float>(area.x), at.origin.y - static_cast<float>(area.y)},
                              at.xAxis, at.yAxis};
  const LookKey key{pictureKey,
                    local.origin.x,
                    local.origin.y,
                    at.xAxis.x,
                    at.xAxis.y,
                    at.yAxis.x,
                    at.yAxis.y,
                    std::uint32_t(tint.r) | std::uint32_t(tint.g) << 8 | std::uint32_t(tint.b) << 16 | std::uint32_t(tint.a) << 24,
                    area.w,
                    area.h};
  const std::size_t hash = Hash()(key);
  for (Look& look : looks_)
    if (look.hash == hash && look.key == key) {
      look.lastUsed = frame;
      return Turned{look.canvas.texture.get(), area};
    }

  const TurnedPicture* picture = PictureFor(texture, pictureKey, frame);
  Canvas canvas = picture ? TakeCanvas(area.w, area.h, frame) : Canvas{};
  void* pixels = nullptr;
  int pitch = 0;
  const SDL_Rect corner{0, 0, area.w, area.h};
  if (!canvas.texture || SDL_LockTexture(canvas.texture.get(), &corner, &pixels, &pitch) < 0) {
    if (canvas.texture) free_.push_back(std::move(canvas));
    return std::nullopt;
  }
  DrawTurned(*picture, local, tint, corner, static_cast<std::uint32_t*>(pixels), pitch);
  SDL_UnlockTexture(canvas.texture.get());
  RenderDevice::MarkChanged(canvas.texture.get());
  SDL_Texture* drawn = canvas.texture.get();
  looks_.push_back({key, hash, std::move(canvas), frame});
  return Turned{drawn, area};
}

const TurnedPicture* TurnedSprites::PictureFor(SDL_Texture* texture, const PictureKey& key, std::uint64_t frame) {
  if (auto it = pictures_.find(key); it != pictures_.end()) {
    it->second.lastUsed = frame;
    return &it->second.pixels;
  }
  Source& source = sources_[key.sprite];
  if (source.pixels.pixels.empty() || source.version != key.version) {
    SurfacePtr pixels = ReadBack(texture);
    if (!pixels) {
      sources_.erase(key.sprite);
      return nullptr;
    }
    source.pixels = Premultiplied(*pixels);
    source.version = key.version;
  }
  source.lastUsed = frame;
  // Over the budget, the pictures used longest ago go, but none of this frame's.
  const std::size_t size = static_cast<std::size_t>(key.w) * key.h;
  while (picturePixels_ + size > kPictureBudget) {
    auto oldest = std::min_element(pictures_.begin(), pictures_.end(),
                                   [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
    if (oldest == pictures_.end() || oldest->second.lastUsed == frame) break;
    picturePixels_ -= static_cast<std::size_t>(oldest->first.w) * oldest->first.h;
    pictures_.erase(oldest);
  }
  Picture& picture = pictures_[key];
  picture.pixels = ScaledPicture(source.pixels, {key.partX, key.partY, key.partW, key.partH}, key.w, key.h);
  picture.lastUsed = frame;
  picturePixels_ += size;
  return &picture.pixels;
}

SurfacePtr TurnedSprites::ReadBack(SDL_Texture* texture) {
  Uint32 format = 0;
  int w = 0, h = 0;
  if (!texture || SDL_QueryTexture(texture, &format, nullptr, &w, &h) < 0) return nullptr;
  if (static_cast<std::size_t>(w) * h > kLargestSource) return nullptr;
  // Copied as it is into a target of its own layout, whose pixels can be read.
  TexturePtr copy(SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h));
  if (!copy) return nullptr;
  SurfacePtr pixels = MakeRgbaSurface(w, h);
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, copy.get()) < 0) return nullptr;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetTextureBlendMode(texture, &blend);
  SDL_GetTextureColorMod(texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(texture, &a);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  bool read = SDL_RenderCopy(renderer_, texture, nullptr, nullptr) == 0 &&
              SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels->pixels, pixels->pitch) == 0;
  SDL_SetTextureBlendMode(texture, blend);
  SDL_SetTextureColorMod(texture, r, g, b);
  SDL_SetTextureAlphaMod(texture, a);
  SDL_SetRenderTarget(renderer_, previous);
  return read ? std::move(pixels) : nullptr;
}

TurnedSprites::Canvas TurnedSprites::TakeCanvas(int w, int h, std::uint64_t frame) {
  // The smallest spare that holds the look, if it wastes no more than three times the look.
  auto best = free_.end();
  const std::size_t need = static_cast<std::size_t>(w) * h;
  for (auto it = free_.begin(); it != free_.end(); ++it) {
    if (it->w < w || it->h < h) continue;
    const std::size_t size = static_cast<std::size_t>(it->w) * it->h;
    if (size > 4 * need + 1024) continue;
    if (best == free_.end() || size < static_cast<std::size_t>(best->w) * best->h) best = it;
  }
  Canvas canvas;
  if (best != free_.end()) {
    canvas = std::move(*best);
    *best = std::move(free_.back());
    free_.pop_back();
  } else {
    // A little room to grow, so that a look a pixel bigger next frame finds a spare.
    canvas.w = RoundUp(w, 16);
    canvas.h = RoundUp(h, 16);
    canvas.texture.reset(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, canvas.w, canvas.h));
    if (!canvas.texture) return Canvas{};
    SDL_SetTextureBlendMode(canvas.texture.get(), SDL_BLENDMODE_BLEND);
  }
  canvas.lastUsed = frame;
  return canvas;
}

void TurnedSprites::Trim(std::uint64_t frame) {
  for (std::size_t i = 0; i < looks_.size();) {
    if (looks_[i].lastUsed + 1 >= frame) {
      ++i;
      continue;
    }
    looks_[i].canvas.lastUsed = frame;
    free_.push_back(std::move(looks_[i].canvas));
    looks_[i] = std::move(looks_.back());
    looks_.pop_back();
  }
  std::erase_if(free_, [&](const Canvas& c) { return c.lastUsed + kSpareFrames < frame; });
  if (free_.size() > kMostSpares) {
    std::sort(free_.begin(), free_.end(), [](const Canvas& a, const Canvas& b) { return a.lastUsed > b.lastUsed; });
    free_.resize(kMostSpares);
  }
  if (frame % 120 != 0) return;
  std::erase_if(sources_, [&](const auto& e) { return e.second.lastUsed + kKeepFrames < frame; });
  std::erase_if(pictures_, [&](const auto& e) {
    if (e.second.lastUsed + kKeepFrames >= frame) return false;
    picturePixels_ -= static_cast<std::size_t>(e.first.w) * e.first.h;
    return true;
  });
}

void TurnedSprites::Forget(std::uint64_t spriteId) {
  sources_.erase(spriteId);
  std::erase_if(pictures_, [&](const auto& e) {
    if (e.first.sprite != spriteId) return false;
    picturePixels_ -= static_cast<std::size_t>(e.first.w) * e.first.h;
    return true;
  });
}

std::size_t TurnedSprites::PicturesOf(std::uint64_t spriteId) const {
  return static_cast<std::size_t>(
      std::count_if(pictures_.begin(), pictures_.end(), [&](const auto& e) { return e.first.sprite == spriteId; }));
}

}  // namespace engine
