#pragma once
// Helpers of the data tests: a temporary data folder per test, a database configuration
// on it, and a guard that puts the persisted shared state back to its defaults, as a new
// process would have it, and restores it afterwards.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "src/common/CommonLib.h"
#include "src/common/MainSceneLib.h"
#include "src/data/DatabaseFile.h"
#include "src/data/SQLiteHelper.h"

namespace datatest {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sq-data-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
    path_ = buffer.data();
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline DatabaseConfig ConfigFor(const std::string& folder, std::vector<std::string>* trace = nullptr) {
  DatabaseConfig config;
  config.dataFolder = folder;
  if (trace) config.traceStatement = [trace](const std::string& text) { trace->push_back(text); };
  return config;
}

// Runs statements of a test's own (a trigger, a damaged table) on the database file of
// `folder`, one connection for all of them.
inline void RunSql(const std::string& folder, const std::vector<std::string>& statements) {
  struct Raw : SQLiteHelper {
    using SQLiteHelper::SQLiteHelper;
    using SQLiteBase::RunStatement;
  };
  Raw db(ConfigFor(folder));
  for (const std::string& statement : statements) db.RunStatement(statement);
  if (db.IsRunOnly()) throw std::runtime_error("the test's statements did not reach the file of " + folder);
}

inline std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// How many commits the database file of `folder` has seen: its header's change counter
// (bytes 24 to 27, big-endian), 0 while there is no file.
inline std::uint32_t Commits(const std::string& folder) {
  const std::vector<unsigned char> bytes = ReadBytes(folder + "/" + std::string(kDatabaseFileName));
  if (bytes.size() < 28) return 0;
  return std::uint32_t{bytes[24]} << 24 | std::uint32_t{bytes[25]} << 16 | std::uint32_t{bytes[26]} << 8 | bytes[27];
}

// The rows of `table` matching `condition` (empty: all) in the database of `config`, each
// as the text of the requested columns ("NULL" for a NULL).
inline std::vector<std::vector<std::string>> Rows(const DatabaseConfig& config, const std::string& table,
                                                  const std::string& condition, const std::vector<std::string>& columns) {
  std::vector<std::vector<std::string>> rows;
  SQLiteHelper db(config);
  {
    db::DataReader reader = db.SelectFullData(table, condition);
    while (reader.Read()) {
      std::vector<std::string> row;
      for (const auto& c : columns) row.push_back(reader.IsNull(c) ? "NULL" : reader.GetText(c));
      rows.push_back(row);
    }
  }
  db.CloseDatabase();
  return rows;
}

// The shared fields that the database feeds, reset to their defaults for the test (a fresh
// process) and restored afterwards so tests do not leak into each other.
class FreshProcessState {
 public:
  FreshProcessState() : saved_(Capture()) { Apply(Defaults()); }
  ~FreshProcessState() { Apply(saved_); }
  FreshProcessState(const FreshProcessState&) = delete;
  FreshProcessState& operator=(const FreshProcessState&) = delete;

  // A new process start: what ReadPreferences would find in a process that just began.
  void Restart() { Apply(Defaults()); }

 private:
  struct State {
    bool openFlag;
    int currentVersion, playTimes, stars, language, music, background, effect, snowYear, newYearYear;
    bool sound, removeBanner;
    int picEffect, rectType, oldLanguage;
    std::shared_ptr<const PictureGrid> picList;
  };
  static State Defaults() { return {true, 0, 0, 20, -1, 1, 2, 0, 2012, 2012, true, false, 0, 0, -99, nullptr}; }
  static State Capture() {
    return {CommonLib::gOpenGameIntoHomeSceneFlag, CommonLib::gCurrentVersion, CommonLib::gGamePlayTimes,
            CommonLib::gStarNum, CommonLib::gIsChineseLanguage, CommonLib::gMusicType, CommonLib::gBackgroundType,
            CommonLib::gTopScoreEffectType, CommonLib::gSnowAutostartYear, CommonLib::gChNewYearAutostartYear,
            CommonLib::gSoundEnableFlag, CommonLib::gRemoveBannerAds, MainSceneLib::gPicEffectType,
            MainSceneLib::gChooseWordRectType, MainSceneLib::gOldLanguage, MainSceneLib::gPicList};
  }
  static void Apply(const State& s) {
    CommonLib::gOpenGameIntoHomeSceneFlag = s.openFlag;
    CommonLib::gCurrentVersion = s.currentVersion;
    CommonLib::gGamePlayTimes = s.playTimes;
    CommonLib::gStarNum = s.stars;
    CommonLib::gIsChineseLanguage = s.language;
    CommonLib::gMusicType = s.music;
    CommonLib::gBackgroundType = s.background;
    CommonLib::gTopScoreEffectType = s.effect;
    CommonLib::gSnowAutostartYear = s.snowYear;
    CommonLib::gChNewYearAutostartYear = s.newYearYear;
    CommonLib::gSoundEnableFlag = s.sound;
    CommonLib::gRemoveBannerAds = s.removeBanner;
    MainSceneLib::gPicEffectType = s.picEffect;
    MainSceneLib::gChooseWordRectType = s.rectType;
    MainSceneLib::gOldLanguage = s.oldLanguage;
    MainSceneLib::gPicList = s.picList;
  }
  State saved_;
};

}  // namespace datatest
