/*
 * Synthesizes single drum hits as mono samples. RenderHit sizes the buffer with HitSeconds, seeds
 * a random generator from the variant and hands both to the generator function for the drum's
 * kind. Those functions fill the buffer at whatever level their mix gives; RenderHit then fades
 * the end and scales the peak to the sound's gain. Oscillator phases are counted in cycles and
 * wrapped to 0..1.
 */
#include <algorithm>
#include <cmath>

#include "tools/synth/Dsp.h"
#include "tools/synth/Sounds.h"

namespace synth {
namespace {

constexpr double kTaper = 0.006;  // seconds of fade to silence at the end of every hit

// Linear rise from 0, so a hit starts at silence instead of with a click.
double Attack(double t, double attack) { return t < attack ? t / attack : 1.0; }

// Pitch falls exponentially from pitch to pitchEnd, with sweep as the time constant: from 150 to
// 50 Hz over 0.05 s, it is at about 87 Hz after 0.05 s. A sweep of 0 or less holds the pitch
// steady.
double Sweep(const DrumSound& d, double t) {
  if (d.sweep <= 0) return d.pitch;
  return d.pitchEnd + (d.pitch - d.pitchEnd) * std::exp(-t / d.sweep);
}

// Sine body with a pitch sweep (kick) plus a noise part (the snare's wires, the kick's beater).
void Membrane(const DrumSound& d, Rng& rng, std::vector<float>& out, bool snare) {
  Svf noiseFilter;
  noiseFilter.Set(d.cutoff, snare ? 0.8 : 0.7);
  // In a snare the noise outlasts the body; in a kick the noise is a 6 ms burst and the body rings
  // on.
  const double bodyDecay = snare ? d.decay * 0.6 : d.decay;
  const double noiseDecay = snare ? d.decay : 0.006;
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    double body = std::sin(kTwoPi * phase) * std::exp(-t / bodyDecay);
    // The phase is accumulated rather than computed from t, so the changing pitch bends the wave
    // without jumps.
    phase += Sweep(d, t) / kSampleRate;
    phase -= std::floor(phase);
    double n = noiseFilter.Process(rng.Bipolar(), snare ? FilterMode::BandPass : FilterMode::LowPass);
    n *= std::exp(-t / noiseDecay);
    out[i] = static_cast<float>(((1 - d.noise) * body + d.noise * n * (snare ? 2.5 : 1.5)) * Attack(t, kMinAttack));
  }
}

// Six detuned square partials and noise, high-passed: hats and cymbals.
void Metal(const DrumSound& d, Rng& rng, std::vector<float>& out, bool cymbal) {
  static constexpr double kRatios[6] = {1.0, 1.4827, 1.8003, 2.5461, 2.6303, 3.8968};
  double phase[6] = {};
  // Random starting phases keep the six squares from all switching together on the first sample.
  for (double& p : phase) p = rng.Uniform();
  Svf high, soft;
  high.Set(d.cutoff, 0.9);
  soft.Set(cymbal ? 11000 : 14000, 0.6);
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    double metal = 0;
    for (int k = 0; k < 6; ++k) {
      metal += phase[k] < 0.5 ? 1.0 : -1.0;
      phase[k] += d.pitch * kRatios[k] / kSampleRate;
      phase[k] -= std::floor(phase[k]);
    }
    double x = (1 - d.noise) * metal / 6 + d.noise * rng.Bipolar();
    x = high.Process(x, FilterMode::HighPass);
    x = soft.Process(x, FilterMode::LowPass);
    double env = std::exp(-t / d.decay);
    // The cymbal adds a quick splash: 30% of the level dies in 15% of the decay time while 70%
    // rings on. Both parts sum to 1 at t = 0.
    if (cymbal) env = 0.7 * env + 0.3 * std::exp(-t / (d.decay * 0.15));
    out[i] = static_cast<float>(x * env * Attack(t, cymbal ? 0.004 : kMinAttack));
  }
}

// A struck plate: inharmonic partials in beating pairs, higher ones dying first, with a
// slow pitch glide (gongs) or a short tap (wood blocks).
void Partials(const DrumSound& d, Rng& rng, std::vector<float>& out, const double* ratios, const double* levels,
              int count, double beatHz, double attack) {
  // Two phases per partial, at 2k and 2k + 1, one for each side of the beating pair.
  std::vector<double> phase(static_cast<std::size_t>(count) * 2);
  for (double& p : phase) p = rng.Uniform();
  Svf thump;
  thump.Set(d.cutoff, 0.7);
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    double f = Sweep(d, t);
    double x = 0;
    for (int k = 0; k < count; ++k) {
      // Partial k decays 1 + 0.55k times faster: with a decay of 1 s, partial 6 has a time
      // constant of about 0.23 s.
      double level = levels[k] * std::exp(-t / (d.decay / (1 + 0.55 * k)));
      double fk = f * ratios[k];
      for (int side = 0; side < 2; ++side) {
        double& p = phase[static_cast<std::size_t>(k) * 2 + side];
        x += 0.5 * level * std::sin(kTwoPi * p);
        // The pair sits beatHz below and above the partial, so it beats at twice that, faster for
        // higher partials: 0.6 gives 1.2 Hz for partial 0 and 3.36 Hz for partial 6.
        p += (fk + (side ? beatHz : -beatHz) * (1 + 0.3 * k)) / kSampleRate;
        p -= std::floor(p);
      }
    }
    double n = thump.Process(rng.Bipolar(), FilterMode::BandPass) * std::exp(-t / 0.012);
    out[i] = static_cast<float>((x * (1 - d.noise) + n * d.noise * 3) * Attack(t, attack));
  }
}

// Sleigh bells: a few small bells shaken at slightly different moments.
void Jingle(const DrumSound& d, Rng& rng, std::vector<float>& out) {
  constexpr int kBells = 6;
  struct Bell { double offset, f1, f2, decay, p1, p2; };
  Bell bells[kBells];
  // The order of these draws decides which bells a variant gets; adding or moving one changes the
  // sound of every jingle.
  for (Bell& b : bells) {
    // Delays stay under 28 ms, within the 30 ms HitSeconds adds for this kind.
    b.offset = rng.Uniform() * 0.028;
    b.f1 = d.pitch * (0.8 + 0.5 * rng.Uniform());
    b.f2 = b.f1 * (1.48 + 0.1 * rng.Uniform());
    b.decay = d.decay * (0.5 + 0.5 * rng.Uniform());
    b.p1 = b.p2 = 0;
  }
  Svf high;
  high.Set(d.cutoff, 0.8);
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    double x = 0;
    for (Bell& b : bells) {
      // A bell's phases stand still until it is struck, so its sines start from zero.
      if (t < b.offset) continue;
      double tb = t - b.offset;
      double env = std::exp(-tb / b.decay) * Attack(tb, kMinAttack);
      x += env * (std::sin(kTwoPi * b.p1) + 0.5 * std::sin(kTwoPi * b.p2));
      b.p1 += b.f1 / kSampleRate;
      b.p2 += b.f2 / kSampleRate;
      b.p1 -= std::floor(b.p1);
      b.p2 -= std::floor(b.p2);
    }
    double n = high.Process(rng.Bipolar(), FilterMode::HighPass) * std::exp(-t / (d.decay * 0.4));
    out[i] = static_cast<float>(((1 - d.noise) * x / kBells + d.noise * n) * Attack(t, kMinAttack));
  }
}

}  // namespace

double HitSeconds(const DrumSound& d) {
  // After seven time constants a decay is down to about 0.0009, or -61 dB, so little is left for
  // the taper to cut.
  double tail = 7 * d.decay;
  if (d.kind == DrumKind::Jingle) tail += 0.03;
  return std::max(tail, 0.02) + kTaper;
}

// The same sound and variant give the same samples, since the variant alone sets the seed; another
// variant changes the noise and any random phases or bells.
std::vector<float> RenderHit(const DrumSound& d, int variant) {
  std::vector<float> out(static_cast<std::size_t>(std::ceil(HitSeconds(d) * kSampleRate)), 0.0f);
  Rng rng(static_cast<std::uint64_t>(variant) * 7919 + 17);
  switch (d.kind) {
    case DrumKind::Kick: Membrane(d, rng, out, false); break;
    case DrumKind::Snare: Membrane(d, rng, out, true); break;
    case DrumKind::Hat: Metal(d, rng, out, false); break;
    case DrumKind::Cymbal: Metal(d, rng, out, true); break;
    case DrumKind::Gong: {
      static constexpr double kRatios[7] = {1.0, 1.47, 1.98, 2.53, 3.07, 3.72, 4.42};
      static constexpr double kLevels[7] = {1.0, 0.7, 0.5, 0.38, 0.28, 0.2, 0.14};
      Partials(d, rng, out, kRatios, kLevels, 7, 0.6, 0.006);
      break;
    }
    case DrumKind::Block: {
      static constexpr double kRatios[3] = {1.0, 2.76, 5.4};
      static constexpr double kLevels[3] = {1.0, 0.35, 0.12};
      // With no beat the two sides of each pair share one frequency and differ only in starting
      // phase.
      Partials(d, rng, out, kRatios, kLevels, 3, 0, kMinAttack);
      break;
    }
    case DrumKind::Jingle: Jingle(d, rng, out); break;
  }
  // End at silence whatever the body still holds.
  const std::size_t taper = std::min(out.size(), static_cast<std::size_t>(kTaper * kSampleRate));
  // Half a cosine from near 1 down to 0, reached at u = 1 on the very last sample.
  for (std::size_t i = 0; i < taper; ++i) {
    double u = static_cast<double>(i + 1) / taper;
    out[out.size() - taper + i] *= static_cast<float>(0.5 * (1 + std::cos(kPi * u)));
  }
  // Scaling comes after the taper, so the finished hit peaks at gain and the factors inside the
  // generators only set the balance between parts. A silent hit is left alone, avoiding a division
  // by zero.
  float peak = 0;
  for (float s : out) peak = std::max(peak, std::abs(s));
  if (peak > 0) {
    const float scale = static_cast<float>(d.gain) / peak;
    for (float& s : out) s *= scale;
  }
  return out;
}

}  // namespace synth
