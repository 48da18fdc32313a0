/*
 * Renders one note of an instrument to a mono buffer. The envelope helpers fix how long the note
 * sounds, and that sets the buffer length. For each sample, glide, bend and vibrato shape one
 * frequency, the detuned oscillator copies are summed, noise is added, and the filter and then the
 * envelope are applied. The random generator lives inside the call, so equal arguments give equal
 * samples.
 */
#include <algorithm>
#include <cmath>

#include "tools/synth/Dsp.h"
#include "tools/synth/Sounds.h"

namespace synth {
namespace {

constexpr double kCurve = 6;  // steepness of the decay and release curves
// Subtracted in Fall so that the curve ends at exactly 0 instead of about 0.0025, which would
// leave a step.
const double kCurveFloor = std::exp(-kCurve);

// Exponential fall from 1 to exactly 0 over u in [0,1].
double Fall(double u) {
  if (u >= 1) return 0;
  return (std::exp(-kCurve * u) - kCurveFloor) / (1 - kCurveFloor);
}

// A zero attack or decay is skipped by the comparisons, so neither division sees a 0.
double HeldLevel(const Adsr& env, double t) {
  if (t < env.attack) return t / env.attack;
  double td = t - env.attack;
  if (td < env.decay) return env.sustain + (1 - env.sustain) * Fall(td / env.decay);
  return env.sustain;
}

// The release starts from the level reached at `hold`, even inside the attack: with a 10 ms attack
// and a 5 ms hold it falls from 0.5.
double EnvelopeAt(const Adsr& env, double t, double hold) {
  if (t < hold) return HeldLevel(env, t);
  return HeldLevel(env, hold) * Fall((t - hold) / env.release);
}

// How long the note is audible before its release starts: a percussive envelope
// (no sustain) is silent after its decay however long the note is written.
double SoundingHold(const Instrument& inst, const Note& note) {
  double hold = std::max(note.hold, 0.0);
  if (inst.env.sustain <= 0) hold = std::min(hold, inst.env.attack + inst.env.decay);
  return hold;
}

}  // namespace

double NoteSeconds(const Instrument& inst, const Note& note) {
  return SoundingHold(inst, note) + inst.env.release;
}

std::vector<float> RenderNote(const Instrument& inst, const Note& note, std::uint64_t seed) {
  const double hold = SoundingHold(inst, note);
  // The glide follows the written length, not the shortened `hold` of a percussive sound. The
  // floor avoids dividing by 0.
  const double writtenHold = std::max(note.hold, 1e-4);
  const std::size_t frames = static_cast<std::size_t>(std::ceil(NoteSeconds(inst, note) * kSampleRate)) + 1;
  std::vector<float> out(frames, 0.0f);
  Rng rng(seed);

  const int copies = std::max(inst.unison, 1);
  std::vector<double> phase(copies), fmPhase(copies, 0.0), ratio(copies, 1.0);
  for (int c = 0; c < copies; ++c) {
    // Spreads the copies evenly: three copies at 10 cents get -10, 0 and +10.
    double cents = copies == 1 ? 0 : inst.unisonCents * (-1 + 2.0 * c / (copies - 1));
    ratio[c] = std::exp2(cents / 1200);
    // Random start phases keep the copies from peaking together. These draws come before the noise
    // draws, so reordering them changes the rendered samples.
    phase[c] = copies == 1 ? 0 : rng.Uniform();
  }
  const double copyGain = 1 / std::sqrt(static_cast<double>(copies));
  const double sine = inst.mix[static_cast<int>(Wave::Sine)];
  const double tri = inst.mix[static_cast<int>(Wave::Triangle)];
  const double square = inst.mix[static_cast<int>(Wave::Square)];
  const double saw = inst.mix[static_cast<int>(Wave::Saw)];
  const double noise = inst.mix[static_cast<int>(Wave::Noise)];
  const double width = inst.pulseWidth;
  const bool glide = note.freqEnd > 0 && note.freqEnd != note.freq;
  const double glideRatio = glide ? note.freqEnd / note.freq : 1;

  Svf filter;
  const bool filtered = inst.filter != FilterMode::None;
  const bool movingCutoff = filtered && (inst.filterEnvOctaves != 0 || (inst.keyTrack != 0 && glide));
  auto cutoffAt = [&](double t, double freq) {
    // With keyTrack 1, a note an octave above C4 doubles the cutoff; with 0 the factor is 1.
    double cutoff = inst.cutoff * std::pow(freq / 261.63, inst.keyTrack);
    if (inst.filterEnvOctaves != 0) {
      double e = t < inst.filterEnvAttack ? t / inst.filterEnvAttack
                                          : std::exp(-(t - inst.filterEnvAttack) / inst.filterEnvDecay);
      cutoff *= std::exp2(inst.filterEnvOctaves * e);
    }
    return cutoff;
  };
  if (filtered) filter.Set(cutoffAt(0, note.freq), inst.resonance);

  // FM sidebands reach about carrier + (index + 1) * modulator; past Nyquist they fold back
  // as inharmonic hiss, so high notes get a smaller index.
  double fmIndexCap = 0;
  if (inst.fmRatio > 0) {
    double top = std::max(note.freq, note.freqEnd) * std::exp2((std::abs(inst.bendSemitones) + inst.vibratoDepth) / 12);
    double modulator = top * inst.fmRatio;
    // For top 2000 Hz and ratio 2, (18522 - 2000) / 4000 - 1 caps the index at about 3.1.
    fmIndexCap = std::clamp((0.42 * kSampleRate - top) / modulator - 1, 0.0, inst.fmIndex);
  }

  const double amp = note.velocity * inst.gain;
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double env = EnvelopeAt(inst.env, t, hold);
    double freq = note.freq;
    if (glide) freq *= std::pow(glideRatio, std::min(t / writtenHold, 1.0));
    double semis = 0;
    if (inst.bendSemitones != 0 && t < inst.bendTime) {
      double u = 1 - t / inst.bendTime;
      // Squaring eases the bend into the pitch: a bend of -12 has shrunk to -3 semitones halfway
      // through.
      semis += inst.bendSemitones * u * u;
    }
    if (inst.vibratoDepth > 0 && t > inst.vibratoDelay) {
      double fade = std::min((t - inst.vibratoDelay) / 0.25, 1.0);
      semis += inst.vibratoDepth * fade * std::sin(kTwoPi * inst.vibratoRate * (t - inst.vibratoDelay));
    }
    if (semis != 0) freq *= std::exp2(semis / 12);
    const double fmIndex = inst.fmRatio > 0
                               ? fmIndexCap * (inst.fmDecay > 0 ? std::exp(-t / inst.fmDecay) : 1.0)
                               : 0.0;

    double sample = 0;
    for (int c = 0; c < copies; ++c) {
      const double f = freq * ratio[c];
      // Staying below 0.5 keeps the two correction zones of PolyBlep from overlapping.
      const double dt = std::min(f / kSampleRate, 0.45);
      const double p = phase[c];
      double s = 0;
      if (sine > 0) {
        double mod = 0;
        if (fmIndex > 0) {
          mod = fmIndex * std::sin(kTwoPi * fmPhase[c]);
          fmPhase[c] += f * inst.fmRatio / kSampleRate;
          fmPhase[c] -= std::floor(fmPhase[c]);
        }
        s += sine * std::sin(kTwoPi * p + mod);
      }
      if (tri > 0) s += tri * (1 - 4 * std::abs(p - 0.5));
      if (square > 0) {
        double sq = (p < width ? 1.0 : -1.0) + PolyBlep(p, dt);
        // Moves the falling edge at `width` to phase 0, so the same correction serves both edges.
        double shifted = p + 1 - width;
        sq -= PolyBlep(shifted - std::floor(shifted), dt);
        // Removes the mean of an uneven pulse: width 0.25 averages -0.5.
        s += square * (sq - (2 * width - 1));
      }
      if (saw > 0) s += saw * (2 * p - 1 - PolyBlep(p, dt));
      sample += s;
      phase[c] = p + dt - std::floor(p + dt);
    }
    sample *= copyGain;
    if (noise > 0) sample += noise * rng.Bipolar();
    if (filtered) {
      // Every eighth sample is often enough for a moving cutoff and spares the cost of pow, exp2
      // and tan on the others.
      if (movingCutoff && (i & 7) == 0) filter.Set(cutoffAt(t, freq), inst.resonance);
      sample = filter.Process(sample, inst.filter);
    }
    // The envelope comes after the filter, so filter ringing also fades to 0 by the end of the
    // release.
    out[i] = static_cast<float>(sample * env * amp);
  }
  return out;
}

}  // namespace synth
