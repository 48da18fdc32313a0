#pragma once
// The advertising service of the desktop build: our own "house" adverts, shown by the
// application. The banner is a strip at the bottom of the screen at the standard banner
// size (320 x 50 device-independent units, scaled to the screen); a rewarded video is a
// full-screen animated advert with a countdown and a close control. Loading, failures and
// the order of events are those of FakeAdService (modes, actions, network), on the
// service's own clock, which runs on while a video stops the game's.
//
// The adverts themselves (texts and pictures) are the game's: the engine knows no quiz.

#include <string>
#include <vector>

#include "engine/platform/FakeAdService.h"

namespace engine {

struct HouseAdvert {
  std::string title;                  // the headline
  std::string line;                   // one line under it
  std::vector<std::string> pictures;  // sprite paths, shown one after another by the video
  std::string bannerPicture;          // the banner's small picture (a sprite path)
};

class HouseAdService : public FakeAdService {
 public:
  static constexpr float kBannerUnitsWide = 320;
  static constexpr float kBannerUnitsHigh = 50;
  static constexpr double kBannerTurnSeconds = 12;  // the banner shows the next advert

  using FakeAdService::FakeAdService;

  void SetAdverts(std::vector<HouseAdvert> adverts) { adverts_ = std::move(adverts); }
  const std::vector<HouseAdvert>& Adverts() const { return adverts_; }

  // Height in pixels of the banner's strip on a width x height screen. The strip is kept
  // from the banner's creation, while it loads, so that its arrival moves nothing, and
  // given back when the banner is destroyed. A banner that cannot load (no fill, no
  // network) takes none: a strip given back a moment later would move the whole scene.
  // 0 without a banner.
  int BannerHeight(int width, int height) const;
  // Device-independent units to pixels: a 360 x 640 phone screen scaled to the screen.
  static float UnitScale(int width, int height);

  // What the banner (`turnsAhead` turns from now) and the video show; null without adverts.
  const HouseAdvert* BannerAdvert(int turnsAhead = 0) const;
  const HouseAdvert* VideoAdvert() const;

  void ShowRewardedVideo() override;

 private:
  std::vector<HouseAdvert> adverts_;
  std::size_t videoAdvert_ = 0;
};

}  // namespace engine
