/*
 * Keeps a drop-down's selection, open state and scroll offset, and works out where its open list
 * lies. The list geometry is never stored: scrolling, revealing and tapping each compute it anew
 * from the options, the control's rectangle and the canvas size, so it follows changes to them. A
 * tap passes from TapList through OptionAt to SetValue, which updates the caption before it
 * notifies.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/ui/DropdownList.h"
#include "engine/ui/Text.h"

namespace engine {

namespace DropdownList {

Geometry Compute(const Dropdown& dropdown, Vec2 canvasSize) {
  Geometry g;
  Rect own = UiGeometry::Bounds(UiGeometry::NodeOf(dropdown.Owner(), canvasSize));
  int count = static_cast<int>(dropdown.options.size());
  float itemHeight = std::max(1.0f, dropdown.itemHeight);
  g.contentHeight = count * itemHeight;
  // Ten options of 120 units with maxVisibleItems 6 want 720. For a control 100 high at y 500 on a
  // 1920 canvas, 476 units are free below and 1296 above, so the list opens above at full height
  // and maxScroll is 1200 - 720 = 480.
  float wanted = std::min(count, std::max(1, dropdown.maxVisibleItems)) * itemHeight;
  float below = std::max(0.0f, own.y - kGap - kMargin);
  float above = std::max(0.0f, canvasSize.y - kMargin - (own.y + own.h + kGap));
  float height;
  bool openBelow = wanted <= below || below >= above;
  height = std::min(wanted, openBelow ? below : above);
  // Never less than one option, even on a cramped screen.
  height = std::max(height, std::min(wanted, itemHeight));
  float y = openBelow ? own.y - kGap - height : own.y + own.h + kGap;
  g.list = {own.x, y, own.w, height};
  g.maxScroll = std::max(0.0f, g.contentHeight - height);
  return g;
}

Rect OptionRect(const Dropdown& dropdown, const Geometry& g, int index) {
  float itemHeight = std::max(1.0f, dropdown.itemHeight);
  // With y pointing up, adding the scroll lifts the rows: at scroll 120 and 120-unit rows, option
  // 1 sits at the list's top edge and option 0 just above it.
  float top = g.list.y + g.list.h + dropdown.ListScroll() - index * itemHeight;
  return {g.list.x, top - itemHeight, g.list.w, itemHeight};
}

int OptionAt(const Dropdown& dropdown, const Geometry& g, Vec2 p) {
  if (!g.list.Contains(p)) return -1;
  float itemHeight = std::max(1.0f, dropdown.itemHeight);
  float fromTop = g.list.y + g.list.h - p.y + dropdown.ListScroll();
  int index = static_cast<int>(std::floor(fromTop / itemHeight));
  return index >= 0 && index < static_cast<int>(dropdown.options.size()) ? index : -1;
}

}  // namespace DropdownList

void Dropdown::SetValue(int value, bool notify) {
  int last = static_cast<int>(options.size()) - 1;
  value = last < 0 ? 0 : std::clamp(value, 0, last);
  if (value == value_) return;
  value_ = value;
  RefreshCaption();
  // Comes last, so a listener already finds the new value and caption in place.
  if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::Open() {
  if (!interactable || options.empty()) return;
  open_ = true;
  listScroll_ = 0;
  // Scrolls only as far as needed from the top: with 120-unit rows in a 720-unit list, option 8
  // ends at 1080, so the scroll becomes 360 and the option is the bottom row.
  RevealOption(value_);
}

void Dropdown::Close() { open_ = false; }

void Dropdown::RefreshCaption() {
  auto* label = Owner().FindChild("Label");
  Text* text = label ? label->GetComponent<Text>() : nullptr;
  if (!text) return;
  std::string caption = value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[value_] : std::string();
  if (text->text != caption) text->text = std::move(caption);
}

void Dropdown::Update() {
  // Options may have been replaced since the value was set.
  int last = static_cast<int>(options.size()) - 1;
  // Lowers the value without calling onValueChanged; with no options it becomes 0, as in SetValue.
  if (value_ > last) value_ = std::max(0, last);
  if (options.empty()) open_ = false;
  RefreshCaption();
}

void Dropdown::SetListScroll(float offset) {
  auto g = DropdownList::Compute(*this, UiGeometry::CanvasSize());
  listScroll_ = std::clamp(offset, 0.0f, g.maxScroll);
}

void Dropdown::RevealOption(int index) {
  if (index < 0 || index >= static_cast<int>(options.size())) return;
  auto g = DropdownList::Compute(*this, UiGeometry::CanvasSize());
  float rowHeight = std::max(1.0f, itemHeight);
  float top = index * rowHeight, bottom = top + rowHeight;
  float scroll = listScroll_;
  if (top < scroll) scroll = top;
  if (bottom > scroll + g.list.h) scroll = bottom - g.list.h;
  listScroll_ = std::clamp(scroll, 0.0f, g.maxScroll);
}

bool Dropdown::OptionScreenRect(int index, Rect& out) {
  if (!open_ || index < 0 || index >= static_cast<int>(options.size())) return false;
  RevealOption(index);
  auto g = DropdownList::Compute(*this, UiGeometry::CanvasSize());
  Rect r = DropdownList::OptionRect(*this, g, index);
  float y0 = std::max(r.y, g.list.y), y1 = std::min(r.y + r.h, g.list.y + g.list.h);
  if (y1 - y0 < 1) return false;
  out = UiGeometry::CanvasToScreen(Rect{r.x, y0, r.w, y1 - y0}, Screen::Width(), Screen::Height());
  return true;
}

void Dropdown::TapList(Vec2 canvasPoint) {
  if (!open_) return;
  auto g = DropdownList::Compute(*this, UiGeometry::CanvasSize());
  int index = DropdownList::OptionAt(*this, g, canvasPoint);
  if (!g.list.Contains(canvasPoint)) {
    Close();
    return;
  }
  // A point inside the list that hits no option leaves the list open.
  if (index < 0) return;
  // Closed before the value is set, so a listener sees the list closed and may open it again
  // without this call undoing that.
  Close();
  SetValue(index, true);
}

}  // namespace engine
