// The rewarded-video flow of the result scene: stars (reward type 0) and unlocking a tile
// frame style (reward type 1). The reward is granted only after a video watched to the end
// has closed.

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/AdService.h"
#include "engine/platform/Device.h"
#include "src/common/CommonLib.h"
#include "src/common/ScoreboardSceneLib.h"
#include "src/data/SQLiteHelper.h"
#include "src/results/ScoreboardAlertDialogProgram.h"
#include "src/results/ScoreboardSceneProgram.h"
#include "src/ui/AdvertMessages.h"
#include "src/ui/LocalText.h"

// The lines pile up in gAdmobGuiText, which InspectFields writes out.
void ScoreboardSceneProgram::Trace(const std::string& line) { gAdmobGuiText += line + "\n"; }

void ScoreboardSceneProgram::InitAdmobRewardAds() {
  engine::AdService& ads = engine::AdService::Get();
  try {
    ads.Setup();
  } catch (const engine::AdPlatformError& e) {
    // rewardBasedVideo stays false on this path, so OnDestroy leaves the service's events alone.
    engine::Log::Error(std::string("ScoreboardScene: advertising platform error: ") + e.what());
    return;
  }
  rewardBasedVideo = true;
  // Every handler captures this, so the events have to be cleared before the component goes away;
  // OnDestroy does that when rewardBasedVideo is set.
  ads.onLoaded = [this] { HandleRewardBasedVideoLoaded(); };
  ads.onOpening = [this] { HandleRewardBasedVideoOpened(); };
  ads.onStarted = [this] { HandleRewardBasedVideoStarted(); };
  ads.onCompleted = [this] { HandleRewardBasedVideoCompleted(); };
  ads.onRewarded = [this](const engine::AdReward& reward) { HandleRewardBasedVideoRewarded(reward.type, reward.amount); };
  ads.onClosed = [this] { HandleRewardBasedVideoClosed(); };
  ads.onFailedToLoad = [this](const std::string& message) { HandleRewardBasedVideoFailedToLoad(message); };
  ads.onLeftApplication = [this] { HandleRewardBasedVideoLeftApplication(); };
}

void ScoreboardSceneProgram::OnDestroy() {
  if (!rewardBasedVideo) return;
  rewardBasedVideo = false;
  if (engine::AdService* ads = engine::AdService::GetOrNull()) ads->ClearEvents();
}

// Type 0 first asks, and Yes on "star_reward" starts the video. Any other type starts the unlock
// video at once.
void ScoreboardSceneProgram::ShowAdmobRewardAdsProcess(int pAdMobRewardType) {
  CommonLib::PlaySoundEffect(gButtonClickAudio);
  if (pAdMobRewardType != 0) {
    ShowAdmobRewardAds(1);
    return;
  }
  const std::string stars = std::to_string(RewardAddStars());
  ShowMessage(LocalText("Add Stars", "增加星星数", "增加星星數"),
              LocalText("Do you watch ads to get " + stars + " stars ?", "是否「看广告」来获得 " + stars + " 颗星星数？",
                        "是否「看廣告」來獲得 " + stars + " 顆星星數？"),
              2, "star_reward");
}

void ScoreboardSceneProgram::ShowAdmobRewardAds(int pAdMobRewardType) {
  if (!engine::Device::Get().NetworkReachable()) {
    ShowMessage(AdvertMessages::Title(), AdvertMessages::NoNetwork(), 1, "");
    return;
  }
  // Set before the service is called, because the event handlers read these fields and ignore
  // events while gAdMobVideoRequested is false.
  gAdMobRewardType = pAdMobRewardType;
  gAdMobRewardNum = 0;
  gAdMobVideoRequested = true;
  engine::AdService& ads = engine::AdService::Get();
  // A loaded video is shown whichever unit it came from; the reward follows gAdMobRewardType, not
  // the unit.
  if (ads.IsRewardedVideoLoaded()) {
    Trace("show a loaded video, reward type " + std::to_string(pAdMobRewardType));
    ads.ShowRewardedVideo();
    return;
  }
  // Unlocks use their own unit when one is configured, otherwise the star unit.
  const std::string& unit =
      pAdMobRewardType != 0 && !adRewardUnitIdForUnlock.empty() ? adRewardUnitIdForUnlock : adRewardUnitId;
  Trace("request " + unit + " (max_ad_content_rating T), reward type " + std::to_string(pAdMobRewardType));
  ads.LoadRewardedVideo(unit);
  // This waiting message is replaced by the failure or not-watched message, or hidden by
  // AfterRewardViewedProcess.
  ShowMessage(AdvertMessages::Title(), AdvertMessages::Waiting(), 0, "", true);
}

void ScoreboardSceneProgram::HandleRewardBasedVideoLoaded() {
  Trace("loaded");
  // A video that finishes loading with no request pending is not shown.
  if (!gAdMobVideoRequested) return;
  engine::AdService& ads = engine::AdService::Get();
  if (ads.IsRewardedVideoLoaded()) ads.ShowRewardedVideo();
}

void ScoreboardSceneProgram::HandleRewardBasedVideoOpened() { Trace("opening"); }
void ScoreboardSceneProgram::HandleRewardBasedVideoStarted() { Trace("started"); }
void ScoreboardSceneProgram::HandleRewardBasedVideoLeftApplication() { Trace("left the application"); }

void ScoreboardSceneProgram::HandleRewardBasedVideoCompleted() {
  Trace("completed");
  // Completion alone is enough for the reward; closing with 0 here counts as not watched.
  if (gAdMobVideoRequested) gAdMobRewardNum = 1;
}

void ScoreboardSceneProgram::HandleRewardBasedVideoRewarded(const std::string& type, double amount) {
  Trace("rewarded " + type + " " + std::to_string(amount));
  // Can only raise the number after completion: 3.7 becomes 3, while an amount up to 1 leaves it
  // at 1. The number is only tested for being above 0; the stars granted come from
  // RewardAddStars().
  if (gAdMobVideoRequested && gAdMobRewardNum > 0 && amount > 1) gAdMobRewardNum = std::floor(amount);
}

void ScoreboardSceneProgram::HandleRewardBasedVideoClosed() {
  if (!gAdMobVideoRequested) return;
  // Cleared first, so a second close event cannot grant the reward twice.
  gAdMobVideoRequested = false;
  if (gAdMobRewardNum > 0) {
    gAdMobRewardedTimes += 1;
    Trace("closed, rewarded videos " + std::to_string(gAdMobRewardedTimes));
    AfterRewardViewedProcess();
    return;
  }
  Trace("closed before the end");
  ShowMessage(AdvertMessages::Title(), AdvertMessages::NotWatched(), 1, "");
}

void ScoreboardSceneProgram::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  Trace("failed to load: " + message);
  if (!gAdMobVideoRequested) return;
  // Ends the request, so a later loaded event does not start a video behind the error message.
  gAdMobVideoRequested = false;
  ShowMessage(AdvertMessages::Title(), AdvertMessages::FailedToLoad(message), 1, "");
}

void ScoreboardSceneProgram::AfterRewardViewedProcess() {
  Trace("granting reward type " + std::to_string(gAdMobRewardType));
  // Takes away the waiting message that ShowAdmobRewardAds may have left open.
  if (gDialogProgram) gDialogProgram->Hide();
  if (gAdMobRewardType == 1) {
    ScoreboardSceneLib::gRewardCurrentTimesForUnlock += 1;
    UnlockThingProcess(1);
    return;
  }
  // Kept before the addition, because StarAddAnimation counts from gStarOldNum up to gStarNum. The
  // new total is written to the database before the animation starts.
  gStarOldNum = CommonLib::gStarNum;
  CommonLib::gStarNum += RewardAddStars();
  SQLiteHelper db;
  db.WriteAssetRecord(0, CommonLib::gStarNum);
  db.CloseDatabase();
  gRewardCurrentTimes += 1;
  // With the default maximum of 2, the second star video of the visit removes the reward button
  // and its glow. Unlock videos are not counted here.
  if (gRewardCurrentTimes >= gRewardMaxTimes) {
    gRewardImage->SetActive(false);
    gRewardSunLightImage->SetActive(false);
  }
  // A reward of 0 stars leaves both numbers equal and needs no animation.
  if (gStarOldNum < CommonLib::gStarNum) StartSequence(StarAddAnimation("showRewardDialog"));
}
