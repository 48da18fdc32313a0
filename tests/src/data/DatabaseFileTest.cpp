/*
 * Checks what opening the game's database does to the file on disk: a missing file comes from the
 * seed or starts empty with its tables, an unusable one is set aside, and a good one is kept. A
 * star count serves as the marker: written through one helper and read through a later one, it
 * tells which file is in use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "engine/core/Log.h"
#include "src/data/SQLiteHelper.h"
#include "tests/support/DataTestSupport.h"

namespace {

namespace fs = std::filesystem;
using datatest::ConfigFor;
using datatest::FreshProcessState;
using datatest::ReadBytes;
using datatest::TempFolder;
using datatest::WriteBytes;

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // directory_iterator gives no fixed order. Sorted, database.sqlite comes before any longer name
  // that starts with it, which the test of unusable files relies on for files[0] and files[1].
  std::sort(names.begin(), names.end());
  return names;
}

// A real database file with one marker row, as bytes: what a seed with content looks like.
std::vector<unsigned char> DatabaseBytesWithMarker(int stars) {
  TempFolder maker;
  {
    // The inner block ends the helper's life before the file is read back as bytes.
    SQLiteHelper db(ConfigFor(maker.Path()));
    db.WriteAssetRecord(0, stars);
  }
  return ReadBytes(maker.File("database.sqlite"));
}

// Gives -1 when there is no row of type 0; no test here stores that value, so it cannot be
// mistaken for a balance. Of several rows the last one read counts.
int StoredStars(SQLiteBase& db) {
  db::DataReader reader = db.SelectFullData("assetRecord", "asset_type = 0");
  int stars = -1;
  while (reader.Read()) stars = reader.GetInt("asset_num");
  return stars;
}

TEST(DatabaseFile, TheSeedIsCopiedOnceAndNothingTemporaryIsLeft) {
  FreshProcessState state;
  const std::vector<unsigned char> seed = DatabaseBytesWithMarker(77);
  TempFolder folder;
  int seedReads = 0;
  DatabaseConfig config = ConfigFor(folder.Path() + "/nested");
  config.readSeed = [&](std::vector<unsigned char>& out) {
    ++seedReads;
    out = seed;
    return true;
  };
  {
    SQLiteHelper db(config);
    EXPECT_EQ(StoredStars(db), 77);
    db.WriteAssetRecord(0, 78);
  }
  {
    SQLiteHelper again(config);
    EXPECT_EQ(StoredStars(again), 78) << "an existing file is never replaced by the seed";
  }
  // The second opening found the file with 78 in it, so it had no reason to ask for the seed
  // again.
  EXPECT_EQ(seedReads, 1);
  EXPECT_EQ(FilesIn(folder.Path() + "/nested"), std::vector<std::string>{"database.sqlite"});
}

TEST(DatabaseFile, WithoutASeedAnEmptyDatabaseGetsItsTables) {
  FreshProcessState state;
  TempFolder folder;
  DatabaseConfig config = ConfigFor(folder.Path());
  config.readSeed = [](std::vector<unsigned char>&) { return false; };
  CommonLib::gGamePlayTimes = 4;  // even after the preferences were read, a new file gets its tables
  SQLiteHelper db(config);
  db.WriteBookRecord("02_北京天壇_001");
  EXPECT_TRUE(fs::exists(folder.File("database.sqlite")));
}

struct BrokenCase {
  const char* label;
  std::function<std::vector<unsigned char>()> contents;
};

TEST(DatabaseFile, AnUnusableFileIsKeptBesideAndAFreshDatabaseServes) {
  const std::vector<BrokenCase> cases = {
      {"not a database",
       [] {
         std::string text = "this is a text file, not SQLite\n";
         return std::vector<unsigned char>(text.begin(), text.end());
       }},
      {"corrupt pages",
       [] {
         std::vector<unsigned char> bytes = DatabaseBytesWithMarker(5);
         // The first 100 bytes, SQLite's file header, stay intact, so the file still looks like a
         // database and the damage lies in what follows.
         for (std::size_t i = 100; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(0xA5 ^ i);
         return bytes;
       }},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.label);
    FreshProcessState state;
    CommonLib::gGamePlayTimes = 3;  // mid-process: the fresh file must still get its tables
    TempFolder folder;
    const std::vector<unsigned char> bad = c.contents();
    WriteBytes(folder.File("database.sqlite"), bad);
    engine::Log::SetStderrEnabled(false);
    {
      SQLiteHelper db(ConfigFor(folder.Path()));
      EXPECT_EQ(StoredStars(db), -1) << "the fresh database starts with the defaults";
      db.WriteAssetRecord(0, 21);
    }
    engine::Log::SetStderrEnabled(true);

    std::vector<std::string> files = FilesIn(folder.Path());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], "database.sqlite");
    ASSERT_EQ(files[1].rfind("database.sqlite.broken-", 0), 0u) << files[1];
    // Only the length of the time stamp is checked, since its digits depend on the clock; the test
    // of BrokenFileName below pins the digits and their zero padding.
    EXPECT_EQ(files[1].size(), std::string("database.sqlite.broken-YYYYMMDD-HHMMSS").size());
    EXPECT_EQ(ReadBytes(folder.File(files[1])), bad) << "the bad file is kept as it was";
    // The newest log entry must name the file set aside, so that a reader of the log can find it.
    const std::vector<std::string> log = engine::Log::Recent(1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(files[1]), std::string::npos) << log[0];

    SQLiteHelper reopened(ConfigFor(folder.Path()));
    EXPECT_EQ(StoredStars(reopened), 21);
  }
}

TEST(DatabaseFile, BrokenFileNamesCarryTheLocalTime) {
  EXPECT_EQ(BrokenFileName("/d/database.sqlite", 2026, 1, 31, 23, 59, 7), "/d/database.sqlite.broken-20260131-235907");
}

}  // namespace
