#pragma once
// Internal (frame step 5): draws the house adverts of HouseAdService over the frame: the
// banner in its strip at the bottom (its empty backdrop while it loads) and, while a
// rewarded video plays, the video over the whole screen. Sizes in screen pixels, y down.

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/HouseAdService.h"
#include "engine/resources/Resources.h"

namespace engine {

class RenderDevice;

// How a frame meets an advert: draws it; makes its labels and picture ready in quiet frames,
// a little a frame; or makes its labels now, in a frame that is slow anyway.
enum class AdvertPass { Draw, Ahead, Now };

// The video's close control on a width x height screen.
Rect HouseVideoCloseRect(int width, int height);

class HouseAdView {
 public:
  void Draw(SDL_Renderer* renderer, const HouseAdService& ads, int width, int height);

 private:
  // `stripNew`: the strip was not drawn in the frame before.
  void DrawBanner(RenderDevice& device, const HouseAdService& ads, int width, int height, bool stripNew);
  // The advert in the banner's strip `area`, or only made ready for a later frame.
  void DrawBannerAdvert(RenderDevice& device, const HouseAdvert& advert, Rect area, float unit, AdvertPass pass);
  void DrawVideo(RenderDevice& device, const HouseAdService& ads, int width, int height);
  // The sprite fitted into `box` keeping its shape (cropped to fill).
  void Picture(RenderDevice& device, const std::string& path, Rect box, float alpha);
  // Loads the picture once and keeps it while a frame asks for it; one asked for ahead of
  // its time is decoded in the background meanwhile. A picture of the frame before that
  // this frame does not ask for is let go.
  const SpriteData* Held(const std::string& path);

  std::vector<Sprite> held_, heldBefore_;
  bool stripShown_ = false;  // in the frame drawn before
};

}  // namespace engine
