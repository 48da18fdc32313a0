#pragma once
// The synthesizer: turns a Score (ScoreParser.h) into stereo audio.
//
// Mixing: every note and hit is rendered on its own and added, panned, into the dry bus
// and (by the voice's send) into the one reverb. A DC blocker cleans the sum.
// Looping scores: the music is rendered past its end until the releases and the reverb
// have died away, and that tail is folded back onto the start, so playing the result in
// a loop sounds exactly like the music continuing: no gap and no click at the seam.
// Other scores: trailing silence is trimmed and the end faded over a few milliseconds.
// Finally the whole is normalised to the score's `peak` (or scaled by its `gain`).

#include <filesystem>
#include <stdexcept>

#include "tools/synth/Buffer.h"
#include "tools/synth/Score.h"

namespace synth {

// Throws std::runtime_error when the score renders to silence.
StereoBuffer Render(const Score& score);

// Reads and parses a score file; throws ParseError (bad score) or std::runtime_error
// (unreadable file).
Score LoadScore(const std::filesystem::path& path);

// LoadScore + Render.
StereoBuffer RenderFile(const std::filesystem::path& path);

}  // namespace synth
