// A saved game of any bytes: the file the game finds in its data folder is read at start
// (preferences, balances, start count) and written back; a file that is not a usable
// database is kept aside and replaced. Database errors are expected; crashes are not.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "src/common/CommonLib.h"
#include "src/data/DatabaseFile.h"
#include "src/data/Preferences.h"
#include "src/data/SQLiteHelper.h"
#include "tests/fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchFolder scratch("saved-game");
  static const std::string folder = (engine::Log::SetStderrEnabled(false), scratch.Path());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  DatabaseConfig config;
  config.dataFolder = folder;
  config.readSeed = [](std::vector<unsigned char>&) { return false; };
  {
    std::ofstream file(folder + "/" + std::string(kDatabaseFileName), std::ios::binary);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    CommonLib::gOpenGameIntoHomeSceneFlag = true;
    Preferences::ReadPreferences(config);
    SQLiteHelper helper(config);
    db::DataReader levels = helper.SelectFullData("levelRecord", "");
    while (levels.Read()) levels.GetText("level_best_score");
    db::DataReader book = helper.SelectFullData("BookRecord", "");
    while (book.Read()) book.GetText("pic_file_name");
  } catch (const std::exception&) {
    // A database error ends the handler that met it; the game goes on.
  }
  return 0;
}
