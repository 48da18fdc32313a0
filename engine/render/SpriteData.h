#pragma once
// What a Sprite handle points to: the picture's pixels as an RGBA surface (kept for the
// software renderer, post-processing and tests) and an identity for the per-renderer
// texture caches. GPU textures are created lazily by each RenderDevice that draws the
// sprite and owned by that device, so they never outlive their renderer.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/SdlHandles.h"
#include "engine/resources/Resources.h"

namespace engine {

struct SpriteData {
  explicit SpriteData(SurfacePtr pixels);
  ~SpriteData();
  SpriteData(const SpriteData&) = delete;
  SpriteData& operator=(const SpriteData&) = delete;

  SurfacePtr surface;        // SDL_PIXELFORMAT_RGBA32, never null
  const std::uint64_t id;    // unique for the process, never reused
  std::uint32_t version = 0;  // bump after changing the pixels so textures are refreshed
};

// A sprite made from pixels in memory (generated pictures, tests). The surface is
// converted to RGBA when it has another format.
Sprite MakeSprite(std::string path, SurfacePtr pixels);

}  // namespace engine
