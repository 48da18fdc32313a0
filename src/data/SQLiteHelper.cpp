/*
 * Stores the game's settings, progress and scores as rows in SQLite. Both constructors open the
 * file through the base class and run the deferred writes; the first then creates the tables when
 * due, while the second leaves that to its caller. Each writer hands WriteData column names,
 * values in the same order and a condition, which serves as the key because the tables declare
 * none. RecordTimeText prepares the time text that a score row holds.
 */
#include "src/data/SQLiteHelper.h"

#include <cstdio>

#include "src/common/CommonLib.h"
#include "src/data/DeferredWrites.h"
#include "src/data/Transaction.h"

// "if not exists" lets the list run again and fill gaps, but it leaves a table already there as it
// is: a column added here would not reach existing files.
const std::array<std::string_view, 8> SQLiteHelper::kCreateTableStatements{
    "create table if not exists dbPreferenceBasic (  is_chinese_language    int, sound_enable           int, music_type             int, background_type        int, score_effect_type      int, snow_autostart_year    int, ch_new_year_autostart_year int)",
    "create table if not exists dbPreference (  pic_effect_type  int, choose_word_rect int)",
    "create table if not exists gameTimesRecord (  game_level_id    int, game_play_times  int)",
    "create table if not exists levelRecord (  game_level_id     int, level_type        int, level_unlock      int, level_best_score  int, level_success_cnt int, level_failure_cnt int)",
    "create table if not exists unlockRecord (  lock_type  int, lock_id    int, unlock     int)",
    "create table if not exists assetRecord (  asset_type  int, asset_num   int)",
    "create table if not exists scoreRecord (  game_level_id int, record_time   text, score         int)",
    "create table if not exists BookRecord (  pic_file_name  text)"};

SQLiteHelper::SQLiteHelper(DatabaseConfig config) : SQLiteBase(std::move(config)) {
  // Whoever opens the file next finds what a start left waiting for its first frame (the
  // tables of a first start among it).
  DeferredWrites::Flush();
  CreateTablesIfDue();
}

SQLiteHelper::SQLiteHelper(DatabaseConfig config, TablesInCallersTransaction) : SQLiteBase(std::move(config)) {
  DeferredWrites::Flush();
}

void SQLiteHelper::CreateTablesIfDue() {
  // By the time the constructor calls this, the object is a SQLiteHelper, so the virtual call
  // reaches the override below; from the base constructor it would not.
  if (CommonLib::gGamePlayTimes == 0 || OpenedFreshFile()) CreateDefaultTables();
}

void SQLiteHelper::CreateDefaultTables() {
  // All or none: a first start cut short must not leave a file with half its tables.
  db::Transaction transaction(*this);
  for (std::string_view statement : kCreateTableStatements) RunStatement(std::string(statement));
  transaction.Commit();
}

void SQLiteHelper::DatabaseUpgrade() {
  if (CommonLib::gCurrentVersion != 0) return;
  // Setting the global makes later calls in this process return at once. With gAppVersion 12, both
  // the global and row -2 become 12.
  CommonLib::gCurrentVersion = CommonLib::gAppVersion;
  WriteGamePlayTimesRecord(-2, CommonLib::gCurrentVersion);
}

void SQLiteHelper::WriteDbPreferenceBasic(int is_chinese_language, int sound_enable, int music_type,
                                          int background_type, int score_effect_type, int snow_autostart_year,
                                          int ch_new_year_autostart_year) {
  // The empty condition matches the whole table, which therefore holds one row: the first call
  // inserts it and later calls overwrite it.
  WriteData("dbPreferenceBasic",
            {"is_chinese_language", "sound_enable", "music_type", "background_type", "score_effect_type",
             "snow_autostart_year", "ch_new_year_autostart_year"},
            {is_chinese_language, sound_enable, music_type, background_type, score_effect_type, snow_autostart_year,
             ch_new_year_autostart_year},
            "", std::nullopt, "", true);
}

void SQLiteHelper::WriteDbPreference(int pic_effect_type, int choose_word_rect) {
  WriteData("dbPreference", {"pic_effect_type", "choose_word_rect"}, {pic_effect_type, choose_word_rect}, "",
            std::nullopt, "", true);
}

void SQLiteHelper::WriteDbPreferenceAll(int is_chinese_language, int sound_enable, int music_type, int background_type,
                                        int score_effect_type, int snow_autostart_year, int ch_new_year_autostart_year,
                                        int pic_effect_type, int choose_word_rect) {
  // These are two separate WriteData calls, so the pair is all or none only inside a transaction
  // opened by the caller.
  WriteDbPreferenceBasic(is_chinese_language, sound_enable, music_type, background_type, score_effect_type,
                         snow_autostart_year, ch_new_year_autostart_year);
  WriteDbPreference(pic_effect_type, choose_word_rect);
}

void SQLiteHelper::WriteLevelRecord(int game_level_id, int level_type, int level_unlock, int level_best_score) {
  // With score 0 an existing row keeps all its values, level_unlock included. A score above 0 is
  // written without being compared with the stored one. The two count columns are not named here,
  // so an insert leaves them NULL and an update leaves them unchanged.
  WriteData("levelRecord", {"game_level_id", "level_type", "level_unlock", "level_best_score"},
            {game_level_id, level_type, level_unlock, level_best_score}, "", std::nullopt,
            "game_level_id = " + std::to_string(game_level_id), level_best_score > 0);
}

void SQLiteHelper::WriteUnlockRecord(int lock_type, int lock_id, int unlock) {
  WriteData("unlockRecord", {"lock_type", "lock_id", "unlock"}, {lock_type, lock_id, unlock}, "", std::nullopt,
            "lock_type = " + std::to_string(lock_type) + " and lock_id = " + std::to_string(lock_id), true);
}

void SQLiteHelper::WriteAssetRecord(int asset_type, int asset_num) {
  WriteData("assetRecord", {"asset_type", "asset_num"}, {asset_type, asset_num}, "", std::nullopt,
            "asset_type = " + std::to_string(asset_type), true);
}

void SQLiteHelper::WriteScoreRecord(int game_level_id, const std::string& record_time, int score) {
  // The level alone is the key, so a level has one row and a new score replaces both the old score
  // and its time.
  WriteData("scoreRecord", {"game_level_id", "record_time", "score"}, {game_level_id, record_time, score}, "",
            std::nullopt, "game_level_id = " + std::to_string(game_level_id), true);
}

void SQLiteHelper::WriteGamePlayTimesRecord(int game_level_id, int game_play_times) {
  WriteData("gameTimesRecord", {"game_level_id", "game_play_times"}, {game_level_id, game_play_times}, "",
            std::nullopt, "game_level_id = " + std::to_string(game_level_id), true);
}

void SQLiteHelper::WriteBookRecord(const std::string& pic_file_name) {
  // Binding the name keeps a quote in it from ending the SQL text. "@key" is separate from
  // "@pic_file_name", the parameter WriteData derives from the column.
  WriteData("BookRecord", {"pic_file_name"}, {pic_file_name}, "", std::nullopt, "pic_file_name = @key", false,
            {{"@key", pic_file_name}});
}

std::string RecordTimeText(const engine::LocalDateTime& time) {
  engine::LocalDateTime t = time;
  // Only the year is tested, and the whole time is replaced: any moment in 12000 becomes
  // "9999/12/31 23:59:59". Four-digit years and zero padding make text order equal time order.
  if (t.year > 9999) t = {9999, 12, 31, 23, 59, 59};
  if (t.year < 1970) t = {1970, 1, 1, 0, 0, 0};
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return buffer;
}
