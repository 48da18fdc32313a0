#pragma once
// The pixel work of film grain over a run of pixels. The noise holds four signed bytes a
// pixel in the pixel's own byte order (blue, green, red, then 0 for alpha), so one grey
// grain and coloured grain are the same work, and alpha is left as it is.

#include <cstdint>

namespace engine::grain {

// Each colour channel of `in` moves by noise * weight / 128 (rounded down) and stops at 0
// and 255, into `out` (which may be `in`); the weight is `amount` (1/256 steps, 0 to 128),
// less in bright pixels by `fade` (0 to 256).
void Run(const std::uint32_t* in, const std::int8_t* noise, std::uint32_t* out, int count, int amount, int fade);
// The same, a pixel at a time: what Run gives to the bit.
void RunPlain(const std::uint32_t* in, const std::int8_t* noise, std::uint32_t* out, int count, int amount, int fade);

// Without fade the weight is the same in every pixel, and each channel's move can be
// worked out once: Delta gives it for one noise byte, AddRun adds such moves.
inline std::int8_t Delta(std::int8_t noise, int amount) {
  return static_cast<std::int8_t>((noise * amount) >> 7);
}
void AddRun(const std::uint32_t* in, const std::int8_t* delta, std::uint32_t* out, int count);

}  // namespace engine::grain
