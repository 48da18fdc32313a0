#pragma once
// The game's colours, shared by every scene builder: one place for each colour of the look.

#include "engine/core/Math.h"
#include "engine/ui/Dropdown.h"

namespace Palette {

using engine::Color;

inline constexpr Color kPrimary = Color::Hex(0xE8503A);    // vermilion: main buttons, accents
inline constexpr Color kSecondary = Color::Hex(0x2F7DD1);  // sky blue
// Their deeper shades, for fills behind white text and for red text on paper: 4.5:1.
inline constexpr Color kPrimaryDeep = Color::Hex(0xC43D2A);
inline constexpr Color kSecondaryDeep = Color::Hex(0x2465AE);
inline constexpr Color kCard = Color::Hex(0xFFF8EC);       // warm paper of cards and panels
inline constexpr Color kTextDark = Color::Hex(0x2B2B2B);
inline constexpr Color kTextSecondary = Color::Hex(0x6B6B6B);
inline constexpr Color kSuccess = Color::Hex(0x3BA55C);
inline constexpr Color kGold = Color::Hex(0xF5B83D);

// The open list of every drop-down: warm paper, dark text, the chosen row in light vermilion.
inline constexpr engine::DropdownLook kDropdownLook{
    kCard, Color{0, 0, 0, 0.22f}, kTextDark, Color{0.91f, 0.314f, 0.227f, 0.16f}, Color{0.42f, 0.42f, 0.42f, 0.55f}};

}  // namespace Palette
