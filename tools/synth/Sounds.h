#pragma once
// One note of an instrument, one hit of a drum: rendered mono, starting at sample 0 and
// beginning from silence (no click), ending at silence.

#include <cstdint>
#include <vector>

#include "tools/synth/Score.h"

namespace synth {

// Seconds from the note's start until its release has died away.
double NoteSeconds(const Instrument& instrument, const Note& note);
std::vector<float> RenderNote(const Instrument& instrument, const Note& note, std::uint64_t seed);

// Seconds a hit of this drum lasts.
double HitSeconds(const DrumSound& drum);
// A hit at velocity 1, peak-normalised to the drum's gain. `variant` picks one of a few
// noise seeds so repeated hits are not identical.
std::vector<float> RenderHit(const DrumSound& drum, int variant);

}  // namespace synth
