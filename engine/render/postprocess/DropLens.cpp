#include "engine/render/postprocess/DropLens.h"

#include <algorithm>
#include <cmath>

#include "engine/render/postprocess/Pixel.h"

namespace engine {

PixelBox BoxOf(const DropShape& d, int width, int height) {
  float ry = d.radius * d.stretch;
  return {std::max(0, static_cast<int>(std::floor(d.x - d.radius))), std::max(0, static_cast<int>(std::floor(d.y - ry))),
          std::min(width, static_cast<int>(std::ceil(d.x + d.radius)) + 1),
          std::min(height, static_cast<int>(std::ceil(d.y + ry)) + 1)};
}

void DrawDrop(RenderTarget& target, const std::vector<std::uint32_t>& source, const DropShape& d) {
  if (d.radius < 0.5f || d.alpha <= 0) return;
  const int width = target.Width(), height = target.Height();
  PixelBox box = BoxOf(d, width, height);
  if (box.Empty()) return;
  const float ry = d.radius * d.stretch;
  // Water turns the picture over and shrinks it; a bubble magnifies it.
  const float lens = d.bubble ? 0.45f : -0.55f;
  const float lift = d.bubble ? 0 : -0.25f * d.radius;  // a drop shows more of what is above it
  const float lx = -0.42f, ly = -0.58f, lz = 0.7f;     // light from the upper left, towards the viewer
  const float edge = d.radius / 1.5f;                  // anti-aliased over 1.5 pixels
  for (int y = box.y0; y < box.y1; ++y) {
    std::uint32_t* row = target.Row(y);
    float dy = (y + 0.5f - d.y) / ry;
    for (int x = box.x0; x < box.x1; ++x) {
      float dx = (x + 0.5f - d.x) / d.radius;
      float d2 = dx * dx + dy * dy;
      if (d2 >= 1) continue;
      float h = std::sqrt(1 - d2);
      int sx = std::clamp(static_cast<int>(d.x + dx * d.radius * lens), box.x0, box.x1 - 1);
      int sy = std::clamp(static_cast<int>(d.y + dy * ry * lens + lift), box.y0, box.y1 - 1);
      std::uint32_t seen = source[static_cast<std::size_t>(sy) * width + sx];
      float s = std::max(0.0f, dx * lx + dy * ly + h * lz);
      float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
      float light = s16 * s8 * 235;
      float shade;
      int blue = 0;
      if (d.bubble) {
        float rim = d2 * d2;
        rim *= rim * rim;  // d^12: a thin bright ring
        light += rim * 170;
        shade = 1.0f;
        blue = 12;
      } else {
        shade = 0.7f + 0.3f * h;
        if (dy > 0.35f) light += (dy - 0.35f) * d2 * 90;  // light gathered at the lower rim
      }
      int add = static_cast<int>(light);
      std::uint32_t drawn = pixel::Pack(static_cast<int>(pixel::R(seen) * shade) + add, static_cast<int>(pixel::G(seen) * shade) + add,
                                        static_cast<int>(pixel::B(seen) * shade) + add + blue, pixel::A(row[x]));
      float a = d.alpha * std::min(1.0f, (1 - std::sqrt(d2)) * edge);
      row[x] = pixel::Mix(row[x], drawn, static_cast<int>(a * 256));
    }
  }
}

}  // namespace engine
