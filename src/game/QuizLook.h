#pragma once
// Colours of the quiz's cells that carry meaning: who filled a cell, and the answer shown
// after a wrong one. Each reads at 4.5:1 on its cell.

#include "engine/core/Math.h"

namespace QuizLook {

inline constexpr engine::Color kTypedText = engine::Color::Hex(0x2B2B2B);
// Filled in for the player: greyer text on a warm grey cell, unlike anything typed.
inline constexpr engine::Color kGivenText = engine::Color::Hex(0x5E5E5E);
inline constexpr engine::Color kGivenCell = engine::Color::Hex(0xECE4D4);
// The right answer revealed after a wrong one or a timeout.
inline constexpr engine::Color kRevealedText = engine::Color::Hex(0x1F7A3F);
// The moment of a right answer.
inline constexpr engine::Color kRightGreen = engine::Color::Hex(0x236B39);

}  // namespace QuizLook
