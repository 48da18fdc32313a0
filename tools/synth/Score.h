#pragma once
// A parsed score, ready to render: every time is in seconds, every pitch in Hz.
// ScoreParser.h builds it from text; Synth.h renders it. Plain data, no behaviour.

#include <array>
#include <string>
#include <vector>

namespace synth {

inline constexpr int kSampleRate = 44100;

// Shortest attack any note or hit may have: anything faster clicks.
inline constexpr double kMinAttack = 0.002;

// Oscillator slots of an instrument's mix, in this order.
enum class Wave { Sine, Triangle, Square, Saw, Noise };
inline constexpr int kWaveCount = 5;

enum class FilterMode { None, LowPass, HighPass, BandPass };

struct Adsr {
  double attack = 0.005;
  double decay = 0.1;
  double sustain = 0.7;  // level 0..1
  double release = 0.15;
};

struct Instrument {
  std::string name;
  std::array<double, kWaveCount> mix{1, 0, 0, 0, 0};
  double pulseWidth = 0.5;  // duty cycle of the square slot
  int unison = 1;           // detuned copies of the oscillators
  double unisonCents = 0;   // spread of those copies, +- cents
  Adsr env;
  double vibratoRate = 0;   // Hz
  double vibratoDepth = 0;  // semitones
  double vibratoDelay = 0;  // seconds before it fades in
  FilterMode filter = FilterMode::None;
  double cutoff = 20000;    // Hz
  double resonance = 0.707; // Q
  double keyTrack = 0;      // 1: cutoff follows pitch fully (reference C4)
  double filterEnvOctaves = 0;  // cutoff raised by this at the envelope's peak
  double filterEnvAttack = kMinAttack;
  double filterEnvDecay = 0.2;
  double fmRatio = 0;       // modulator / carrier; 0 = no FM (applies to the sine slot)
  double fmIndex = 0;
  double fmDecay = 0;       // seconds; 0 keeps the index constant
  double bendSemitones = 0; // each note starts this far off and glides to its pitch
  double bendTime = 0;
  double gate = 0.92;       // part of a note's written length it is held
  double gain = 1;
};

enum class DrumKind { Kick, Snare, Hat, Cymbal, Gong, Block, Jingle };

struct DrumSound {
  std::string name;
  DrumKind kind = DrumKind::Kick;
  double pitch = 0;     // Hz, start of the sweep
  double pitchEnd = 0;  // Hz, end of the sweep
  double sweep = 0;     // seconds, time constant of the sweep
  double decay = 0;     // seconds, time constant of the body
  double noise = 0;     // 0..1 share of noise in the hit
  double cutoff = 0;    // Hz, colour of the noise
  double gain = 1;
};

struct Note {
  double start = 0;     // seconds
  double hold = 0;      // seconds until release
  double freq = 0;      // Hz
  double freqEnd = 0;   // Hz at the end of the hold; 0 = no glide
  double velocity = 1;
};

struct Hit {
  double start = 0;
  int drum = 0;         // index into Score::drums
  double velocity = 1;
};

struct Track {
  std::string name;
  int line = 0;          // source line, for messages
  bool drums = false;
  int instrument = -1;   // index into Score::instruments (melodic tracks)
  double gain = 1;
  double pan = 0;        // -1 left .. 1 right
  double send = 0;       // share sent to the reverb
  std::vector<Note> notes;
  std::vector<Hit> hits;
};

struct ReverbSettings {
  bool enabled = false;
  double size = 0.5;  // 0..1, longer tail
  double damp = 0.5;  // 0..1, darker tail
  double width = 1;   // 0 mono .. 1 wide
};

struct Score {
  std::string name;
  double tempo = 120;        // quarter notes per minute
  double barBeats = 4;       // quarter notes per bar
  bool loop = false;
  double length = 0;         // seconds; the loop length, or where the written music ends
  bool normalize = false;
  double peakDb = -1;        // target peak in dBFS when normalising
  double gainDb = 0;         // master gain when not normalising
  double humanizeTime = 0;   // seconds, max timing jitter
  double humanizeVelocity = 0;  // max relative velocity jitter
  ReverbSettings reverb;
  std::vector<Instrument> instruments;
  std::vector<DrumSound> drums;
  std::vector<Track> tracks;
};

}  // namespace synth
