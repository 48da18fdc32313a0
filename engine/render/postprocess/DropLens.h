#pragma once
// One drop on the glass in front of a picture: the picture seen through it (a water drop
// shows it upside down and smaller, a bubble magnified), shaded towards the rim, with a
// highlight from the upper left. Pixels outside the drop are left alone.

#include <cstdint>
#include <vector>

#include "engine/render/RenderTarget.h"

namespace engine {

struct DropShape {
  float x = 0, y = 0;   // centre, pixels
  float radius = 0;     // pixels
  float stretch = 1;    // height over width
  float alpha = 1;      // 0 to 1
  bool bubble = false;
};

// The pixels the drop covers, clamped to the target: x0, y0 inclusive, x1, y1 exclusive.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
};
PixelBox BoxOf(const DropShape& drop, int width, int height);

// Draws the drop into `target`, seeing the picture in `source` (the target's pixels before
// any drop was drawn, at least inside the drop's box).
void DrawDrop(RenderTarget& target, const std::vector<std::uint32_t>& source, const DropShape& drop);

}  // namespace engine
