#pragma once
// SQLiteHelper: the game's database: its eight tables, the version record and one writer
// per kind of record. Create one, run writers and selects, let it go (or CloseDatabase).
//
// The tables are created when missing on the first open of each process (while
// CommonLib::gGamePlayTimes is still 0) and whenever the file was just provided (seed
// copy, missing file, recovery), so a database replaced mid-process still has them.

#include <array>
#include <string>
#include <string_view>

#include "engine/platform/Device.h"
#include "src/data/SQLiteBase.h"

class SQLiteHelper : public SQLiteBase {
 public:
  explicit SQLiteHelper(DatabaseConfig config);
  // The running game's database.
  SQLiteHelper();
  // Opens without creating the tables: the caller creates them (CreateTables) inside a
  // transaction of its own, so that a first start does not commit them on their own.
  struct TablesInCallersTransaction {};
  SQLiteHelper(DatabaseConfig config, TablesInCallersTransaction);

  // Creates the tables that are missing (nothing when all are there), inside the open
  // transaction when there is one.
  void CreateTables() { CreateDefaultTables(); }

  // The statements that create the tables, in creation order. Part of the file format.
  static const std::array<std::string_view, 8> kCreateTableStatements;

  // Records CommonLib::gAppVersion as the database's version (row -2 of gameTimesRecord)
  // when none has been read (gCurrentVersion 0); a recorded version is never changed.
  void DatabaseUpgrade() override;

  // Writers: update-or-insert by the key in the condition (see each). Numbers in
  // conditions are decimal; the one text key, the picture name, is bound.
  void WriteDbPreferenceBasic(int is_chinese_language, int sound_enable, int music_type, int background_type,
                              int score_effect_type, int snow_autostart_year, int ch_new_year_autostart_year);
  void WriteDbPreference(int pic_effect_type, int choose_word_rect);
  void WriteDbPreferenceAll(int is_chinese_language, int sound_enable, int music_type, int background_type,
                            int score_effect_type, int snow_autostart_year, int ch_new_year_autostart_year,
                            int pic_effect_type, int choose_word_rect);
  // Changes an existing row only when level_best_score is above 0, so unlocking (score 0)
  // never lowers or overwrites a best score.
  void WriteLevelRecord(int game_level_id, int level_type, int level_unlock, int level_best_score);
  void WriteUnlockRecord(int lock_type, int lock_id, int unlock);
  void WriteAssetRecord(int asset_type, int asset_num);
  // record_time as "yyyy/MM/dd HH:mm:ss".
  void WriteScoreRecord(int game_level_id, const std::string& record_time, int score);
  void WriteGamePlayTimesRecord(int game_level_id, int game_play_times);
  // One row per picture: an existing row is left alone.
  void WriteBookRecord(const std::string& pic_file_name);

 protected:
  void CreateDefaultTables() override;

 private:
  void CreateTablesIfDue();
};

// A local time as scoreRecord.record_time holds it, "yyyy/MM/dd HH:mm:ss": a clock outside
// the years 1970 to 9999 gives the nearest end of that range, so the text keeps its form.
std::string RecordTimeText(const engine::LocalDateTime& time);
