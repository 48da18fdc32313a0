/*
 * Keeps the screen size in the current Context, starting from a portrait default.
 */
#include "engine/core/Screen.h"

#include "engine/core/Context.h"

namespace engine::Screen {

namespace {
struct ScreenSize {
  int width = 1080;
  int height = 1920;
};
ScreenSize& Size() { return Context::Current().Get<ScreenSize>(); }
}  // namespace

int Width() { return Size().width; }
int Height() { return Size().height; }

void SetSize(int width, int height) {
  // A zero or negative size is ignored and the previous one stays.
  if (width <= 0 || height <= 0) return;
  Size() = {width, height};
}

}  // namespace engine::Screen
