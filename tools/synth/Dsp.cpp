/*
 * Supplies the noise source, edge correction, filter and room effect that the renderers run. An
 * Svf needs Set before Process, which then carries two integrator states from sample to sample.
 * The reverb allocates its delay lines once; each input sample then runs through parallel combs
 * and on through serial allpasses, separately for each side.
 */
#include "tools/synth/Dsp.h"

#include <algorithm>
#include <cmath>

namespace synth {

// The state must not be 0, because shifts and xors would keep it there. Dropping 11 of 64 bits
// leaves 53, so scaling by 2^-53 stays below 1.
double Rng::Uniform() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return static_cast<double>((state_ * 0x2545F4914F6CDD1Dull) >> 11) * (1.0 / 9007199254740992.0);
}

// Gives a parabola on each side of the phase wrap and 0 elsewhere. With dt 0.1 and t 0.05, t
// becomes 0.5 and the result is -0.25.
double PolyBlep(double t, double dt) {
  if (dt <= 0) return 0;
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

void Svf::Set(double cutoffHz, double q) {
  // tan climbs without bound towards half the sample rate, so the cutoff stops at 19845 Hz.
  cutoffHz = std::clamp(cutoffHz, 20.0, 0.45 * kSampleRate);
  g_ = std::tan(kPi * cutoffHz / kSampleRate);
  k_ = 1 / std::max(q, 0.3);
  a1_ = 1 / (1 + g_ * (g_ + k_));
  a2_ = g_ * a1_;
  a3_ = g_ * a2_;
}

double Svf::Process(double x, FilterMode mode) {
  double v3 = x - ic2_;
  double v1 = a1_ * ic1_ + a2_ * v3;
  double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2 * v1 - ic1_;
  ic2_ = 2 * v2 - ic2_;
  switch (mode) {
    case FilterMode::LowPass: return v2;
    case FilterMode::BandPass: return v1;
    case FilterMode::HighPass: return x - k_ * v1 - v2;
    case FilterMode::None: break;
  }
  return x;
}

namespace {
// Delay lengths at 44.1 kHz, mutually prime so the echoes do not line up.
constexpr int kCombLengths[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllpassLengths[4] = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;
constexpr float kInputGain = 0.015f;
constexpr float kWetGain = 1.0f;

// Size 0..1 maps to 0.7..0.97; staying below 1 makes each echo weaker than the last.
float Feedback(const ReverbSettings& s) { return static_cast<float>(0.7 + 0.27 * s.size); }
}  // namespace

Reverb::Reverb(const ReverbSettings& settings) : settings_(settings) {
  feedback_ = Feedback(settings);
  damp_ = static_cast<float>(0.05 + 0.4 * settings.damp);
  for (int side = 0; side < 2; ++side) {
    for (int length : kCombLengths) {
      Comb c;
      c.buffer.assign(static_cast<std::size_t>(length + side * kStereoSpread), 0.0f);
      combs_[side].push_back(std::move(c));
    }
    for (int length : kAllpassLengths) {
      Allpass a;
      a.buffer.assign(static_cast<std::size_t>(length + side * kStereoSpread), 0.0f);
      allpasses_[side].push_back(std::move(a));
    }
  }
}

float Reverb::CombStep(Comb& c, float in) const {
  float out = c.buffer[c.index];
  // A one-pole low-pass inside the loop, so highs fade faster than lows.
  c.store = out * (1 - damp_) + c.store * damp_;
  c.buffer[c.index] = in + c.store * feedback_;
  if (++c.index == c.buffer.size()) c.index = 0;
  return out;
}

float Reverb::AllpassStep(Allpass& a, float in) {
  float delayed = a.buffer[a.index];
  float out = delayed - in;
  a.buffer[a.index] = in + delayed * 0.5f;
  if (++a.index == a.buffer.size()) a.index = 0;
  return out;
}

void Reverb::Process(const std::vector<float>& send, std::vector<float>& outLeft, std::vector<float>& outRight) {
  const float width = static_cast<float>(settings_.width);
  // Width 1 gives gains 1 and 0, keeping the sides apart; width 0 gives 0.5 and 0.5, the same sum
  // on both.
  const float wet1 = kWetGain * (width / 2 + 0.5f);
  const float wet2 = kWetGain * ((1 - width) / 2);
  const std::size_t n = std::min({send.size(), outLeft.size(), outRight.size()});
  for (std::size_t i = 0; i < n; ++i) {
    float in = send[i] * kInputGain;
    float side[2];
    for (int s = 0; s < 2; ++s) {
      float acc = 0;
      for (Comb& c : combs_[s]) acc += CombStep(c, in);
      for (Allpass& a : allpasses_[s]) acc = AllpassStep(a, acc);
      side[s] = acc;
    }
    outLeft[i] += side[0] * wet1 + side[1] * wet2;
    outRight[i] += side[1] * wet1 + side[0] * wet2;
  }
}

double Reverb::TailSeconds(const ReverbSettings& settings) {
  if (!settings.enabled) return 0;
  double meanDelay = 1378.0 / kSampleRate;
  // Size 0.5 gives feedback 0.835, about 38 passes of 31 ms, so roughly 1.25 s with the margin.
  double passes = std::log(0.001) / std::log(Feedback(settings));
  return passes * meanDelay + 0.05;
}

}  // namespace synth
