#pragma once
// Internal: axis-aligned copies and fills blended into an ARGB8888 surface, pixel for pixel
// as the software renderer's own blitters do them, several times faster.
//
// The software renderer picks a blitter by layout, blend mode and tint: the per-channel
// arithmetic here was found from its output (every source colour, alpha and destination
// value of a channel under a range of tints) and is checked against it by the tests. A
// copy it does some other way (a layout or blend mode not listed below) is left to it.

#include <SDL.h>

#include <cstdint>

namespace engine {

// True when CopyPixels gives the renderer's exact pixels for a copy from a picture in
// `format` blended by `blend` and tinted by `tint` (colour and alpha modulation).
bool CopiesExactly(Uint32 format, SDL_BlendMode blend, SDL_Color tint);

// Copies `w` x `h` pixels of a picture in `format` (`from`, `fromPitch` bytes a row) onto
// `to` (ARGB8888, `toPitch` bytes a row) as the renderer does; only for what
// CopiesExactly accepts.
void CopyPixels(const std::uint32_t* from, int fromPitch, Uint32 format, SDL_BlendMode blend, SDL_Color tint, int w,
                int h, std::uint32_t* to, int toPitch);

// Blends `color` over `w` x `h` pixels of `to` (ARGB8888) as the renderer's blended fill
// does.
void BlendFill(SDL_Color color, int w, int h, std::uint32_t* to, int toPitch);

}  // namespace engine
