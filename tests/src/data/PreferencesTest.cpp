/*
 * Runs Preferences against database files in temporary folders, checking both the CommonLib and
 * MainSceneLib globals that ReadPreferences fills and the rows it writes. A typical test seeds a
 * folder through SQLiteHelper, calls Restart to stand for a new process, reads, and then compares
 * globals or stored rows. The globals outlive a test, so each test holds its own FreshProcessState
 * and TempFolder. Seeding sits in an inner block, which ends the helper's life before
 * ReadPreferences opens the same file.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "src/data/Preferences.h"
#include "src/data/SQLiteHelper.h"
#include "tests/support/DataTestSupport.h"

namespace {

using datatest::ConfigFor;
using datatest::FreshProcessState;
using datatest::TempFolder;

// Looks up one gameTimesRecord row through a helper of its own, so it sees what was stored and not
// what the globals hold. Besides real levels, the table keeps the start count under -1 and the
// recorded version under -2.
int PlayTimesRow(const std::string& folder, int levelId) {
  SQLiteHelper db(ConfigFor(folder));
  db::DataReader reader = db.SelectFullData("gameTimesRecord", "game_level_id = " + std::to_string(levelId));
  // Stays -999 when no row matches, so a missing record cannot pass for a real count or version.
  int value = -999;
  int rows = 0;
  while (reader.Read()) {
    value = reader.GetInt("game_play_times");
    ++rows;
  }
  // Zero rows pass here and show up through the -999 instead; this check is for a writer that
  // added a second row for the same key.
  EXPECT_LE(rows, 1) << "one row per key";
  return value;
}

TEST(Preferences, AnEmptyDatabaseGivesTheDefaults) {
  FreshProcessState state;
  TempFolder folder;
  Preferences::ReadPreferences(ConfigFor(folder.Path()));
  EXPECT_EQ(CommonLib::gStarNum, 20);
  EXPECT_EQ(CommonLib::gIsChineseLanguage, -1);
  EXPECT_TRUE(CommonLib::gSoundEnableFlag);
  EXPECT_EQ(CommonLib::gMusicType, 1);
  EXPECT_EQ(CommonLib::gBackgroundType, 2);
  EXPECT_EQ(CommonLib::gTopScoreEffectType, 0);
  EXPECT_EQ(CommonLib::gSnowAutostartYear, 2012);
  EXPECT_EQ(CommonLib::gChNewYearAutostartYear, 2012);
  EXPECT_EQ(MainSceneLib::gPicEffectType, 0);
  EXPECT_EQ(MainSceneLib::gChooseWordRectType, 0);
  EXPECT_FALSE(CommonLib::gRemoveBannerAds);
  // The flag is down after a read that completed; a failed read leaves it up, as
  // AFailedReadIsTriedAgain shows.
  EXPECT_FALSE(CommonLib::gOpenGameIntoHomeSceneFlag);
  EXPECT_EQ(CommonLib::gCurrentVersion, 11);
  // The read counts the start it belongs to, so a new database gives 1 and not 0.
  EXPECT_EQ(CommonLib::gGamePlayTimes, 1);
}

TEST(Preferences, ThreeStartsAreCountedAndTheVersionIsRecordedOnce) {
  FreshProcessState state;
  TempFolder folder;
  for (int start = 0; start < 3; ++start) {
    // Only a restart makes the next read count. Three rounds with two reads each must therefore
    // end at 3, not 6.
    state.Restart();
    Preferences::ReadPreferences(ConfigFor(folder.Path()));
    // A second home-scene visit in the same process reads and counts nothing.
    Preferences::ReadPreferences(ConfigFor(folder.Path()));
  }
  EXPECT_EQ(CommonLib::gGamePlayTimes, 3);
  EXPECT_EQ(PlayTimesRow(folder.Path(), -1), 3);
  EXPECT_EQ(PlayTimesRow(folder.Path(), -2), 11);
}

TEST(Preferences, AnOlderRecordedVersionIsKept) {
  FreshProcessState state;
  TempFolder folder;
  {
    SQLiteHelper db(ConfigFor(folder.Path()));
    // Key -2 is the version record. With 9 already stored, the read must take it over instead of
    // recording the 11 that a new database gets.
    db.WriteGamePlayTimesRecord(-2, 9);
  }
  state.Restart();
  Preferences::ReadPreferences(ConfigFor(folder.Path()));
  EXPECT_EQ(CommonLib::gCurrentVersion, 9);
  EXPECT_EQ(PlayTimesRow(folder.Path(), -2), 9);
}

TEST(Preferences, StoredValuesComeBackInTheNextProcess) {
  FreshProcessState state;
  TempFolder folder;
  Preferences::ReadPreferences(ConfigFor(folder.Path()));
  // Each basic preference gets a value of its own, so a column read into the wrong field shows.
  CommonLib::gIsChineseLanguage = 2;
  CommonLib::gSoundEnableFlag = false;
  CommonLib::gMusicType = 3;
  CommonLib::gBackgroundType = 8;
  CommonLib::gTopScoreEffectType = 1;
  CommonLib::gSnowAutostartYear = 2025;
  CommonLib::gChNewYearAutostartYear = 2026;
  Preferences::saveDbPreferenceBasic(ConfigFor(folder.Path()));
  // The second save has to update the row the first one made; the row count below would be 2 if it
  // inserted again.
  Preferences::saveDbPreferenceBasic(ConfigFor(folder.Path()));
  {
    SQLiteHelper db(ConfigFor(folder.Path()));
    // Asset type 0 is the star balance, which comes back as gStarNum.
    db.WriteAssetRecord(0, 57);
    // Lock type 0 with id 0 is the banner removal, which comes back as gRemoveBannerAds.
    db.WriteUnlockRecord(0, 0, 1);
    db.WriteDbPreference(1, 9);
    int rows = 0;
    db::DataReader reader = db.SelectFullData("dbPreferenceBasic", "");
    while (reader.Read()) ++rows;
    EXPECT_EQ(rows, 1) << "the basic preferences are one row";
  }

  state.Restart();
  Preferences::ReadPreferences(ConfigFor(folder.Path()));
  EXPECT_EQ(CommonLib::gIsChineseLanguage, 2);
  EXPECT_FALSE(CommonLib::gSoundEnableFlag);
  EXPECT_EQ(CommonLib::gMusicType, 3);
  EXPECT_EQ(CommonLib::gBackgroundType, 8);
  EXPECT_EQ(CommonLib::gTopScoreEffectType, 1);
  EXPECT_EQ(CommonLib::gSnowAutostartYear, 2025);
  EXPECT_EQ(CommonLib::gChNewYearAutostartYear, 2026);
  EXPECT_EQ(CommonLib::gStarNum, 57);
  EXPECT_TRUE(CommonLib::gRemoveBannerAds);
  EXPECT_EQ(MainSceneLib::gPicEffectType, 1);
  EXPECT_EQ(MainSceneLib::gChooseWordRectType, 9);
  // The read at the top of the test was the first start and the one after Restart the second; the
  // saves in between count nothing.
  EXPECT_EQ(CommonLib::gGamePlayTimes, 2);
}

TEST(Preferences, OnlyOneMeansOnForSoundAndUnlock) {
  FreshProcessState state;
  TempFolder folder;
  {
    SQLiteHelper db(ConfigFor(folder.Path()));
    // The second argument is the sound column. A 2 there is a readable number other than 1 and
    // means off, whereas text that is no number falls back to the default, on.
    db.WriteDbPreferenceBasic(1, 2, 1, 2, 0, 2012, 2012);
    db.WriteUnlockRecord(0, 0, 5);
  }
  state.Restart();
  Preferences::ReadPreferences(ConfigFor(folder.Path()));
  EXPECT_FALSE(CommonLib::gSoundEnableFlag);
  EXPECT_FALSE(CommonLib::gRemoveBannerAds);
}

// A read that fails half-way must not leave the process playing on the defaults: the
// next try reads the stored balance.
TEST(Preferences, AFailedReadIsTriedAgain) {
  FreshProcessState state;
  TempFolder folder;
  {
    SQLiteHelper db(ConfigFor(folder.Path()));
    db.WriteAssetRecord(0, 57);
  }
  state.Restart();
  DatabaseConfig failing = ConfigFor(folder.Path());
  // Throwing from the trace callback stands in for a locked database without needing a second
  // connection. The test matches any statement that names assetRecord, whether it creates the
  // table or reads it.
  failing.traceStatement = [](const std::string& text) {
    if (text.find("assetRecord") != std::string::npos) throw db::Error(SQLITE_BUSY, "database is locked");
  };
  EXPECT_THROW(Preferences::ReadPreferences(failing), db::Error);
  // The flag still being up is what lets the next call read again; had the failed read cleared it,
  // the process would stay on the default 20 stars.
  EXPECT_TRUE(CommonLib::gOpenGameIntoHomeSceneFlag);
  Preferences::ReadPreferences(ConfigFor(folder.Path()));
  EXPECT_EQ(CommonLib::gStarNum, 57);
  EXPECT_FALSE(CommonLib::gOpenGameIntoHomeSceneFlag);
}

// A read that fails after the start was counted is tried again without counting again.
TEST(Preferences, AStartIsCountedOnceWhenTheReadIsTriedAgain) {
  FreshProcessState state;
  TempFolder folder;
  DatabaseConfig failing = ConfigFor(folder.Path());
  failing.traceStatement = [](const std::string& text) {
    // The whole text is compared because a search for "dbPreference" would also hit the statements
    // on dbPreferenceBasic and the table creation, and the failure would come too early.
    if (text == "select * from dbPreference") throw db::Error(SQLITE_BUSY, "database is locked");
  };
  EXPECT_THROW(Preferences::ReadPreferences(failing), db::Error);
  // No Restart comes before this call: it is the same process trying again, so both reads together
  // are one start.
  Preferences::ReadPreferences(ConfigFor(folder.Path()));
  EXPECT_EQ(CommonLib::gGamePlayTimes, 1);
  EXPECT_EQ(PlayTimesRow(folder.Path(), -1), 1);
  // The first start's version record, rolled back with the failed read, is written by the retry.
  EXPECT_EQ(PlayTimesRow(folder.Path(), -2), CommonLib::gAppVersion);
}

// One way to spoil a stored value, with the check of the global it feeds. The statement also names
// the case in a failure message.
struct OddValueCase {
  const char* statement;  // run on a database that holds 500 stars
  std::function<void()> check;
};

// One value the game cannot use keeps that field's default; every other value, the star
// balance first, is read as stored.
TEST(Preferences, AnOddStoredValueCostsOnlyItsOwnField) {
  // The pairs around a limit show where it lies: background 11 is kept while 12 falls back to 2.
  // The count of 2147483647 is the largest int, so adding this start to it would overflow; it has
  // to stay where it is.
  const std::vector<OddValueCase> cases = {
      {"update dbPreferenceBasic set music_type = NULL", [] { EXPECT_EQ(CommonLib::gMusicType, 1); }},
      {"update dbPreferenceBasic set sound_enable = 'abc'", [] { EXPECT_TRUE(CommonLib::gSoundEnableFlag); }},
      {"update dbPreferenceBasic set is_chinese_language = -99", [] { EXPECT_EQ(CommonLib::gIsChineseLanguage, -1); }},
      {"update dbPreferenceBasic set is_chinese_language = 3", [] { EXPECT_EQ(CommonLib::gIsChineseLanguage, -1); }},
      {"update dbPreferenceBasic set background_type = 12", [] { EXPECT_EQ(CommonLib::gBackgroundType, 2); }},
      {"update dbPreferenceBasic set background_type = 11", [] { EXPECT_EQ(CommonLib::gBackgroundType, 11); }},
      {"update dbPreferenceBasic set score_effect_type = 1e3", [] { EXPECT_EQ(CommonLib::gTopScoreEffectType, 0); }},
      {"update dbPreference set choose_word_rect = 18", [] { EXPECT_EQ(MainSceneLib::gChooseWordRectType, 0); }},
      {"update dbPreference set pic_effect_type = 'on'", [] { EXPECT_EQ(MainSceneLib::gPicEffectType, 0); }},
      {"update gameTimesRecord set game_play_times = 2147483647 where game_level_id = -1",
       [] { EXPECT_EQ(CommonLib::gGamePlayTimes, 2147483647) << "a count saturates"; }},
      {"update gameTimesRecord set game_play_times = 'x' where game_level_id = -2",
       [] { EXPECT_EQ(CommonLib::gCurrentVersion, 11) << "an unreadable version is recorded anew"; }},
  };
  for (const OddValueCase& c : cases) {
    SCOPED_TRACE(c.statement);
    // State and folder are made anew for each case, so a spoiled value cannot reach the next one.
    FreshProcessState state;
    TempFolder folder;
    {
      SQLiteHelper db(ConfigFor(folder.Path()));
      // The stored values differ from the defaults, for example music 3 against 1 and sound 0
      // against on. A check for a default therefore fails if the statement did not spoil the
      // value.
      db.WriteDbPreferenceAll(2, 0, 3, 7, 2, 2020, 2021, 1, 5);
      db.WriteAssetRecord(0, 500);
      db.WriteGamePlayTimesRecord(-2, 9);
      db.WriteGamePlayTimesRecord(-1, 4);
    }
    // Plain SQL gets values into the file that the int parameters of the writers could not carry.
    // SQLite keeps text such as 'abc' in an int column, because it converts only text that looks
    // like a number.
    datatest::RunSql(folder.Path(), {c.statement});
    state.Restart();
    Preferences::ReadPreferences(ConfigFor(folder.Path()));
    EXPECT_EQ(CommonLib::gStarNum, 500);
    // The snow year shares its row with the spoiled basic preferences, so it shows that one bad
    // column does not discard the row.
    EXPECT_EQ(CommonLib::gSnowAutostartYear, 2020);
    c.check();
  }
}

}  // namespace
