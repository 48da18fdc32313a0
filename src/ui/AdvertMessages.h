#pragma once
// What the rewarded-video flow tells the player, the same in every scene, in the current
// language. The title of each is AdvertMessages::Title().

#include <string>

#include "src/ui/LocalText.h"

namespace AdvertMessages {

inline std::string Title() { return LocalText("info", "讯 息", "訊 息"); }

// Asked for a video without a network: the service is not even asked.
inline std::string NoNetwork() {
  return LocalText("No network to show Google Ads !!", "没有行动网路，\n\n无法显示 Google 广告\n\n来获得奖励 !!",
                   "沒有行動網路，\n\n無法顯示 Google 廣告\n\n來獲得獎勵 !!");
}

// While the video loads.
inline std::string Waiting() {
  return LocalText("Opening Google Ads ...", "开启 Google 奖励广告中 ...", "開啟 Google 獎勵廣告中 ...");
}

// Closed before its end.
inline std::string NotWatched() {
  return LocalText("Ads does not watch finish, so no reward.", "广告没看完，没有奖励 !!", "廣告沒看完，沒有獎勵 !!");
}

// The video could not load; the service's "Network Error" means no connection.
inline std::string FailedToLoad(const std::string& serviceMessage) {
  if (serviceMessage == "Network Error")
    return LocalText("Please open mobile network to watch ads.", "请打开行动网路，\n\n才能观看 Google 广告 !!",
                     "請打開行動網路，\n\n才能觀看 Google 廣告 !!");
  return LocalText("Open Google ads error, please try again.", "载入 Google 广告失败，\n\n请再重新试试看 !!",
                   "載入 Google 廣告失敗，\n\n請再重新試試看 !!");
}

}  // namespace AdvertMessages
