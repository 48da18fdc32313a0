#pragma once
// Immediate-mode GUI, drawn in the GUI pass (Component::OnGUI) over everything else.
// Coordinates are screen pixels, y growing downwards. A GuiStyle is a plain value: copy
// the skin's box or button style and change it.
// Gui::Button returns true in the pass in which a click on it completes (press and
// release inside it). A press belongs to the topmost button under it as the last pass
// drew them: of overlapping buttons only that one shows pressed and reports the click. While any Gui::Button or Box is under a touch, the touch does not
// reach the UI canvas below it in that frame.

#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Screen.h"  // the GUI is laid out in screen pixels
#include "engine/ui/Text.h"

namespace engine {

struct GuiStyle {
  int fontSize = 32;  // pixels
  TextAnchor alignment = TextAnchor::MiddleCenter;
  Color textColor = Color::White();
  Color background{0.1f, 0.1f, 0.1f, 0.85f};
  Color hoverBackground{0.2f, 0.2f, 0.2f, 0.9f};
  Color pressedBackground{0.05f, 0.05f, 0.05f, 0.95f};
  bool richText = false;
  bool wordWrap = true;
  float cornerRadius = 12;  // pixels
  float padding = 12;       // pixels
};

struct GuiSkin {
  GuiStyle box;
  GuiStyle button;
};

namespace Gui {
const GuiSkin& Skin();
void Box(Rect rect, std::string_view text, const GuiStyle& style);
void Box(Rect rect, std::string_view text);
bool Button(Rect rect, std::string_view text, const GuiStyle& style);
bool Button(Rect rect, std::string_view text);
void Label(Rect rect, std::string_view text, const GuiStyle& style);
// Tints every following Box and Button background of this pass.
void SetBackgroundColor(Color tint);
Color BackgroundColor();
}  // namespace Gui

}  // namespace engine
