#include "engine/resources/PixelSpares.h"

#include <utility>

namespace engine {

namespace {

bool Packed(const SDL_Surface& s) { return s.format->format == SDL_PIXELFORMAT_RGBA32 && s.pitch == s.w * 4; }

}  // namespace

SurfacePtr PixelSpares::Take(int width, int height) {
  std::lock_guard lock(mutex_);
  if (!kept_ || kept_->w != width || kept_->h != height) return nullptr;
  return std::move(kept_);
}

void PixelSpares::Give(SurfacePtr surface) {
  // Smaller pictures come and go in well under a frame.
  constexpr int kLargePixels = 256 * 256;
  if (!surface || surface->w * surface->h < kLargePixels || !Packed(*surface)) return;
  std::lock_guard lock(mutex_);
  std::swap(kept_, surface);
  // The one kept before goes as `surface` does, outside the lock.
}

}  // namespace engine
