#include "engine/render/SurfaceDrawing.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SurfaceBlit.h"

namespace engine {

namespace {

// Copies kept: at most this many pixels (4 bytes each), none of a texture bigger than
// this (pictures are streaming textures, read where they lie).
constexpr std::size_t kBudget = std::size_t(2) << 20;
constexpr std::size_t kLargest = 512 * 512;
constexpr std::uint64_t kKeepFrames = 300;
// Read back a frame, at most (or one texture): a scene's first frames draw many textures
// for the second time at once.
constexpr std::size_t kReadPerFrame = 64 * 1024;

// As the software renderer turns a float position into a pixel: towards zero.
bool Truncated(float v, int& out) {
  if (!(std::fabs(v) < 1e7f)) return false;
  out = static_cast<int>(v);
  return true;
}

// The surface's pixel at `area`'s top-left corner; `origin` is the renderer's (0, 0).
std::uint32_t* PixelAt(std::uint32_t* origin, int pitch, const SDL_Rect& area) {
  return reinterpret_cast<std::uint32_t*>(reinterpret_cast<Uint8*>(origin) + static_cast<std::ptrdiff_t>(area.y) * pitch) + area.x;
}

}  // namespace

bool ReadTexturePixels(SDL_Renderer* renderer, SDL_Texture* texture, Uint32 format, void* pixels, int pitch,
                       TexturePtr& scratch) {
  Uint32 own = 0;
  int access = 0, w = 0, h = 0;
  if (!texture || SDL_QueryTexture(texture, &own, &access, &w, &h) < 0) return false;
  SDL_Texture* previous = SDL_GetRenderTarget(renderer);
  const SDL_Rect whole{0, 0, w, h};
  if (access == SDL_TEXTUREACCESS_TARGET) {
    if (SDL_SetRenderTarget(renderer, texture) < 0) return false;
    const bool read = SDL_RenderReadPixels(renderer, &whole, format, pixels, pitch) == 0;
    SDL_SetRenderTarget(renderer, previous);
    return read;
  }
  // Copied as it is into a target of its own layout, whose pixels can be read; one target
  // serves many reads (SDL clears a new texture's memory).
  Uint32 scratchFormat = 0;
  int scratchW = 0, scratchH = 0;
  if (scratch) SDL_QueryTexture(scratch.get(), &scratchFormat, nullptr, &scratchW, &scratchH);
  if (!scratch || scratchFormat != own || scratchW < w || scratchH < h) {
    scratch.reset(SDL_CreateTexture(renderer, own, SDL_TEXTUREACCESS_TARGET, std::max(w, scratchW), std::max(h, scratchH)));
    if (!scratch) return false;
  }
  if (SDL_SetRenderTarget(renderer, scratch.get()) < 0) return false;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetTextureBlendMode(texture, &blend);
  SDL_GetTextureColorMod(texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(texture, &a);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  const bool read = SDL_RenderCopy(renderer, texture, nullptr, &whole) == 0 &&
                    SDL_RenderReadPixels(renderer, &whole, format, pixels, pitch) == 0;
  SDL_SetTextureBlendMode(texture, blend);
  SDL_SetTextureColorMod(texture, r, g, b);
  SDL_SetTextureAlphaMod(texture, a);
  SDL_SetRenderTarget(renderer, previous);
  return read;
}

std::uint32_t* RendererOrigin(SDL_Renderer* renderer, SDL_Surface& surface, SDL_Rect& area) {
  SDL_Rect viewport;
  SDL_RenderGetViewport(renderer, &viewport);
  area = Intersection(Intersection(area, {0, 0, viewport.w, viewport.h}), {-viewport.x, -viewport.y, surface.w, surface.h});
  return reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(surface.pixels) +
                                          static_cast<std::ptrdiff_t>(viewport.y) * surface.pitch) + viewport.x;
}

bool SurfaceDrawing::Placement(const DrawCommand& copy, int textureW, int textureH, SDL_Rect& dst) {
  const SDL_Rect& s = copy.src;
  if (s.x < 0 || s.y < 0 || s.w <= 0 || s.h <= 0 || s.x > textureW - s.w || s.y > textureH - s.h) return false;
  if (!(copy.dst.w < 1e7f && copy.dst.h < 1e7f)) return false;
  dst.w = static_cast<int>(copy.dst.w);
  dst.h = static_cast<int>(copy.dst.h);
  return dst.w == s.w && dst.h == s.h;
}

void SurfaceDrawing::Note(const DrawCommand& copy, std::uintptr_t stamp, std::uint64_t frame) {
  if (stamp == 0 || copy.flip != SDL_FLIP_NONE) return;
  auto [it, added] = held_.try_emplace(copy.texture);
  Held& held = it->second;
  if (added || held.stamp != stamp) {
    // Other pixels (or another texture at the same address): what was kept stands for none.
    if (held.pixels) heldPixels_ -= static_cast<std::size_t>(held.w) * held.h;
    held = Held{};
    held.stamp = stamp;
    held.firstSeen = frame;
    int access = 0;
    // A streaming texture's pixels are read where they are.
    if (SDL_QueryTexture(copy.texture, &held.format, &access, &held.w, &held.h) < 0 || access == SDL_TEXTUREACCESS_STREAMING)
      held.unreadable = true;
  }
  held.lastUsed = frame;
  if (held.pixels || held.unreadable || held.firstSeen == frame) return;
  SDL_Rect at;
  if (CopiesExactly(held.format, copy.blend, copy.color) && Placement(copy, held.w, held.h, at)) ReadBack(copy.texture, held, frame);
}

void SurfaceDrawing::ReadBack(SDL_Texture* texture, Held& held, std::uint64_t frame) {
  const std::size_t size = static_cast<std::size_t>(held.w) * held.h;
  if (size > kLargest) {
    held.unreadable = true;
    return;
  }
  if (readFrame_ != frame) {
    readFrame_ = frame;
    readPixels_ = 0;
  }
  if (readPixels_ > 0 && readPixels_ + size > kReadPerFrame) return;  // in a later frame
  // Over the budget, the copies drawn longest ago go, but none of this frame's.
  while (heldPixels_ + size > kBudget) {
    auto oldest = held_.end();
    for (auto it = held_.begin(); it != held_.end(); ++it)
      if (it->second.pixels && (oldest == held_.end() || it->second.lastUsed < oldest->second.lastUsed)) oldest = it;
    if (oldest == held_.end() || oldest->second.lastUsed == frame) return;
    heldPixels_ -= static_cast<std::size_t>(oldest->second.w) * oldest->second.h;
    oldest->second.pixels.reset();
  }
  readPixels_ += size;
  held.pixels = std::make_unique_for_overwrite<std::uint32_t[]>(size);
  if (!ReadTexturePixels(renderer_, texture, held.format, held.pixels.get(), held.w * 4, scratch_)) {
    held.pixels.reset();
    held.unreadable = true;
    return;
  }
  heldPixels_ += size;
}

bool SurfaceDrawing::Copy(const DrawCommand& copy, std::uintptr_t stamp, const SDL_Rect& clip, SDL_Surface& surface) {
  if (copy.flip != SDL_FLIP_NONE) return false;
  Uint32 format = 0;
  int access = 0, w = 0, h = 0;
  if (SDL_QueryTexture(copy.texture, &format, &access, &w, &h) < 0) return false;
  const std::uint32_t* kept = nullptr;
  if (access != SDL_TEXTUREACCESS_STREAMING) {
    const auto it = held_.find(copy.texture);
    if (it == held_.end() || stamp == 0 || it->second.stamp != stamp || !it->second.pixels) return false;
    kept = it->second.pixels.get();
  }
  SDL_Rect at;
  if (!CopiesExactly(format, copy.blend, copy.color) || !Placement(copy, w, h, at)) return false;
  if (!Truncated(copy.dst.x, at.x) || !Truncated(copy.dst.y, at.y)) return false;
  SDL_Rect area = Intersection(at, clip);
  std::uint32_t* origin = RendererOrigin(renderer_, surface, area);
  // What SDL has queued lands first.
  SDL_RenderFlush(renderer_);
  if (area.w <= 0 || area.h <= 0) return true;
  const SDL_Rect part{copy.src.x + area.x - at.x, copy.src.y + area.y - at.y, area.w, area.h};
  std::uint32_t* to = PixelAt(origin, surface.pitch, area);
  if (kept) {
    CopyPixels(kept + static_cast<std::ptrdiff_t>(part.y) * w + part.x, w * 4, format, copy.blend, copy.color, area.w, area.h, to,
               surface.pitch);
    return true;
  }
  // The software renderer's streaming texture is its pixels, there to be read while locked.
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(copy.texture, &part, &pixels, &pitch) < 0) return false;
  CopyPixels(static_cast<const std::uint32_t*>(pixels), pitch, format, copy.blend, copy.color, area.w, area.h, to, surface.pitch);
  SDL_UnlockTexture(copy.texture);
  return true;
}

bool SurfaceDrawing::Fill(const DrawCommand& fill, const SDL_Rect& clip, SDL_Surface& surface) {
  if (fill.blend != SDL_BLENDMODE_BLEND) return false;
  SDL_Rect at;
  if (!Truncated(fill.dst.x, at.x) || !Truncated(fill.dst.y, at.y)) return false;
  if (!(fill.dst.w >= 1 && fill.dst.h >= 1 && fill.dst.w < 1e7f && fill.dst.h < 1e7f)) return false;
  at.w = static_cast<int>(fill.dst.w);
  at.h = static_cast<int>(fill.dst.h);
  SDL_Rect area = Intersection(at, clip);
  std::uint32_t* origin = RendererOrigin(renderer_, surface, area);
  SDL_RenderFlush(renderer_);
  if (area.w <= 0 || area.h <= 0) return true;
  std::uint32_t* to = PixelAt(origin, surface.pitch, area);
  BlendFill(fill.color, area.w, area.h, to, surface.pitch);
  return true;
}

void SurfaceDrawing::Trim(std::uint64_t frame) {
  for (auto it = held_.begin(); it != held_.end();) {
    if (it->second.lastUsed + kKeepFrames >= frame) {
      ++it;
      continue;
    }
    if (it->second.pixels) heldPixels_ -= static_cast<std::size_t>(it->second.w) * it->second.h;
    it = held_.erase(it);
  }
}

}  // namespace engine
