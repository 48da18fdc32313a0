// The advertising-service calls of the game scene.

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/platform/AdService.h"
#include "src/common/CommonLib.h"
#include "src/common/MainSceneLib.h"
#include "src/game/MainSceneProgram.h"
#include "src/ui/LocalText.h"

void MainSceneProgram::ShowAdmobBannerAds() {
  if (adsBannerUnitId.empty()) return;
  engine::AdService::Get().CreateBanner(adsBannerUnitId);
  bannerAd = true;
}

// The video handlers need no unsubscribing here: a scene load clears them for every scene.
void MainSceneProgram::OnDestroy() {
  if (bannerAd) engine::AdService::Get().DestroyBanner();
  bannerAd = false;
}

void MainSceneProgram::InitAdmobRewardAds() {
  engine::AdService& ads = engine::AdService::Get();
  try {
    ads.Setup();
  } catch (const engine::AdPlatformError& e) {
    engine::Log::Error(std::string("MainScene001: advertising service: ") + e.what());
    return;
  }
  ads.onRewarded = [this](const engine::AdReward&) { HandleRewardBasedVideoRewarded(); };
  ads.onClosed = [this] { HandleRewardBasedVideoClosed(); };
  const std::string& unit = adsRewardUnitId.empty() ? adsRewardUnitIdForPrompt : adsRewardUnitId;
  if (!ads.IsRewardedVideoLoaded()) ads.LoadRewardedVideo(unit);
}

void MainSceneProgram::ShowAdmobRewardAds(int pRewardType) {
  gAdMobRewardType = pRewardType;
  gAdMobRewardNum = 0;
  engine::AdService& ads = engine::AdService::Get();
  if (ads.IsRewardedVideoLoaded()) {
    gTimeRunFlag = false;
    gAdMobVideoShowing = true;
    ads.ShowRewardedVideo();
    return;
  }
  LoadNextRewardVideo(pRewardType);
  // No video to show: a chance that cannot be bought ends the game like a declined one;
  // a prompt is simply not given.
  ShowDialog(LocalText("info", "讯 息", "訊 息"),
             LocalText("No video is available now, please try again later.", "目前没有可播放的广告，请稍后再试。",
                       "目前沒有可播放的廣告，請稍後再試。"),
             1, pRewardType == 0 ? "again" : "");
}

void MainSceneProgram::HandleRewardBasedVideoRewarded() {
  if (!gAdMobVideoShowing) return;
  gAdMobRewardNum = 1;
  gAdMobRewardedTimes += 1;
}

void MainSceneProgram::HandleRewardBasedVideoClosed() {
  if (!gAdMobVideoShowing) return;
  gAdMobVideoShowing = false;
  const bool rewarded = gAdMobRewardNum > 0;
  gAdMobRewardNum = 0;
  if (gAdMobRewardType == 0) {
    GetOneChance(rewarded, rewarded ? "reward" : "");
  } else {
    gTimeRunFlag = true;
    if (rewarded) PromptConfirmOk("reward");
  }
  LoadNextRewardVideo(gAdMobRewardType);
}

// A chance (type 0) and a prompt each have their own ad unit; a build without one loads nothing.
void MainSceneProgram::LoadNextRewardVideo(int pRewardType) {
  const std::string& unit = pRewardType == 0 ? adsRewardUnitId : adsRewardUnitIdForPrompt;
  if (!unit.empty()) engine::AdService::Get().LoadRewardedVideo(unit);
}
