#pragma once
// The build's settings: advert units, store links, the encyclopedia address, and (in
// CommonLib / ScoreboardSceneLib) the tuning values no game code assigns.
//
// The defaults below are what the game ships with. An optional settings.json in the data
// folder overrides any of them by field name, for example
//   {"gEncyclopediaBaseAddress": "https://zh.m.wikipedia.org/wiki/", "gLevelCount": [3, 4]}
// A value of the wrong type or out of range, or an unknown name, is one log line and the
// default stays. Apply it once at start-up, before the first scene.

#include <string>

#include "src/settings/Version.h"

struct BuildSettings {
  BuildSettings() = delete;

  // Advert units of the game scene: banner, rewarded video for an extra chance and for a
  // prompt. Empty means none: no advert of that kind is offered.
  static inline std::string gAdsBannerUnitId = "sights-quiz/banner";
  static inline std::string gAdsRewardUnitId = "sights-quiz/reward-game";
  static inline std::string gAdsRewardUnitIdForPrompt = "sights-quiz/reward-game";
  // Advert units of the result scene: star reward, and unlocking (empty: the star unit).
  static inline std::string gAdRewardUnitId = "sights-quiz/reward-stars";
  static inline std::string gAdRewardUnitIdForUnlock = "sights-quiz/reward-unlock";

  // Store links; the first two are followed by the application identifier, the third by
  // the publisher name.
  static inline std::string gStoreDetailsLink = "market://details?id=";
  static inline std::string gStoreWebPageLink = "https://play.google.com/store/apps/details?id=";
  static inline std::string gStorePublisherSearchLink = "market://search?q=pub:";
  static inline std::string gApplicationId = GameVersion::kApplicationId;
  static inline std::string gPublisherName = "Sights Quiz";

  // An article title is appended to this unless it begins with "http".
  static inline std::string gEncyclopediaBaseAddress = "https://zh.wikipedia.org/wiki/";

  // Reads dataFolder/settings.json when it exists. Returns the number of values applied.
  static int ApplySettingsFile(const std::string& dataFolder);
  // The same from JSON text (tests); `source` names it in log lines.
  static int ApplySettingsText(const std::string& text, const std::string& source);

  // The link of a catalog article title (column 3).
  static std::string ArticleLink(const std::string& title);
};
