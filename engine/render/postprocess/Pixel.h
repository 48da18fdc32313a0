#pragma once
// Channels of a RenderTarget pixel (0xAARRGGBB) and small helpers shared by the effects.

#include <algorithm>
#include <cstdint>

namespace engine::pixel {

constexpr int kRedShift = 16, kGreenShift = 8, kBlueShift = 0, kAlphaShift = 24;
inline int R(std::uint32_t p) { return static_cast<int>((p >> kRedShift) & 0xFF); }
inline int G(std::uint32_t p) { return static_cast<int>((p >> kGreenShift) & 0xFF); }
inline int B(std::uint32_t p) { return static_cast<int>((p >> kBlueShift) & 0xFF); }
inline int A(std::uint32_t p) { return static_cast<int>((p >> kAlphaShift) & 0xFF); }
inline int Clamp8(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
inline std::uint32_t Pack(int r, int g, int b, int a = 255) {
  return (static_cast<std::uint32_t>(Clamp8(r)) << kRedShift) | (static_cast<std::uint32_t>(Clamp8(g)) << kGreenShift) |
         (static_cast<std::uint32_t>(Clamp8(b)) << kBlueShift) | (static_cast<std::uint32_t>(Clamp8(a)) << kAlphaShift);
}
// Mixes b over a by weight w (0 to 256).
inline std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int w) {
  int v = 256 - w;
  return Pack((R(a) * v + R(b) * w) >> 8, (G(a) * v + G(b) * w) >> 8, (B(a) * v + B(b) * w) >> 8, A(a));
}
// Luma, 0 to 255.
inline int Luma(std::uint32_t p) { return (R(p) * 54 + G(p) * 183 + B(p) * 19) >> 8; }

// A fast hash for seeds and cache keys.
inline std::uint64_t HashMix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  h *= 0xFF51AFD7ED558CCDull;
  return h ^ (h >> 33);
}

}  // namespace engine::pixel
