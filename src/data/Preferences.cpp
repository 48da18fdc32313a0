#include "src/data/Preferences.h"

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "src/common/CommonLib.h"
#include "src/common/MainSceneLib.h"
#include "src/common/BackgroundTheme.h"
#include "src/common/Counting.h"
#include "src/data/DeferredWrites.h"
#include "src/data/SQLiteHelper.h"
#include "src/data/StoredValue.h"
#include "src/data/Transaction.h"

namespace Preferences {

namespace {

int StoredStarts(SQLiteHelper& helper) {
  int starts = 0;
  db::DataReader reader = helper.SelectFullData("gameTimesRecord", "game_level_id = -1");
  while (reader.Read()) starts = StoredInt(reader, "gameTimesRecord", "game_play_times", 0, 0);
  return starts;
}

// The start's writes, in the caller's transaction: the tables of a first start, the version
// on a first start, and one more start, read and written back inside it, so that two copies
// starting together count two starts.
void RecordStart(SQLiteHelper& helper, bool countStart) {
  helper.CreateTables();
  helper.DatabaseUpgrade();
  if (countStart) helper.WriteGamePlayTimesRecord(-1, AddSaturating(StoredStarts(helper), 1));
}

// The seven basic preferences (dbPreferenceBasic's one row) as CommonLib holds them.
struct BasicPreferences {
  int language, sound, music, background, scoreEffect, snowYear, newYearYear;
};

BasicPreferences CurrentBasic() {
  return {CommonLib::gIsChineseLanguage, CommonLib::gSoundEnableFlag ? 1 : 0, CommonLib::gMusicType,
          CommonLib::gBackgroundType,    CommonLib::gTopScoreEffectType,     CommonLib::gSnowAutostartYear,
          CommonLib::gChNewYearAutostartYear};
}

void WriteBasic(SQLiteHelper& helper, const BasicPreferences& p) {
  helper.WriteDbPreferenceBasic(p.language, p.sound, p.music, p.background, p.scoreEffect, p.snowYear, p.newYearYear);
}

// The stored values read into the shared state: a value the game cannot use keeps the
// field's default (StoredValue.h). The ranges are those the game indexes by.
void ReadStored(const DatabaseConfig& config, StartRecords when) {
  SQLiteHelper helper(config, SQLiteHelper::TablesInCallersTransaction{});
  // The start's writes are one commit (each costs the disk several syncs), with the reads
  // or after the first frame. When the reads fail, the values the writes stand for are
  // restored, and the next try counts and writes them again.
  const int versionBefore = CommonLib::gCurrentVersion;
  const int startsBefore = CommonLib::gGamePlayTimes;
  try {
    db::Transaction transaction(helper);
    // Made for the reads on a new file; when the start's writes wait for the first frame,
    // rolled back with the reads and made again with the writes (which every later opening
    // of the file makes first).
    helper.CreateTables();
    {
      db::DataReader reader = helper.SelectFullData("gameTimesRecord", "game_level_id = -2");
      while (reader.Read())
        CommonLib::gCurrentVersion = StoredInt(reader, "gameTimesRecord", "game_play_times", CommonLib::gCurrentVersion);
    }
    {
      constexpr std::string_view kTable = "dbPreferenceBasic";
      db::DataReader reader = helper.SelectFullData(kTable, "");
      while (reader.Read()) {
        // A code outside 0..2 is "not chosen": the device language decides.
        CommonLib::gIsChineseLanguage = StoredInt(reader, kTable, "is_chinese_language", -1, -1, 2);
        CommonLib::gSoundEnableFlag = StoredInt(reader, kTable, "sound_enable", CommonLib::gSoundEnableFlag ? 1 : 0) == 1;
        CommonLib::gMusicType = StoredInt(reader, kTable, "music_type", CommonLib::gMusicType, 0,
                                          static_cast<int>(CommonLib::gMusicTypeString.size()) - 1);
        CommonLib::gBackgroundType = StoredInt(reader, kTable, "background_type", CommonLib::gBackgroundType, 0,
                                               BackgroundTheme::kPlainBlack);
        CommonLib::gTopScoreEffectType = StoredInt(reader, kTable, "score_effect_type", CommonLib::gTopScoreEffectType, 0, 2);
        CommonLib::gSnowAutostartYear = StoredInt(reader, kTable, "snow_autostart_year", CommonLib::gSnowAutostartYear);
        CommonLib::gChNewYearAutostartYear =
            StoredInt(reader, kTable, "ch_new_year_autostart_year", CommonLib::gChNewYearAutostartYear);
      }
    }
    {
      db::DataReader reader = helper.SelectFullData("assetRecord", "asset_type = 0");
      while (reader.Read()) CommonLib::gStarNum = StoredInt(reader, "assetRecord", "asset_num", CommonLib::gStarNum);
    }
    {
      db::DataReader reader = helper.SelectFullData("unlockRecord", "lock_type = 0 and lock_id = 0");
      while (reader.Read())
        CommonLib::gRemoveBannerAds = StoredInt(reader, "unlockRecord", "unlock", CommonLib::gRemoveBannerAds ? 1 : 0) == 1;
    }
    // Counted once per process: a read tried again after a failure does not count again.
    const bool countStart = CommonLib::gGamePlayTimes == 0;
    if (countStart) CommonLib::gGamePlayTimes = AddSaturating(StoredStarts(helper), 1);
    {
      constexpr std::string_view kTable = "dbPreference";
      db::DataReader reader = helper.SelectFullData(kTable, "");
      while (reader.Read()) {
        MainSceneLib::gPicEffectType = StoredInt(reader, kTable, "pic_effect_type", MainSceneLib::gPicEffectType, 0, 1);
        MainSceneLib::gChooseWordRectType =
            StoredInt(reader, kTable, "choose_word_rect", MainSceneLib::gChooseWordRectType, 0,
                      static_cast<int>(MainSceneLib::gChooseWordRectTypeFileName.size()) - 1);
      }
    }
    if (when == StartRecords::kNow) {
      RecordStart(helper, countStart);
      transaction.Commit();
    } else {
      DeferredWrites::Add([countStart](SQLiteHelper& db) { RecordStart(db, countStart); });
    }
  } catch (...) {
    CommonLib::gCurrentVersion = versionBefore;
    CommonLib::gGamePlayTimes = startsBefore;
    throw;
  }
  helper.CloseDatabase();
}

}  // namespace

void ReadPreferences(const DatabaseConfig& config, StartRecords when) {
  if (!CommonLib::gOpenGameIntoHomeSceneFlag) return;
  CommonLib::gOpenGameIntoHomeSceneFlag = false;
  try {
    ReadStored(config, when);
  } catch (...) {
    // Not read: the next scene start tries again rather than playing on the defaults for good.
    CommonLib::gOpenGameIntoHomeSceneFlag = true;
    throw;
  }
}

void saveDbPreferenceBasic(const DatabaseConfig& config) {
  SQLiteHelper helper(config);
  WriteBasic(helper, CurrentBasic());
  helper.CloseDatabase();
}

void saveDbPreferenceBasicAfterFrameShown() {
  DeferredWrites::Add([basic = CurrentBasic()](SQLiteHelper& db) { WriteBasic(db, basic); });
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
