#pragma once
// Internal (frame step 5): draws the house adverts of HouseAdService over the frame: the
// banner in its strip at the bottom (its empty backdrop while it loads) and, while a
// rewarded video plays, the video over the whole screen. Sizes in screen pixels, y down.

#include <SDL.h>

#include "engine/core/Math.h"
#include "engine/platform/HouseAdService.h"

namespace engine {

// The video's close control on a width x height screen.
Rect HouseVideoCloseRect(int width, int height);

void DrawHouseBanner(SDL_Renderer* renderer, const HouseAdService& ads, int width, int height);
void DrawHouseVideo(SDL_Renderer* renderer, const HouseAdService& ads, int width, int height);

}  // namespace engine
