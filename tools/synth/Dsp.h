#pragma once
// Small signal-processing parts shared by the note and drum renderers. All run at
// kSampleRate; all are deterministic (the noise source is seeded), so a score renders to
// the same samples every time.

#include <cstdint>
#include <vector>

#include "tools/synth/Score.h"

namespace synth {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2 * kPi;

// xorshift64*: fast, repeatable noise.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
    if (state_ == 0) state_ = 1;
  }
  double Uniform();  // [0, 1)
  double Bipolar() { return Uniform() * 2 - 1; }

 private:
  std::uint64_t state_;
};

// Band-limited step correction for saw and square; `t` is the phase in [0,1), `dt` the
// phase increment per sample.
double PolyBlep(double t, double dt);

// Trapezoidal state-variable filter: stable under fast cutoff changes, which the filter
// envelopes make.
class Svf {
 public:
  void Set(double cutoffHz, double q);
  double Process(double x, FilterMode mode);

 private:
  double g_ = 0, k_ = 1.4, a1_ = 0, a2_ = 0, a3_ = 0;
  double ic1_ = 0, ic2_ = 0;
};

// Removes the DC that asymmetric waves and envelopes leave (about 10 Hz corner).
class DcBlocker {
 public:
  double Process(double x) {
    double y = x - x1_ + 0.9986 * y1_;
    x1_ = x;
    y1_ = y;
    return y;
  }

 private:
  double x1_ = 0, y1_ = 0;
};

// A cheap stereo room: eight damped combs and four allpasses per side. Mono send in,
// stereo wet out.
class Reverb {
 public:
  explicit Reverb(const ReverbSettings& settings);
  void Process(const std::vector<float>& send, std::vector<float>& outLeft, std::vector<float>& outRight);
  // Seconds for the tail to fall by 60 dB.
  static double TailSeconds(const ReverbSettings& settings);

 private:
  struct Comb {
    std::vector<float> buffer;
    std::size_t index = 0;
    float store = 0;
  };
  struct Allpass {
    std::vector<float> buffer;
    std::size_t index = 0;
  };
  float CombStep(Comb& c, float in) const;
  static float AllpassStep(Allpass& a, float in);

  ReverbSettings settings_;
  float feedback_ = 0.8f, damp_ = 0.2f;
  std::vector<Comb> combs_[2];
  std::vector<Allpass> allpasses_[2];
};

}  // namespace synth
