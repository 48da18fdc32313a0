/*
 * Colours a graphic by height, blending from the bottom colour through a halfway colour to the top
 * one. ModifyMesh works on a vertex list and ModifyQuad on one quad, and both go through ColorAt,
 * which turns a height into a 0..1 fraction for CenterColor. Neither changes the component, so the
 * result depends only on its fields and the geometry passed in.
 */
#include "src/ui/GUITextGradient.h"

#include <algorithm>
#include <cmath>

Color32 Color32::From(engine::Color c) {
  // Rounds to nearest, so 0.5 becomes 128, whereas Lerp truncates 127.5 to 127.
  auto channel = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

engine::Color Color32::ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

Color32 Color32::Lerp(Color32 from, Color32 to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  auto mix = [t](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t);
  };
  return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a)};
}

Color32 GUITextGradient::CenterColor(Color32 bc, Color32 tc, float time) const {
  if (center == 0.0f) return bc;
  // Without this exit, a time of 1 would divide 0 by 0 in the last line.
  if (center == 1.0f) return tc;
  Color32 mid = Color32::Lerp(bottomColor, topColor, 0.5f);
  // With the default colours and center 0.5, mid is grey 127; time 0.25 is half of the lower part
  // and gives 63.
  if (time < center) return Color32::Lerp(bottomColor, mid, time / center);
  return Color32::Lerp(mid, topColor, (time - center) / (1.0f - center));
}

Color32 GUITextGradient::ColorAt(float y, float lowest, float height) const {
  float t = height > 0 ? (y - lowest) / height : center;
  return CenterColor(bottomColor, topColor, t);
}

void GUITextGradient::ModifyMesh(std::vector<MeshVertex>& vertices) const {
  if (!IsActiveAndEnabled() || vertices.empty()) return;
  float highest = vertices[0].position.y;
  float lowest = highest;
  for (std::size_t i = 1; i < vertices.size(); ++i) {
    float y = vertices[i].position.y;
    if (y > highest) {
      highest = y;
    } else if (y < lowest) {
      lowest = y;
    }
  }
  float height = highest - lowest;
  for (auto& v : vertices) v.color = ColorAt(v.position.y, lowest, height);
}

engine::QuadColors GUITextGradient::ModifyQuad(engine::Color base, engine::Rect bounds, engine::Rect quad) const {
  engine::QuadColors out{{base, base, base, base}};
  if (!IsActiveAndEnabled()) return out;
  // Canvas units have y up: quad.y is the bottom edge.
  engine::Color bottom = ColorAt(quad.y, bounds.y, bounds.h).ToColor();
  // Heights are measured against bounds, not the quad, so the gradient runs across the whole
  // graphic instead of restarting in each quad.
  engine::Color top = ColorAt(quad.y + quad.h, bounds.y, bounds.h).ToColor();
  out.corners[0] = out.corners[1] = bottom;
  out.corners[2] = out.corners[3] = top;
  return out;
}
