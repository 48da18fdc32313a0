#pragma once
// Internal: a picture scaled bilinearly a band of destination rows at a time. Its pixels
// are those of SDL's linear scaling (the same fixed-point steps, edge handling and
// rounding), so a pre-scaled copy made over several frames draws exactly as a picture
// scaled while drawing.

#include <cstdint>
#include <vector>

namespace engine {

class LinearScale {
 public:
  // From a srcW x srcH picture of 32-bit pixels (four 8-bit channels in any order) to
  // dstW x dstH; every size at least 1.
  LinearScale(int srcW, int srcH, int dstW, int dstH);

  int Height() const { return static_cast<int>(rows_.size()); }
  // Writes destination rows [first, last): `src` points at the picture's top-left pixel,
  // `dst` at the start of row `first`.
  void Rows(const std::uint8_t* src, int srcPitch, std::uint8_t* dst, int dstPitch, int first, int last);

 private:
  // Where a destination pixel takes its two neighbours from and how much of the second.
  struct Tap {
    int at = 0;      // the first neighbour; the second is the next
    int weight = 0;  // of the second, out of 128
  };
  static std::vector<Tap> Taps(int src, int dst);

  int srcW_;
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
  // One destination row's two source rows mixed, 16 bits a channel, with a spare pixel
  // of zeros at the end for the right edge's second neighbour.
  std::vector<std::uint16_t> mixed_;
};

}  // namespace engine
