#pragma once
// Text scores for the synthesizer.
//
// A score is a plain UTF-8 text file, one statement per line. A token that starts with `#`
// begins a comment to the end of the line (so `F#5` is a pitch, `# note` a comment).
// Blocks (`instrument`, `pattern`, `voice`, `drums`) run until a line that is just `end`.
//
// Settings (top level, any order, before or after the blocks):
//   tempo 132               quarter notes per minute
//   meter 3/4               bar length, checked at every `|` (default 4/4)
//   loop on                 the piece loops: the tail of the end is folded into the start
//   length 32 bars          loop / piece length (also `length 96` beats); default: the end
//                           of the longest voice
//   peak -6dB               normalise the whole render to this peak (dBFS)
//   gain -3dB               master gain, used when no peak is set
//   reverb size=0.6 damp=0.4 width=0.8    one shared reverb; voices choose their send
//   humanize time=6ms vel=0.08            small, repeatable timing and velocity jitter
//
// Instruments:
//   instrument lead
//     osc square 0.5 saw 0.2 sine 0.3 triangle 0 noise 0   oscillator mix
//     width 0.3             pulse width of the square
//     unison 3 12           three copies, spread +-12 cents
//     adsr 5ms 120ms 0.6 250ms   attack (at least 2 ms), decay, sustain level, release
//     vibrato 5.5 0.15 0.3  rate Hz (up to 40), depth semitones, delay seconds
//     filter lowpass 2400 0.9 [keytrack 0.5]   mode (lowpass|highpass|bandpass), cutoff Hz, Q
//     fenv 2 3ms 180ms      filter envelope: octaves up at its peak, attack, decay
//     fm 3.5 2.0 0.4        FM on the sine slot: ratio, index, index decay seconds (0: none)
//     bend -2 40ms          every note scoops in from 2 semitones below over 40 ms
//     gate 0.85             share of each note's written length it is held
//     gain 0.8              (linear, or `-2dB`)
//   end
//
// Drums (one line each): `drum NAME KIND key=value...`
//   KIND: kick, snare, hat, cymbal, gong, block, jingle.
//   keys: pitch (Hz), to (Hz, end of the pitch sweep), sweep (s), decay (s), noise (0..1),
//         cutoff (Hz), gain. Every key has a sensible default per kind.
//
// Patterns, reusable runs of tokens: `pattern NAME` ... `end`.
//
// Voices:
//   voice melody lead pan=-0.2 gain=0.9 send=0.25 transpose=-12 gate=0.8
//     E5:q E5 E5:h | E5:e G5 C5:e. D5:s | ...
//   end
//   drums kit gain=0.7 send=0.1
//     kick+hat:e hat snare+hat hat | @groove*3
//   end
//
// Tokens in voice and pattern bodies:
//   C4 F#5 Bb3 440hz   a pitch (C4 is middle C, A4 = 440 Hz); in drum voices a drum name
//   C4+E4+G4           sounded together (a chord, or several drums)
//   C5>G5              glides from the first pitch to the second over the note
//   r                  a rest
//   :DUR               after a token: its length. Lengths are sticky: a token without one
//                      takes the last given. Letters w h q e s z (whole .. 32nd) with an
//                      optional `.` (dotted) and `3` (triplet), beats as a number (1.5),
//                      or milliseconds (80ms); joined with `+` (h+e).
//   v0.7               velocity for the following notes (relative to the caller's)
//   |                  bar line: the position must be a whole number of bars
//   @name  @name*2  @name^-12   play a pattern (repeated, transposed by semitones). A
//                      pattern starts with a quarter-note length and the caller's velocity,
//                      and leaves the caller's length and velocity as they were.
//
// A voice may hold up to 200000 notes and run up to 600 seconds.
// Errors throw ParseError whose message names the source and line: "xmas.score:12: ...".

#include <stdexcept>
#include <string>
#include <string_view>

#include "tools/synth/Score.h"

namespace synth {

class ParseError : public std::runtime_error {
 public:
  ParseError(const std::string& message, int line) : std::runtime_error(message), line_(line) {}
  int Line() const { return line_; }

 private:
  int line_;
};

// `sourceName` is used in messages only.
Score ParseScore(std::string_view text, const std::string& sourceName);

}  // namespace synth
