#pragma once
// The screen (window or headless surface) in pixels: a fact of the run every layer reads.

namespace engine::Screen {

// 1080 x 1920 until the application, the renderer or the pointer dispatch sets it.
int Width();
int Height();
// Engine internal.
void SetSize(int width, int height);

}  // namespace engine::Screen
