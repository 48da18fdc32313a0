#pragma once
// Internal: where an open drop-down's option list lies. The list is as wide as the
// drop-down and opens below it, or above when there is more room there; it shows up to
// maxVisibleItems options and never leaves the canvas, scrolling when the options need more
// room. Canvas units, y up.

#include "engine/ui/Dropdown.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

namespace DropdownList {

constexpr float kGap = 8;      // between the drop-down and its list
constexpr float kMargin = 16;  // kept free at the canvas edge

struct Geometry {
  Rect list;                // the visible list
  float contentHeight = 0;  // all options
  float maxScroll = 0;
};

Geometry Compute(const Dropdown& dropdown, Vec2 canvasSize);
// Option `index` with the list's scroll applied; it may lie partly outside the list.
Rect OptionRect(const Dropdown& dropdown, const Geometry& geometry, int index);
// The option under the point, or -1 (outside the list).
int OptionAt(const Dropdown& dropdown, const Geometry& geometry, Vec2 canvasPoint);

}  // namespace DropdownList

}  // namespace engine
