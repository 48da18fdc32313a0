#pragma once
// The rich-text subset of labels: <color='#RRGGBB'>, <color=#RRGGBB>, <color="#RRGGBB">
// (each also with 8 digits, alpha last), <b>, <size=N> and their closing tags. Tags nest
// per kind; a closing tag ends the innermost open tag of its kind. Anything else that looks
// like a tag (unknown names, bad values, a closing tag with nothing open) is text.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct TextSpan {
  std::string text;
  Color color;
  bool bold = false;
  int size = 0;
  friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// Splits `text` into spans of one style; neighbouring spans differ in style. With
// `richText` off the whole text is one span of the base style.
// <size=N> gives N x sizeScale pixels (N is in the label's own units).
std::vector<TextSpan> ParseRichText(std::string_view text, bool richText, Color baseColor, bool baseBold, int baseSize,
                                    float sizeScale = 1);

// Parses "#RRGGBB" or "#RRGGBBAA"; false for anything else.
bool ParseHexColor(std::string_view hex, Color& out);

}  // namespace engine
