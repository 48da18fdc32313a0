#pragma once
// Internal: which copy of a sprite a cache holds: the sprite, the version of its pixels,
// the part of it copied and the size the copy is made at.

#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "engine/render/postprocess/Pixel.h"

namespace engine {

struct SpriteCopyKey {
  std::uint64_t sprite = 0;
  std::uint32_t version = 0;
  int partX = 0, partY = 0, partW = 0, partH = 0;
  int w = 0, h = 0;

  SDL_Rect Part() const { return {partX, partY, partW, partH}; }
  bool operator==(const SpriteCopyKey&) const = default;

  struct Hash {
    std::size_t operator()(const SpriteCopyKey& k) const {
      std::uint64_t mixed = pixel::HashMix(k.sprite, k.version);
      for (int v : {k.partX, k.partY, k.partW, k.partH, k.w, k.h}) mixed = pixel::HashMix(mixed, static_cast<std::uint32_t>(v));
      return static_cast<std::size_t>(mixed);
    }
  };
};

}  // namespace engine
