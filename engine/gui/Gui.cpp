/*
 * Draws boxes, buttons and labels straight away and works out button clicks, all from the state
 * CurrentGuiPass returns. Outside an active pass the widgets do nothing and Button returns false.
 * Box and Button also record their rectangles, which GuiPass::End keeps for hit tests after the
 * pass; Label records none, so it does not hold back touches.
 */
#include "engine/gui/Gui.h"

#include <cmath>
#include <functional>

#include "engine/gui/GuiState.h"
#include "engine/render/LabelDraw.h"

namespace engine {

namespace {

GuiSkin MakeSkin() {
  GuiSkin skin;
  skin.box.background = {0.12f, 0.12f, 0.14f, 0.88f};
  skin.button.background = {0.22f, 0.23f, 0.27f, 0.95f};
  skin.button.hoverBackground = {0.30f, 0.31f, 0.36f, 0.97f};
  skin.button.pressedBackground = {0.14f, 0.14f, 0.17f, 1.0f};
  return skin;
}

Color Tinted(Color c, Color tint) { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; }

void DrawText(GuiPassState& s, Rect rect, std::string_view text, const GuiStyle& style) {
  // Without a device nothing is drawn, yet Button still tracks the pointer and reports clicks.
  if (!s.device || text.empty()) return;
  // Padding comes off both sides: a width of 200 with padding 12 leaves 176 for text.
  Rect box{rect.x + style.padding, rect.y + style.padding, rect.w - 2 * style.padding, rect.h - 2 * style.padding};
  if (box.w <= 0 || box.h <= 0) return;
  LabelParams p;
  p.text = text;
  p.richText = style.richText;
  p.color = style.textColor;
  p.fontPx = style.fontSize > 0 ? style.fontSize : 32;
  p.wrap = style.wordWrap;
  p.alignment = style.alignment;
  const CachedLabel* label = PrepareLabel(*s.device, nullptr, p, static_cast<int>(box.w), static_cast<int>(box.h));
  if (!label) return;
  // Text stays inside its box, as a GUI label does.
  s.device->PushClip(rect);
  // The clip is the full rectangle while layout uses the padded box, so overhanging text may enter
  // the padding but not leave the widget.
  DrawLabelInBox(*s.device, *label, box, style.alignment, style.textColor.a);
  s.device->PopClip();
}

void DrawBackground(GuiPassState& s, Rect rect, Color color, float radius) {
  if (!s.device) return;
  s.device->FillRoundedRect(rect, radius, Tinted(color, s.tint));
}

}  // namespace

namespace Gui {

const GuiSkin& Skin() {
  static const GuiSkin skin = MakeSkin();
  return skin;
}

void Box(Rect rect, std::string_view text, const GuiStyle& style) {
  GuiPassState& s = CurrentGuiPass();
  if (!s.active) return;
  s.covered.push_back(rect);
  DrawBackground(s, rect, style.background, style.cornerRadius);
  DrawText(s, rect, text, style);
}

void Box(Rect rect, std::string_view text) { Box(rect, text, Skin().box); }

bool Button(Rect rect, std::string_view text, const GuiStyle& style) {
  GuiPassState& s = CurrentGuiPass();
  if (!s.active) return false;
  s.covered.push_back(rect);
  GuiPassState::ButtonId id{std::hash<std::string_view>{}(text), 0};
  // Counted before this button is added, so the first "OK" of a pass gets occurrence 0 and the
  // second 1.
  for (const auto& b : s.buttons) id.occurrence += b.id.label == id.label;
  s.buttons.push_back({id, rect});
  bool over = rect.Contains(s.pointer);
  bool pressedHere = s.claimed == id;
  Color background = style.background;
  // Dragging off a held button drops the pressed look, and sliding back restores it. Hover shows
  // only while the pointer is up.
  if (s.pointerDown && pressedHere && over) background = style.pressedBackground;
  else if (over && !s.pointerDown) background = style.hoverBackground;
  DrawBackground(s, rect, background, style.cornerRadius);
  DrawText(s, rect, text, style);
  // Needs the claim made at press time, so a press begun elsewhere and released here is no click.
  return s.pointerReleased && pressedHere && over;
}

bool Button(Rect rect, std::string_view text) { return Button(rect, text, Skin().button); }

void Label(Rect rect, std::string_view text, const GuiStyle& style) {
  GuiPassState& s = CurrentGuiPass();
  if (!s.active) return;
  DrawText(s, rect, text, style);
}

// Lasts until changed or until the next Begin resets it to white; text is not tinted.
void SetBackgroundColor(Color tint) { CurrentGuiPass().tint = tint; }
Color BackgroundColor() { return CurrentGuiPass().tint; }

}  // namespace Gui

}  // namespace engine
