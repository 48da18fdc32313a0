#pragma once
// Small value types shared by the whole engine: 2D vectors, rectangles and colours.
// Canvas and world coordinates have y growing upwards; screen pixels (Gui, automation
// rectangles) have y growing downwards.

#include <algorithm>
#include <cstdint>
#include <span>

namespace engine {

struct Vec2 {
  float x = 0;
  float y = 0;
  friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr bool operator==(Vec2, Vec2) = default;
};

// x, y is the top-left corner in screen pixels, or the bottom-left corner in canvas units;
// which one is said where a Rect is used.
struct Rect {
  float x = 0;
  float y = 0;
  float w = 0;
  float h = 0;
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  friend constexpr bool operator==(Rect, Rect) = default;
};

// The smallest axis-aligned box around some points: its least and its greatest corner.
struct Extent {
  Vec2 min;
  Vec2 max;
  Rect AsRect() const { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
};
// `points` holds at least one.
constexpr Extent ExtentOf(std::span<const Vec2> points) {
  Extent e{points.front(), points.front()};
  for (const Vec2& p : points) {
    e.min = {std::min(e.min.x, p.x), std::min(e.min.y, p.y)};
    e.max = {std::max(e.max.x, p.x), std::max(e.max.y, p.y)};
  }
  return e;
}

// Linear colour channels 0..1.
struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // 0xRRGGBB with alpha 1.
  static constexpr Color Hex(std::uint32_t rgb, float alpha = 1) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
  }
  friend constexpr bool operator==(Color, Color) = default;
};

}  // namespace engine
