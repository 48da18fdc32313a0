#pragma once
// A text label. Rich text (when richText is on) supports <color='#RRGGBB'>,
// <color=#RRGGBBAA>, <b>, <size=N> and their closing tags; unknown tags are shown as
// written. Lines break at "\n" and, when wrap is on, at the rectangle's width (CJK text
// breaks between any two characters). The rendered texture is cached: a label is
// re-rendered only when its text, size, colour or rectangle width changes.

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
  ENGINE_COMPONENT(Text)
 public:
  Text() { color = Color::Black(); raycastTarget = false; }
  std::string text;
  int fontSize = 52;  // canvas units
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool richText = true;
  bool wrap = true;
  bool bold = false;
  // Shrinks the font (down to minFontSize) until the text fits the rectangle.
  bool bestFit = false;
  int minFontSize = 32;
  float outlineWidth = 0;  // canvas units; 0 for none
  Color outlineColor = Color::Black();
  // The text this label will likely show next, drawn nowhere: quiet frames rasterise its
  // label ahead, so the frame that changes to it has nothing to rasterise.
  std::string upcoming;
};

}  // namespace engine
