#pragma once
// MainSceneLib: what the game scene and the result scene share: the picture catalog, the
// picture-effect and tile-frame preferences, the current level's pass threshold and the
// wrongly answered pictures of the last game. A static holder like CommonLib.

#include <memory>
#include <string>
#include <vector>

#include "src/data/PictureCatalog.h"

struct MainSceneLib {
  MainSceneLib() = delete;

  // 0 off, 1 on; persisted in dbPreference.
  static inline int gPicEffectType = 0;
  // The development option --effects: -1 none, else gPicEffectType for every game of the
  // run, whatever the preference says (it is never stored).
  static inline int gPicEffectTypeOption = -1;
  // Index into gChooseWordRectTypeFileName; persisted in dbPreference.
  static inline int gChooseWordRectType = 0;
  // Sprites "MainScene/" + name of the tile frame styles; style 0 is always available.
  static inline std::vector<std::string> gChooseWordRectTypeFileName{
      "click_pic_blue",      "click_pic_red",       "click_pic_green",     "click_pic_cray",
      "click_pic_purple",    "click_pic_yellow",    "click_pic_black",     "click_pic_rainbow9",
      "click_pic_rainbow11", "click_pic_rainbow10", "click_pic_rainbow7",  "click_pic_rainbow8",
      "click_pic_rainbow6",  "click_pic_rainbow5",  "click_pic_rainbow4",  "click_pic_rainbow3",
      "click_pic_rainbow2",  "click_pic_rainbow"};
  // Language code gPicList was built for; -99 matches none, so the first request builds.
  static inline int gOldLanguage = -99;
  // The catalog, 84 rows of 4 columns (see PictureCatalog.h); null until first built.
  // Replaced as a whole when the language changes: do not keep it across a change.
  static inline std::shared_ptr<const PictureGrid> gPicList;
  static inline int gCurrentLevelHasTopicNum = 0;
  static inline int gCurrentLevelPassTopicNum = 0;
  // The last game's wrong answers, parallel lists; cleared when a game starts.
  static inline std::vector<std::string> gErrorPicNameList;
  static inline std::vector<std::string> gErrorPlayerAnswerList;
  static inline std::vector<std::string> gErrorRightAnswerList;
  static inline std::vector<std::string> gErrorInfoUrlList;

  // Makes gPicList the catalog of the current language code: Traditional Chinese for 2,
  // Simplified Chinese for any other code. Keeps the grid when the code is unchanged.
  static void GetPictureDatas();
};
