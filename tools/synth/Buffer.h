#pragma once
// Rendered audio: two channels of float samples in -1..1 at kSampleRate.

#include <cstddef>
#include <vector>

#include "tools/synth/Score.h"

namespace synth {

struct StereoBuffer {
  int sampleRate = kSampleRate;
  std::vector<float> left;
  std::vector<float> right;

  std::size_t Frames() const { return left.size(); }
  double Seconds() const { return static_cast<double>(left.size()) / sampleRate; }
};

}  // namespace synth
