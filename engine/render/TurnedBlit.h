#pragma once
// Internal: turned (rotated, mirrored or sheared) pictures drawn by the processor.
//
// A picture is prepared once at the size it is drawn at, premultiplied, with a transparent
// pixel all round; a draw then only turns it. Each pixel of the turned rectangle's rows is
// sampled bilinearly from the four nearest picture pixels, so the transparent border gives
// the edges the same soft pixel of antialiasing as the picture's inside, and rows are
// walked only over the span the rectangle crosses.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Premultiplied ARGB, (width + 2) x (height + 2) pixels: the picture inside a transparent
// border.
struct TurnedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  int Stride() const { return width + 2; }
};

// Part `part` of an RGBA32 surface at `width` x `height`, premultiplied: each pixel the
// average over its footprint when shrinking, bilinear when growing.
TurnedPicture ScaledPicture(const SDL_Surface& rgba, SDL_Rect part, int width, int height);

// Where a picture lands: screen = origin + x * xAxis + y * yAxis for picture coordinates
// (x, y) in [0, width] x [0, height], x right and y down the picture.
struct TurnedPlacement {
  Vec2 origin;
  Vec2 xAxis;
  Vec2 yAxis;
};

// Screen pixels a placed picture of `width` x `height` can change.
SDL_Rect TurnedReach(int width, int height, const TurnedPlacement& placement);

// Blends the placed picture, its colour and alpha multiplied by `tint`, over the screen
// rectangle `area` of `target` (ARGB8888, `pitch` bytes a row, the screen's top-left
// pixel first) as the renderer's blending does. A pixel comes out the same whatever the
// area, as long as `referenceX` is the same (the left edge of the picture's reach).
void BlendTurned(const TurnedPicture& picture, const TurnedPlacement& placement, SDL_Color tint, int referenceX,
                 SDL_Rect area, std::uint32_t* target, int pitch);

}  // namespace engine
