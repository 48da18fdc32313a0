#pragma once
// Animated film grain: a tile of smooth noise (one per channel when coloured) at the
// grain's size, laid over the picture at a new offset every frame. The tile is rebuilt
// only when the size or the coloured switch changes.

#include <cstdint>
#include <vector>

#include "engine/render/postprocess/PostProcessProfile.h"

namespace engine {

class FilmGrain {
 public:
  void Apply(std::vector<std::uint32_t>& pixels, int width, int height, const GrainSettings& settings, double time);

 private:
  static constexpr int kTile = 256;  // a power of two
  void Build(float cellPixels, bool colored);

  std::vector<std::int8_t> tile_;  // kTile x kTile x (3 when coloured, else 1)
  std::vector<std::int8_t> line_;  // one row of grain across the picture, reused
  float builtCell_ = -1;
  bool builtColored_ = false;
};

}  // namespace engine
