#pragma once
// Animated film grain: a tile of smooth noise (one per channel when coloured) at the
// grain's size, laid over the picture at a new offset 30 times a second. The tile is rebuilt
// only when the size or the coloured switch changes.

#include <cstdint>
#include <vector>

#include "engine/render/postprocess/PostProcessProfile.h"

namespace engine {

class FilmGrain {
 public:
  // The grain of `time` over `in`, written to `out` (which may be `in`).
  void Apply(const std::uint32_t* in, std::uint32_t* out, int width, int height, const GrainSettings& settings,
             double time);

 private:
  static constexpr int kTile = 256;  // a power of two
  void Build(float cellPixels, bool colored);

  // kTile x kTile texels of four signed bytes in the pixel's byte order (see GrainRun.h).
  std::vector<std::int8_t> tile_;
  // Each byte's move at one amount, for grain that does not fade with brightness.
  std::vector<std::int8_t> delta_;
  int deltaAmount_ = -1;
  float builtCell_ = -1;
  bool builtColored_ = false;
};

}  // namespace engine
