#pragma once
// Measurements of rendered audio, for checking sounds nobody has listened to.

#include <string>

#include "tools/synth/Buffer.h"

namespace synth {

struct Stats {
  double seconds = 0;
  double peakDb = -200;    // dBFS of the largest sample
  double rmsDb = -200;     // dBFS over the whole file
  double dcOffset = 0;     // largest channel mean, in full scale
  double firstSample = 0;  // largest |sample| of the first frame (a click if large)
  double lastSample = 0;   // largest |sample| of the last frame
  double attackMs = 0;     // time until the signal first reaches half its peak
  double seamJump = 0;     // largest |first - last| over the channels (looped playback)
  double seamBend = 0;     // second difference across the seam ...
  double maxBend = 0;      // ... and the largest second difference inside the file
  double highShare = 0;    // share of the energy above about 5 kHz (harshness)
  // Share of the energy in the bands below 250 Hz, 250-1k, 1k-4k, 4k-8k, above 8 kHz.
  double bands[5] = {};
};

Stats Analyse(const StereoBuffer& buffer);
std::string Describe(const Stats& stats);

}  // namespace synth
