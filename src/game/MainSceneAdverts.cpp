// The advertising-service calls of the game scene.

#include <cmath>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/platform/AdService.h"
#include "engine/platform/Device.h"
#include "src/common/CommonLib.h"
#include "src/common/MainSceneLib.h"
#include "src/game/MainAlertDialogProgram.h"
#include "src/game/MainSceneProgram.h"
#include "src/ui/AdvertMessages.h"
#include "src/ui/LocalText.h"

void MainSceneProgram::ShowAdmobBannerAds() {
  // Without a unit id bannerAd is not set, so OnDestroy has no banner to take down.
  if (adsBannerUnitId.empty()) return;
  engine::AdService::Get().CreateBanner(adsBannerUnitId);
  bannerAd = true;
}

void MainSceneProgram::OnDestroy() {
  if (bannerAd) engine::AdService::Get().DestroyBanner();
  bannerAd = false;
  if (!rewardBasedVideo) return;
  rewardBasedVideo = false;
  // The callbacks hold this object's pointer, so they must be cleared before it goes; GetOrNull
  // allows for there being no service left.
  if (engine::AdService* ads = engine::AdService::GetOrNull()) ads->ClearEvents();
}

void MainSceneProgram::InitAdmobRewardAds() {
  engine::AdService& ads = engine::AdService::Get();
  try {
    ads.Setup();
  } catch (const engine::AdPlatformError& e) {
    engine::Log::Error(std::string("MainScene001: advertising platform error: ") + e.what());
    // Leaves before any callback is registered and before the flag that makes OnDestroy clear
    // them.
    return;
  }
  rewardBasedVideo = true;
  ads.onLoaded = [this] { HandleRewardBasedVideoLoaded(); };
  ads.onOpening = [this] { Trace("opening"); };
  ads.onStarted = [this] { Trace("started"); };
  ads.onCompleted = [this] { HandleRewardBasedVideoCompleted(); };
  ads.onRewarded = [this](const engine::AdReward& reward) { HandleRewardBasedVideoRewarded(reward.amount); };
  ads.onClosed = [this] { HandleRewardBasedVideoClosed(); };
  ads.onFailedToLoad = [this](const std::string& message) { HandleRewardBasedVideoFailedToLoad(message); };
  ads.onLeftApplication = [this] { Trace("left the application"); };
}

void MainSceneProgram::Trace(const std::string& line) { gAdmobGuiText += line + "\n"; }

// A chance bought with a video that never paid is lost as a declined one would be, so the
// game over goes on; a prompt's message only closes.
std::string MainSceneProgram::AdvertEndTag() const { return gAdMobRewardType == 0 ? "again" : ""; }

// Starts one reward request. The type and the zeroed reward wait in members until
// HandleRewardBasedVideoClosed grants or refuses, and gAdMobVideoShowing marks the request as live
// so that handlers can ignore events outside one.
void MainSceneProgram::ShowAdmobRewardAds(int pRewardType) {
  if (!engine::Device::Get().NetworkReachable()) {
    // gAdMobRewardType still holds the previous request's type here, so the tag comes from the
    // parameter and not from AdvertEndTag().
    ShowDialog(AdvertMessages::Title(), AdvertMessages::NoNetwork(), 1, pRewardType == 0 ? "again" : "");
    return;
  }
  gAdMobRewardType = pRewardType;
  gAdMobRewardNum = 0;
  gAdMobVideoShowing = true;
  // A video that is already loaded opens no dialog, so the clock has to be stopped here.
  gTimeRunFlag = false;
  engine::AdService& ads = engine::AdService::Get();
  if (ads.IsRewardedVideoLoaded()) {
    Trace("show a loaded video, reward type " + std::to_string(pRewardType));
    ads.ShowRewardedVideo();
    return;
  }
  const std::string& unit = pRewardType == 1 ? adsRewardUnitIdForPrompt : adsRewardUnitId;
  Trace("request " + unit + " (max_ad_content_rating T), reward type " + std::to_string(pRewardType));
  // Loading ends in a callback: HandleRewardBasedVideoLoaded shows the video, or the failure
  // handler closes the request.
  ads.LoadRewardedVideo(unit);
  if (gDialogProgram) gDialogProgram->Show(AdvertMessages::Title(), AdvertMessages::Waiting(), 0, true, "", true);
}

void MainSceneProgram::HandleRewardBasedVideoLoaded() {
  Trace("loaded");
  if (!gAdMobVideoShowing) return;
  engine::AdService& ads = engine::AdService::Get();
  if (ads.IsRewardedVideoLoaded()) ads.ShowRewardedVideo();
}

void MainSceneProgram::HandleRewardBasedVideoCompleted() {
  Trace("completed");
  if (gAdMobVideoShowing) gAdMobRewardNum = 1;
}

void MainSceneProgram::HandleRewardBasedVideoRewarded(double amount) {
  Trace("rewarded " + std::to_string(amount));
  // Raises a reward that completion has already set to 1. An amount of 2.7 gives 2, while 1 or 0.5
  // leaves the 1 in place.
  if (gAdMobVideoShowing && gAdMobRewardNum > 0 && amount > 1) gAdMobRewardNum = std::floor(amount);
}

void MainSceneProgram::HandleRewardBasedVideoClosed() {
  if (!gAdMobVideoShowing) return;
  // Cleared before anything else, so a second closing event cannot grant twice.
  gAdMobVideoShowing = false;
  if (gAdMobRewardNum > 0) {
    gAdMobRewardedTimes += 1;
    Trace("closed, rewarded videos " + std::to_string(gAdMobRewardedTimes));
    // The grant runs from a timer 0.1 seconds later, outside the service's own callback.
    Invoke([this] { AfterRewardViewedProcess(); }, 0.1);
    return;
  }
  Trace("closed before the end");
  ShowDialog(AdvertMessages::Title(), AdvertMessages::NotWatched(), 1, AdvertEndTag());
}

void MainSceneProgram::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  Trace("failed to load: " + message);
  if (!gAdMobVideoShowing) return;
  // Ends the request, so a video that loads afterwards is not shown.
  gAdMobVideoShowing = false;
  ShowDialog(AdvertMessages::Title(), AdvertMessages::FailedToLoad(message), 1, AdvertEndTag());
}

void MainSceneProgram::AfterRewardViewedProcess() {
  Trace("granting reward type " + std::to_string(gAdMobRewardType));
  if (gDialogProgram) gDialogProgram->Hide();
  // Hide() sets this too, but only with a dialog that has found the scene program; here it holds
  // without one.
  gTimeRunFlag = true;
  if (gAdMobRewardType == 1) {
    PromptConfirmOk("reward");
  } else {
    // With "reward" as the source GetOneChance takes no stars and restarts after half a second.
    GetOneChance(true, "reward");
  }
}
