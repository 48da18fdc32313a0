#pragma once
// Internal: the game's screen keeps its aspect inside a window of any size. The largest
// rectangle of the screen's aspect that fits the window, centred; the rest is black.

#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

inline Rect LetterboxRect(int windowWidth, int windowHeight, int screenWidth, int screenHeight) {
  if (windowWidth <= 0 || windowHeight <= 0 || screenWidth <= 0 || screenHeight <= 0) return {};
  float scale = std::min(static_cast<float>(windowWidth) / screenWidth, static_cast<float>(windowHeight) / screenHeight);
  float w = screenWidth * scale;
  float h = screenHeight * scale;
  return {(windowWidth - w) / 2, (windowHeight - h) / 2, w, h};
}

// A window point (pixels) as a point on the game's screen (pixels); points in the black
// bars land outside 0..screen size.
inline Vec2 WindowToScreen(Vec2 window, Rect box, int screenWidth, int screenHeight) {
  if (box.w <= 0 || box.h <= 0) return window;
  return {(window.x - box.x) * screenWidth / box.w, (window.y - box.y) * screenHeight / box.h};
}

// The window size that fits a desktop area in the given aspect, leaving room for the
// window's frame.
inline void FitWindow(int desktopWidth, int desktopHeight, int aspectWidth, int aspectHeight, int& width, int& height) {
  constexpr float kShare = 0.9f;
  float h = desktopHeight * kShare;
  float w = h * aspectWidth / aspectHeight;
  if (w > desktopWidth * kShare) {
    w = desktopWidth * kShare;
    h = w * aspectHeight / aspectWidth;
  }
  width = std::max(1, static_cast<int>(w));
  height = std::max(1, static_cast<int>(h));
}

}  // namespace engine
