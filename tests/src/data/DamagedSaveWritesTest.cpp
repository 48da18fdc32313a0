// The writes of the settings' OK, the banner removal, the result scene's star award and the
// unlock chooser, against a data folder that goes bad during the run. Each write must leave
// a living scene, move the run to the copy kept in memory with what it earned, tell the
// player once, and leave the file as it was, so that nothing stored before is lost once
// the folder is fine again.

#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "src/common/SceneObjects.h"
#include "src/data/RunOnlyDatabase.h"
#include "tests/src/menus/HomeLevelSceneFixture.h"
#include "tests/src/menus/MenuSceneFixture.h"
#include "tests/src/results/ResultSceneFixture.h"
#include "tests/support/FileSystemLimits.h"

namespace {

namespace fs = std::filesystem;

enum class Kind { kReadOnlyFolder, kTrigger, kMissingColumn, kFolder, kPipe, kFullDisk };

const struct {
  const char* label;
  Kind kind;
} kDamages[] = {
    {"read-only data folder", Kind::kReadOnlyFolder},
    {"a trigger that aborts writes of the last table the write touches", Kind::kTrigger},
    {"a column of the write missing", Kind::kMissingColumn},
    {"the database replaced by a folder", Kind::kFolder},
    {"the database replaced by a pipe", Kind::kPipe},
    {"full disk", Kind::kFullDisk},
};

// The tables a write touches, in the order it writes them: the first loses `column` in the
// missing-column case; the last refuses writes in the trigger case, so that a write of
// several statements must take back what the file already took.
struct Touched {
  std::vector<std::string> tables;
  std::string column;
};

// Statements on the file itself, never through the game's connection (which may be on the
// copy by then).
void RawSql(const std::string& path, const std::vector<std::string>& statements) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK) << path;
  for (const std::string& s : statements)
    EXPECT_EQ(sqlite3_exec(db, s.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << s << ": " << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Every stored row of the game's record tables as text, read straight from the file.
std::string Dump(const std::string& path) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return "cannot open";
  }
  for (const char* table : {"assetRecord", "unlockRecord", "dbPreference", "dbPreferenceBasic", "levelRecord"}) {
    out += std::string(table) + ":";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, ("select * from " + std::string(table) + " order by rowid").c_str(), -1, &statement,
                           nullptr) != SQLITE_OK) {
      out += std::string(" ") + sqlite3_errmsg(db) + "\n";
      continue;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
      out += " (";
      for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        const unsigned char* text = sqlite3_column_text(statement, i);
        out += (text ? reinterpret_cast<const char*>(text) : "NULL") + std::string(",");
      }
      out += ")";
    }
    sqlite3_finalize(statement);
    out += "\n";
  }
  sqlite3_close(db);
  return out;
}

// One damage on one data folder, from its making until the folder is fine again.
class DamagedFolder {
 public:
  DamagedFolder(Kind kind, std::string data, Touched touched)
      : kind_(kind), data_(std::move(data)), db_(data_ + "/database.sqlite"), touched_(std::move(touched)) {}
  ~DamagedFolder() {
    if (!mended_) Mend();
  }

  // Damages the folder, then makes the machine refuse what the damage says while it lives.
  void Apply() {
    switch (kind_) {
      case Kind::kReadOnlyFolder:
        chmod(data_.c_str(), 0555);
        break;
      case Kind::kTrigger: {
        std::vector<std::string> triggers;
        const std::string& table = touched_.tables.back();
        for (const char* on : {"insert", "update"})
          triggers.push_back("create trigger no_" + std::string(on) + " before " + std::string(on) + " on " + table +
                             " begin select raise(abort, 'no'); end");
        RawSql(db_, triggers);
        break;
      }
      case Kind::kMissingColumn:
        RawSql(db_, {"alter table " + touched_.tables.front() + " drop column " + touched_.column});
        break;
      case Kind::kFolder:
      case Kind::kPipe:
        fs::rename(db_, Saved());
        if (kind_ == Kind::kFolder) fs::create_directory(db_);
        else mkfifo(db_.c_str(), 0644);
        break;
      case Kind::kFullDisk:
        break;
    }
    before_ = Dump(FileNow());
    if (kind_ == Kind::kReadOnlyFolder) user_.emplace();
    if (kind_ == Kind::kFullDisk) full_.emplace(1);
  }

  // The guards go and the folder is fine again, the file back in its place. Returns what
  // the file held when the damage came and what it holds now, as text.
  std::pair<std::string, std::string> Mend() {
    mended_ = true;
    user_.reset();
    full_.reset();
    chmod(data_.c_str(), 0755);
    const std::string now = Dump(FileNow());
    if (kind_ == Kind::kTrigger) {
      RawSql(db_, {"drop trigger no_insert", "drop trigger no_update"});
    }
    if (kind_ == Kind::kFolder || kind_ == Kind::kPipe) {
      fs::remove_all(db_);
      fs::rename(Saved(), db_);
    }
    return {before_, now};
  }

  // True when the game can read the stored balance back once the folder is fine again.
  bool KeepsStars() const { return kind_ != Kind::kMissingColumn || touched_.column != "asset_num"; }

 private:
  std::string Saved() const { return data_ + "/saved-aside.sqlite"; }
  std::string FileNow() const { return kind_ == Kind::kFolder || kind_ == Kind::kPipe ? Saved() : db_; }

  Kind kind_;
  std::string data_, db_;
  Touched touched_;
  std::string before_;
  std::optional<sqtest::OrdinaryUser> user_;
  std::optional<sqtest::FullDisk> full_;
  bool mended_ = false;
};

// The stored star balance as the game reads it now (from the copy once the run is on it);
// -1 without a row.
int GameStars(const std::string& data) {
  SQLiteHelper db(datatest::ConfigFor(data));
  int stars = -1;
  {
    db::DataReader reader = db.SelectFullData("assetRecord", "asset_type = 0");
    if (reader.Read()) stars = reader.GetInt("asset_num");
  }
  db.CloseDatabase();
  return stars;
}

bool GameHasRow(const std::string& data, const std::string& table, const std::string& condition) {
  return !datatest::Rows(datatest::ConfigFor(data), table, condition, {}).empty();
}

// Times the player is told that progress is kept for this run only: in the dialog shown
// now, or due for the next scene that shows it.
int NoticesGiven(const nlohmann::json& dialog) {
  int told = dialog.value("message", std::string()).find("cannot be saved") != std::string::npos ? 1 : 0;
  while (RunOnlyDatabase::TakeNotice() && told < 5) ++told;
  return told;
}

// What every case checks once the write was made on the damaged folder and the folder is
// fine again: the file holds what it held before (the write landed on the copy, whole),
// and the next start reads the stored balance from it.
void ExpectFileKept(DamagedFolder& damage, const std::string& data, int storedStars) {
  EXPECT_TRUE(RunOnlyDatabase::IsActive(data)) << "the write was not kept anywhere but the run";
  const auto [before, now] = damage.Mend();
  EXPECT_EQ(now, before) << "the file took part of the write";
  RunOnlyDatabase::Forget(data);
  if (damage.KeepsStars()) {
    EXPECT_EQ(GameStars(data), storedStars);
  }
}

constexpr int kStored = 1500;

TEST_F(MenuScene, SettingsOkOnADamagedFolderKeepsTheChoiceForTheRun) {
  for (const auto& c : kDamages) {
    SCOPED_TRACE(c.label);
    RunOnlyDatabase::TakeNotice();
    CommonLib::gSoundEnableFlag = true;
    CommonLib::gStarNum = kStored;
    Start("SetupScene", [](SQLiteHelper& db) {
      db.WriteDbPreferenceBasic(2, 1, 1, 2, 0, 2012, 2012);
      db.WriteDbPreference(0, 0);
      db.WriteAssetRecord(0, kStored);
    });
    const std::string data = DbConfig().dataFolder;
    DamagedFolder damage(c.kind, data, {{"dbPreferenceBasic", "dbPreference"}, "sound_enable"});
    damage.Apply();
    Toggle("SoundToggle", false);
    Tap("OkButton");
    Wait(0.5);
    EXPECT_EQ(SceneName(), "HomeScene");
    EXPECT_EQ(NoticesGiven(Dialog()), 1);
    EXPECT_FALSE(CommonLib::gSoundEnableFlag);
    EXPECT_EQ(CommonLib::gStarNum, kStored);
    EXPECT_TRUE(GameHasRow(data, "dbPreferenceBasic", "sound_enable = 0"));
    ExpectFileKept(damage, data, kStored);
    TearDown();
  }
}

TEST_F(HomeLevelScene, BannerRemovalOnADamagedFolderKeepsThePurchaseForTheRun) {
  for (const auto& c : kDamages) {
    SCOPED_TRACE(c.label);
    SetUp();
    RunOnlyDatabase::TakeNotice();
    Start("HomeScene", {.stored = [](SQLiteHelper& db) { db.WriteAssetRecord(0, kStored); }});
    ASSERT_EQ(CommonLib::gStarNum, kStored);
    Step(1);  // the start's records, written once the first frame is shown: the folder goes bad after them
    DamagedFolder damage(c.kind, DataDir(), {{"assetRecord", "unlockRecord"}, "asset_num"});
    damage.Apply();
    Tap("RemoveAdsImage");
    Tap("Button_Yes");
    Wait(0.5);
    EXPECT_EQ(SceneName(), "HomeScene");
    EXPECT_FALSE(Active("RemoveAdsImage"));
    EXPECT_EQ(NoticesGiven(Dialog()), 1);
    EXPECT_TRUE(CommonLib::gRemoveBannerAds);
    EXPECT_EQ(CommonLib::gStarNum, kStored - CommonLib::gRemoveBannerAdsStarNum);
    EXPECT_EQ(GameStars(DataDir()), CommonLib::gStarNum);
    EXPECT_TRUE(GameHasRow(DataDir(), "unlockRecord", "lock_type = 0 and lock_id = 0 and unlock = 1"));
    ExpectFileKept(damage, DataDir(), kStored);
    TearDown();
  }
}

// The award is written as the scene starts, the folder damaged just before.
TEST_F(ResultScene, StarAwardOnADamagedFolderKeepsTheStarsForTheRun) {
  for (const auto& c : kDamages) {
    SCOPED_TRACE(c.label);
    RunOnlyDatabase::TakeNotice();
    std::optional<DamagedFolder> damage;
    std::string data;
    Start({.score = 950,
           .stars = kStored,
           .prepare = [&](const std::string& dir) {
             data = dir;
             SQLiteHelper db(datatest::ConfigFor(dir));
             db.WriteAssetRecord(0, kStored);
             db.CloseDatabase();
             damage.emplace(c.kind, dir, Touched{{"assetRecord"}, "asset_num"});
             damage->Apply();
           }});
    Wait(0.5);
    const int awarded = kStored + 950 / ScoreboardSceneLib::gAddOneStarScore;
    EXPECT_EQ(SceneName(), "ScoreboardScene");
    EXPECT_EQ(CommonLib::gStarNum, awarded);
    EXPECT_EQ(NoticesGiven(Dialog()), 1);
    EXPECT_EQ(GameStars(data), awarded);
    ASSERT_TRUE(damage);
    ExpectFileKept(*damage, data, kStored);
    TearDown();
  }
}

TEST_F(ResultScene, StarUnlockOnADamagedFolderKeepsTheStyleForTheRun) {
  for (const auto& c : kDamages) {
    SCOPED_TRACE(c.label);
    RunOnlyDatabase::TakeNotice();
    std::string data;
    Start({.score = 0, .best = 0, .stars = 25, .prepare = [&](const std::string& dir) {
             data = dir;
             SQLiteHelper db(datatest::ConfigFor(dir));
             db.WriteAssetRecord(0, 25);
             db.CloseDatabase();
           }});
    Wait(1);
    DamagedFolder damage(c.kind, data, {{"assetRecord", "unlockRecord"}, "asset_num"});
    damage.Apply();
    Tap("ChooseWordRectImage");
    Step(1);
    Tap(CloneName("ThingGroup", 3));
    Tap("Button_Yes");
    Back();  // closing the chooser stores the chosen style
    Wait(1);
    EXPECT_EQ(SceneName(), "ScoreboardScene");
    EXPECT_FALSE(Active("Scroll View"));
    EXPECT_EQ(NoticesGiven(Dialog()), 1);
    EXPECT_EQ(CommonLib::gStarNum, 5);
    EXPECT_EQ(MainSceneLib::gChooseWordRectType, 3);
    EXPECT_EQ(GameStars(data), 5);
    EXPECT_TRUE(GameHasRow(data, "unlockRecord", "lock_type = 1 and lock_id = 3 and unlock = 1"));
    EXPECT_TRUE(GameHasRow(data, "dbPreference", "choose_word_rect = 3"));
    ExpectFileKept(damage, data, 25);
    TearDown();
  }
}

}  // namespace
