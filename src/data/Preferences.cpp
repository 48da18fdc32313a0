#include "src/data/Preferences.h"

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "src/common/CommonLib.h"
#include "src/common/MainSceneLib.h"
#include "src/data/SQLiteHelper.h"
#include "src/data/Transaction.h"

namespace Preferences {

namespace {

void ReadStored(const DatabaseConfig& config) {
  SQLiteHelper helper(config);
  {
    db::DataReader reader = helper.SelectFullData("gameTimesRecord", "game_level_id = -2");
    while (reader.Read()) CommonLib::gCurrentVersion = reader.GetInt("game_play_times");
  }
  helper.DatabaseUpgrade();
  {
    db::DataReader reader = helper.SelectFullData("dbPreferenceBasic", "");
    while (reader.Read()) {
      CommonLib::gIsChineseLanguage = reader.GetInt("is_chinese_language");
      CommonLib::gSoundEnableFlag = reader.GetInt("sound_enable") == 1;
      CommonLib::gMusicType = reader.GetInt("music_type");
      CommonLib::gBackgroundType = reader.GetInt("background_type");
      CommonLib::gTopScoreEffectType = reader.GetInt("score_effect_type");
      CommonLib::gSnowAutostartYear = reader.GetInt("snow_autostart_year");
      CommonLib::gChNewYearAutostartYear = reader.GetInt("ch_new_year_autostart_year");
    }
  }
  {
    db::DataReader reader = helper.SelectFullData("assetRecord", "asset_type = 0");
    while (reader.Read()) CommonLib::gStarNum = reader.GetInt("asset_num");
  }
  {
    db::DataReader reader = helper.SelectFullData("unlockRecord", "lock_type = 0 and lock_id = 0");
    while (reader.Read()) CommonLib::gRemoveBannerAds = reader.GetInt("unlock") == 1;
  }
  {
    // Read and write back as one: two copies starting together count two starts.
    db::Transaction transaction(helper);
    {
      db::DataReader reader = helper.SelectFullData("gameTimesRecord", "game_level_id = -1");
      while (reader.Read()) CommonLib::gGamePlayTimes = reader.GetInt("game_play_times");
    }
    CommonLib::gGamePlayTimes += 1;
    helper.WriteGamePlayTimesRecord(-1, CommonLib::gGamePlayTimes);
    transaction.Commit();
  }
  {
    db::DataReader reader = helper.SelectFullData("dbPreference", "");
    while (reader.Read()) {
      MainSceneLib::gPicEffectType = reader.GetInt("pic_effect_type");
      MainSceneLib::gChooseWordRectType = reader.GetInt("choose_word_rect");
    }
  }
  helper.CloseDatabase();
}

}  // namespace

void ReadPreferences(const DatabaseConfig& config) {
  if (!CommonLib::gOpenGameIntoHomeSceneFlag) return;
  CommonLib::gOpenGameIntoHomeSceneFlag = false;
  try {
    ReadStored(config);
  } catch (...) {
    // Not read: the next scene start tries again rather than playing on the defaults for good.
    CommonLib::gOpenGameIntoHomeSceneFlag = true;
    throw;
  }
}

void saveDbPreferenceBasic(const DatabaseConfig& config) {
  SQLiteHelper helper(config);
  helper.WriteDbPreferenceBasic(CommonLib::gIsChineseLanguage, CommonLib::gSoundEnableFlag ? 1 : 0,
                                CommonLib::gMusicType, CommonLib::gBackgroundType, CommonLib::gTopScoreEffectType,
                                CommonLib::gSnowAutostartYear, CommonLib::gChNewYearAutostartYear);
  helper.CloseDatabase();
}

void EnsureReadForDirectStart() {
  if (!CommonLib::gOpenGameIntoHomeSceneFlag) return;
  try {
    ReadPreferences();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("preferences: cannot be read now (") + e.what() + "); playing on the defaults");
  }
  if (CommonLib::gIsChineseLanguage == -1) {
    const std::string language = engine::Device::Get().SystemLanguage();
    CommonLib::gIsChineseLanguage = language == "ChineseTraditional" ? 2 : (language.rfind("Chinese", 0) == 0 ? 1 : 0);
  }
}

}  // namespace Preferences
