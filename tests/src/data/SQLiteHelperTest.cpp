/*
 * Checks what SQLiteHelper adds for the game: creating its tables on opening, writers that keep
 * one row per key, the version record and the text form of record times. Most tests open one
 * helper, call writers in sequence and compare table contents through Select, row order included.
 * Whether opening creates tables depends on CommonLib::gGamePlayTimes, which is shared by the
 * process, so a FreshProcessState is set up before any helper is opened.
 */
#include <gtest/gtest.h>

#include "src/data/SQLiteHelper.h"
#include "tests/support/DataTestSupport.h"

namespace {

using datatest::ConfigFor;
using datatest::FreshProcessState;
using datatest::TempFolder;
using Rows = std::vector<std::vector<std::string>>;

// Reads the named columns as text. No order is requested, so rows come in the table's scan order
// and an updated row keeps its place in the expected lists.
Rows Select(SQLiteBase& db, const std::string& table, const std::vector<std::string>& columns,
            const std::string& conditions = "") {
  Rows rows;
  db::DataReader reader = db.SelectFullData(table, conditions);
  while (reader.Read()) {
    std::vector<std::string> row;
    for (const std::string& column : columns) row.push_back(reader.GetText(column));
    rows.push_back(row);
  }
  return rows;
}

// The file format: these texts are what every database the game ever made was made with.
const std::vector<std::string> kExpectedTables = {
    "create table if not exists dbPreferenceBasic (  is_chinese_language    int, sound_enable           int, "
    "music_type             int, background_type        int, score_effect_type      int, snow_autostart_year    "
    "int, ch_new_year_autostart_year int)",
    "create table if not exists dbPreference (  pic_effect_type  int, choose_word_rect int)",
    "create table if not exists gameTimesRecord (  game_level_id    int, game_play_times  int)",
    "create table if not exists levelRecord (  game_level_id     int, level_type        int, level_unlock      int, "
    "level_best_score  int, level_success_cnt int, level_failure_cnt int)",
    "create table if not exists unlockRecord (  lock_type  int, lock_id    int, unlock     int)",
    "create table if not exists assetRecord (  asset_type  int, asset_num   int)",
    "create table if not exists scoreRecord (  game_level_id int, record_time   text, score         int)",
    "create table if not exists BookRecord (  pic_file_name  text)",
};

TEST(SQLiteHelper, CreatesTheEightTablesOnTheFirstOpenOfAProcessOnly) {
  FreshProcessState state;
  TempFolder folder;
  std::vector<std::string> trace;
  { SQLiteHelper first(ConfigFor(folder.Path(), &trace)); }
  // Texts are compared in full, spacing and order included, so any edit to a create statement
  // fails here.
  EXPECT_EQ(trace, kExpectedTables);

  trace.clear();
  CommonLib::gGamePlayTimes = 1;  // the preferences were read: later opens skip creation
  { SQLiteHelper later(ConfigFor(folder.Path(), &trace)); }
  EXPECT_TRUE(trace.empty());
}

TEST(SQLiteHelper, WritersKeepOneRowPerKey) {
  FreshProcessState state;
  TempFolder folder;
  SQLiteHelper db(ConfigFor(folder.Path()));

  db.WriteDbPreferenceBasic(1, 1, 1, 2, 0, 2012, 2012);
  // Each of the seven values differs from the call before, so a column missing from the update
  // would show its old value.
  db.WriteDbPreferenceBasic(2, 0, 3, 7, 2, 2025, 2026);
  EXPECT_EQ(Select(db, "dbPreferenceBasic",
                   {"is_chinese_language", "sound_enable", "music_type", "background_type", "score_effect_type",
                    "snow_autostart_year", "ch_new_year_autostart_year"}),
            (Rows{{"2", "0", "3", "7", "2", "2025", "2026"}}));

  // This writes both preference tables: language 0 goes to the basic one and the pair 1, 5 to
  // dbPreference. The next call replaces only that pair with 0, 7, and the language stays 0.
  db.WriteDbPreferenceAll(0, 1, 1, 2, 0, 2012, 2012, 1, 5);
  db.WriteDbPreference(0, 7);
  EXPECT_EQ(Select(db, "dbPreference", {"pic_effect_type", "choose_word_rect"}), (Rows{{"0", "7"}}));
  EXPECT_EQ(Select(db, "dbPreferenceBasic", {"is_chinese_language"}), (Rows{{"0"}}));

  // A game of 350 then one of 120 on level 2: the game writes its best score, 350, again.
  db.WriteLevelRecord(2, 0, 1, 350);
  db.WriteScoreRecord(2, "2026/02/01 09:00:00", 350);
  db.WriteLevelRecord(2, 0, 1, 350);
  // scoreRecord keeps the latest game and not the best: 120 replaces 350. The best score survives
  // in levelRecord because the caller passes 350 again.
  db.WriteScoreRecord(2, "2026/02/01 21:30:05", 120);
  // Unlocking with a score of 0 never touches an existing row, nor an existing best score.
  db.WriteLevelRecord(4, 0, 1, 500);
  db.WriteLevelRecord(4, 0, 1, 0);
  // Level 5 has no row yet, so here a score of 0 does insert one, while the same call on level 4
  // left its 500 alone.
  db.WriteLevelRecord(5, 0, 1, 0);
  EXPECT_EQ(Select(db, "levelRecord", {"game_level_id", "level_type", "level_unlock", "level_best_score"}),
            (Rows{{"2", "0", "1", "350"}, {"4", "0", "1", "500"}, {"5", "0", "1", "0"}}));
  EXPECT_EQ(Select(db, "scoreRecord", {"game_level_id", "record_time", "score"}),
            (Rows{{"2", "2026/02/01 21:30:05", "120"}}));

  // The key is the pair of lock type and id, so three calls with two distinct pairs leave two
  // rows.
  db.WriteUnlockRecord(1, 6, 1);
  db.WriteUnlockRecord(0, 0, 1);
  db.WriteUnlockRecord(1, 6, 1);
  EXPECT_EQ(Select(db, "unlockRecord", {"lock_type", "lock_id", "unlock"}), (Rows{{"1", "6", "1"}, {"0", "0", "1"}}));

  db.WriteAssetRecord(0, 20);
  // The number is the new balance, not an amount to add: 43 replaces 20 and does not make 63.
  db.WriteAssetRecord(0, 43);
  EXPECT_EQ(Select(db, "assetRecord", {"asset_type", "asset_num"}), (Rows{{"0", "43"}}));

  db.WriteGamePlayTimesRecord(-1, 1);
  db.WriteGamePlayTimesRecord(3, 1);
  // Start count and level counts share the table; raising -1 to 2 must leave the row of level 3 at
  // 1.
  db.WriteGamePlayTimesRecord(-1, 2);
  EXPECT_EQ(Select(db, "gameTimesRecord", {"game_level_id", "game_play_times"}), (Rows{{"-1", "2"}, {"3", "1"}}));
}

TEST(SQLiteHelper, BookRecordHoldsEachPictureOnceWhateverItsName) {
  FreshProcessState state;
  TempFolder folder;
  std::vector<std::string> trace;
  SQLiteHelper db(ConfigFor(folder.Path(), &trace));
  trace.clear();
  db.WriteBookRecord("02_北京天壇_001");
  // The lookup binds the name as @key, so its text is the same for every picture.
  EXPECT_EQ(trace.front(), "select 1 from BookRecord where pic_file_name = @key");
  db.WriteBookRecord("02_北京天壇_001");
  // A quote in a name is part of the name, not of the statement.
  db.WriteBookRecord("a'b");
  // A writer that dropped the quote would take this for the name before it and store one row too
  // few.
  db.WriteBookRecord("ab");
  db.WriteBookRecord("a'b");
  // Pasted into the lookup this would match every row, and the picture would be taken as already
  // present and never stored.
  db.WriteBookRecord("x' or '1'='1");
  EXPECT_EQ(Select(db, "BookRecord", {"pic_file_name"}),
            (Rows{{"02_北京天壇_001"}, {"a'b"}, {"ab"}, {"x' or '1'='1"}}));
}

TEST(SQLiteHelper, DatabaseUpgradeRecordsTheVersionOnce) {
  FreshProcessState state;
  TempFolder folder;
  SQLiteHelper db(ConfigFor(folder.Path()));
  db.DatabaseUpgrade();
  EXPECT_EQ(CommonLib::gCurrentVersion, 11);
  CommonLib::gCurrentVersion = 9;  // as read from an older database
  // The row for -2 now exists, so this call changes neither it nor the global: the row keeps 11
  // and gCurrentVersion keeps 9.
  db.DatabaseUpgrade();
  EXPECT_EQ(Select(db, "gameTimesRecord", {"game_level_id", "game_play_times"}), (Rows{{"-2", "11"}}));
  EXPECT_EQ(CommonLib::gCurrentVersion, 9);
}

TEST(SQLiteHelper, RecordTimesKeepTheirFormWhateverTheClock) {
  // Times outside the years 1970 to 9999 are moved to the nearest end of that span. Year 10000
  // would otherwise need a fifth digit; this way each text keeps the 19 characters of "2026/02/01
  // 09:05:03".
  const std::vector<std::pair<engine::LocalDateTime, std::string>> cases = {
      {{2026, 2, 1, 9, 5, 3}, "2026/02/01 09:05:03"},
      {{9999, 12, 31, 23, 59, 59}, "9999/12/31 23:59:59"},
      {{10000, 1, 1, 0, 0, 4}, "9999/12/31 23:59:59"},  // a clock that ran on past the last year
      {{1969, 12, 31, 23, 59, 59}, "1970/01/01 00:00:00"},
  };
  for (const auto& [time, text] : cases) EXPECT_EQ(RecordTimeText(time), text);
}

}  // namespace
