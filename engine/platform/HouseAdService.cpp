/*
 * Chooses the adverts and sizes the banner strip on top of the simulated service: the banner's
 * advert follows the clock, the video's a count of showings.
 */
#include "engine/platform/HouseAdService.h"

#include <algorithm>
#include <cmath>

namespace engine {

float HouseAdService::UnitScale(int width, int height) {
  return std::min(static_cast<float>(width) / 360.0f, static_cast<float>(height) / 640.0f);
}

int HouseAdService::BannerHeight(int width, int height) const {
  if (!BannerVisible() && !BannerComing()) return 0;
  return static_cast<int>(std::lround(kBannerUnitsHigh * UnitScale(width, height)));
}

const HouseAdvert* HouseAdService::BannerAdvert(int turnsAhead) const {
  if (adverts_.empty()) return nullptr;
  // At 30 seconds 30 / 12 is 2.5, cut to turn 2.
  const auto turn = static_cast<std::size_t>(std::max(0.0, Now()) / kBannerTurnSeconds + turnsAhead);
  return &adverts_[turn % adverts_.size()];
}

const HouseAdvert* HouseAdService::VideoAdvert() const {
  if (adverts_.empty()) return nullptr;
  return &adverts_[videoAdvert_ % adverts_.size()];
}

void HouseAdService::ShowRewardedVideo() {
  // Read first, since the base call changes both flags; a refused show must not advance the
  // advert.
  const bool willShow = IsRewardedVideoLoaded() && !VideoShowing();
  FakeAdService::ShowRewardedVideo();
  if (willShow) ++videoAdvert_;
}

}  // namespace engine
