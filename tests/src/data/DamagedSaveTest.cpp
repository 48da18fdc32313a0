// A table of damaged and odd databases and data folders. Each one starts the game, plays
// one answer and keeps the stored star balance wherever the file could still be read; the
// game is never dead, whatever the folder holds.

#include <sys/stat.h>

#include <fstream>

#include "src/data/RunOnlyDatabase.h"
#include "tests/src/game/QuizSceneFixture.h"
#include "tests/support/FileSystemLimits.h"

namespace {

namespace fs = std::filesystem;

// The two balances differ, so the number of stars after a start shows whether the stored value was
// read or the game fell back to its default.
constexpr int kStoredStars = 500;
constexpr int kDefaultStars = 20;

// Where the answer must end up. The test compares this with RunOnlyDatabase::IsActive once the
// answer has been given.
enum class Kept {
  kInFile,   // the answer was saved into the database file
  kRunOnly,  // the folder cannot keep it: the game plays on a copy for this run
};

// A case may change the data member, for instance to a subfolder or a link. Db() builds its path
// from the current value, so call it after such a change and do not keep an earlier result.
struct Folder {
  std::string root;  // a scratch folder of the case, removed afterwards
  std::string data;  // the data folder the game is given
  std::string Db() const { return data + "/database.sqlite"; }
};

// Binary and truncating, so the file holds exactly the given bytes and nothing of what was there
// before.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
}

// A database as a player of some weeks has it: 500 stars, Traditional Chinese, four starts.
void MakeGoodDatabase(const std::string& folder) {
  datatest::FreshProcessState fresh;
  fs::create_directories(folder);
  SQLiteHelper db(datatest::ConfigFor(folder));
  db.WriteDbPreferenceBasic(2, 1, 1, 2, 0, 2012, 2012);
  db.WriteDbPreference(0, 0);
  db.WriteAssetRecord(0, kStoredStars);
  // Negative ids are not levels: -2 holds the version and -1 the number of starts, here four.
  db.WriteGamePlayTimesRecord(-2, 11);
  db.WriteGamePlayTimesRecord(-1, 4);
  db.WriteLevelRecord(0, 0, 1, 120);
  // Closed before the function returns, because many cases go on to change the file's bytes, its
  // mode or its neighbours, which must not happen under an open connection.
  db.CloseDatabase();
  // Leaves no run-only state behind for this folder, so that the game decides afresh from the
  // damaged file where to keep its data.
  RunOnlyDatabase::Forget(folder);
}

// Changes the tables of an existing database through SQL, then clears the run-only state as
// MakeGoodDatabase does. It has to run after the good database has been made.
void Sql(const std::string& folder, const std::vector<std::string>& statements) {
  datatest::FreshProcessState fresh;
  datatest::RunSql(folder, statements);
  RunOnlyDatabase::Forget(folder);
}

// Overwrites one byte of the file. In an SQLite header the text at offset 0 identifies the format,
// 16 and 17 hold the page size with the high byte first, 18 the write version and 19 the read
// version. Putting 3 at offset 16 turns 4096 into 768, which is not a power of two.
void PatchByte(const std::string& path, std::size_t offset, unsigned char value) {
  std::vector<unsigned char> bytes = datatest::ReadBytes(path);
  // A fatal check leaves only this function, and needs it to return void. With a file that is too
  // short the test fails and the bytes stay as they were.
  ASSERT_GT(bytes.size(), offset);
  bytes[offset] = value;
  datatest::WriteBytes(path, bytes);
}

// A size above the current one would extend the file with zeros instead, so the sizes used must
// lie below that of the good database. For 10000 that means two pages of 4096 and 1808 bytes of a
// third.
void Truncate(const std::string& path, std::size_t size) { fs::resize_file(path, size); }

struct DamageCase {
  const char* label;
  // Prepares the folder before the game starts. It takes the folder by reference because some
  // cases redirect the data path, and the test then uses the changed one.
  std::function<void(Folder&)> make;
  int stars;  // the balance the game must play with
  Kept kept;
  bool ordinaryUser = false;  // permission bits must bind (the suite may run as root)
  long fullDiskBytes = 0;     // > 0: no file may grow past this while the game runs
};

// Wraps a damage step so that it runs on a finished good database. The step is captured by value,
// since the returned function outlives this call, and with no step the database stays intact.
std::function<void(Folder&)> Good(std::function<void(Folder&)> then = {}) {
  return [then](Folder& f) {
    MakeGoodDatabase(f.data);
    if (then) then(f);
  };
}

// For damage that SQL can express, such as dropped tables, triggers and odd values. The statements
// run in the given order, which matters where a table is copied, dropped and then renamed.
std::function<void(Folder&)> GoodWithSql(std::vector<std::string> statements) {
  return Good([statements](Folder& f) { Sql(f.data, statements); });
}

// Built once, on the first call. Each row names the balance and the storage place expected, so a
// new kind of damage needs only a new row.
const std::vector<DamageCase>& Cases() {
  static const std::vector<DamageCase> cases = {
      // The data folder.
      {"no data folder yet", [](Folder& f) { f.data += "/a/b"; }, kDefaultStars, Kept::kInFile},
      {"the data folder is a file", [](Folder& f) { fs::remove(f.data), WriteText(f.data, "x"); }, kDefaultStars, Kept::kRunOnly},
      {"read-only data folder, no database", [](Folder& f) { fs::create_directories(f.data), chmod(f.data.c_str(), 0555); },
       kDefaultStars, Kept::kRunOnly, true},
      {"read-only data folder with a database", Good([](Folder& f) { chmod(f.data.c_str(), 0555); }), kStoredStars,
       Kept::kRunOnly, true},
      {"data folder that cannot be entered", Good([](Folder& f) { chmod(f.data.c_str(), 0); }), kDefaultStars,
       Kept::kRunOnly, true},
      {"data folder path too long for SQLite", [](Folder& f) { f.data += "/" + std::string(200, 'd') + "/" + std::string(200, 'e') + "/" + std::string(200, 'f'); },
       kDefaultStars, Kept::kRunOnly},
      {"data folder name longer than a file name may be", [](Folder& f) { f.data += "/" + std::string(300, 'n'); },
       kDefaultStars, Kept::kRunOnly},
      {"data folder named with URI characters", [](Folder& f) { f.data += "/a?mode=ro#x %41 b"; MakeGoodDatabase(f.data); },
       kStoredStars, Kept::kInFile},
      {"data folder named like a URI", [](Folder& f) { f.data += "/file:x?immutable=1"; MakeGoodDatabase(f.data); },
       kStoredStars, Kept::kInFile},
      {"data folder is a link to the real one",
       [](Folder& f) {
         // The real folder lies beside the data folder, under the same scratch root, so it is
         // removed with the case. The path is then moved to the link, and the answer must reach
         // the file through it.
         MakeGoodDatabase(f.root + "/real");
         fs::create_directory_symlink(f.root + "/real", f.data + "/link");
         f.data += "/link";
       },
       kStoredStars, Kept::kInFile},
      {"data folder is a dangling link",
       [](Folder& f) {
         // The link's target does not exist, nor does the folder above it, so nothing can be
         // stored there and the game has to play on its copy.
         fs::create_directory_symlink(f.root + "/gone/deeper", f.data + "/link");
         f.data += "/link";
       },
       kDefaultStars, Kept::kRunOnly},
      // The database file itself.
      {"empty database file", [](Folder& f) { WriteText(f.Db(), ""); }, kDefaultStars, Kept::kInFile},
      {"random bytes", [](Folder& f) { WriteText(f.Db(), std::string(3000, '\x9c')); }, kDefaultStars, Kept::kInFile},
      {"a text file", [](Folder& f) { WriteText(f.Db(), "stars = 500\n"); }, kDefaultStars, Kept::kInFile},
      {"damaged magic header", Good([](Folder& f) { PatchByte(f.Db(), 0, 'X'); }), kDefaultStars, Kept::kInFile},
      {"read version from the future", Good([](Folder& f) { PatchByte(f.Db(), 19, 3); }), kDefaultStars, Kept::kInFile},
      {"write version from the future", Good([](Folder& f) { PatchByte(f.Db(), 18, 3); }), kStoredStars, Kept::kInFile},
      {"impossible page size", Good([](Folder& f) { PatchByte(f.Db(), 16, 3); }), kDefaultStars, Kept::kInFile},
      {"truncated to its first page", Good([](Folder& f) { Truncate(f.Db(), 4096); }), kDefaultStars, Kept::kInFile},
      {"truncated mid-page", Good([](Folder& f) { Truncate(f.Db(), 10000); }), kDefaultStars, Kept::kInFile},
      {"schema page overwritten",
       Good([](Folder& f) {
         // Starts after the 100-byte file header, which stays valid. What gets overwritten is the
         // beginning of the schema table's page, so the file still looks like SQLite until its
         // tables are looked up.
         for (std::size_t i = 100; i < 400; ++i) PatchByte(f.Db(), i, 0xFF);
       }),
       kDefaultStars, Kept::kInFile},
      {"read-only database file", Good([](Folder& f) { chmod(f.Db().c_str(), 0444); }), kStoredStars, Kept::kInFile,
       true},
      {"unreadable database file", Good([](Folder& f) { chmod(f.Db().c_str(), 0); }), kDefaultStars, Kept::kInFile,
       true},
      {"the database is a folder", [](Folder& f) { fs::create_directories(f.Db()); }, kDefaultStars, Kept::kRunOnly},
      {"the database is a pipe", [](Folder& f) { mkfifo(f.Db().c_str(), 0644); }, kDefaultStars, Kept::kRunOnly},
      {"the database is /dev/null", [](Folder& f) { fs::create_symlink("/dev/null", f.Db()); }, kDefaultStars,
       Kept::kRunOnly},
      {"the database is /dev/zero", [](Folder& f) { fs::create_symlink("/dev/zero", f.Db()); }, kDefaultStars,
       Kept::kRunOnly},
      {"the database is /dev/full", [](Folder& f) { fs::create_symlink("/dev/full", f.Db()); }, kDefaultStars,
       Kept::kRunOnly},
      {"the database is a link to itself", [](Folder& f) { fs::create_symlink(f.Db(), f.Db()); }, kDefaultStars,
       Kept::kRunOnly},
      {"the database is a dangling link", [](Folder& f) { fs::create_symlink(f.root + "/nowhere/db", f.Db()); },
       kDefaultStars, Kept::kRunOnly},
      {"the database is a link to a good one",
       [](Folder& f) {
         // Here the database file is the link and not the folder. It must be written through to
         // its target and not be taken for something unusable.
         MakeGoodDatabase(f.root + "/elsewhere");
         fs::create_symlink(f.root + "/elsewhere/database.sqlite", f.Db());
       },
       kStoredStars, Kept::kInFile},
      // Beside the database.
      {"a folder named like the journal", Good([](Folder& f) { fs::create_directories(f.Db() + "-journal"); }),
       kStoredStars, Kept::kRunOnly},
      {"a pipe named like the journal", Good([](Folder& f) { mkfifo((f.Db() + "-journal").c_str(), 0644); }),
       kStoredStars, Kept::kRunOnly},
      {"a garbage journal", Good([](Folder& f) { WriteText(f.Db() + "-journal", std::string(700, 'j')); }),
       kStoredStars, Kept::kInFile},
      {"a folder named like the write-ahead log", Good([](Folder& f) { fs::create_directories(f.Db() + "-wal"); }),
       kStoredStars, Kept::kRunOnly},
      {"a pipe named like the shared-memory file", Good([](Folder& f) { mkfifo((f.Db() + "-shm").c_str(), 0644); }),
       kStoredStars, Kept::kRunOnly},
      {"a database in write-ahead-log mode", GoodWithSql({"pragma journal_mode = wal"}), kStoredStars, Kept::kInFile},
      {"full disk with a database", Good(), kStoredStars, Kept::kRunOnly, false, 1},
      {"full disk without a database", [](Folder&) {}, kDefaultStars, Kept::kRunOnly, false, 1},
      // The tables.
      {"no star table", GoodWithSql({"drop table assetRecord"}), kDefaultStars, Kept::kInFile},
      {"no tables at all",
       GoodWithSql({"drop table dbPreferenceBasic", "drop table dbPreference", "drop table gameTimesRecord",
                    "drop table levelRecord", "drop table unlockRecord", "drop table assetRecord",
                    "drop table scoreRecord", "drop table BookRecord"}),
       kDefaultStars, Kept::kInFile},
      {"a count table without its count column",
       GoodWithSql({"create table g2 as select game_level_id from gameTimesRecord", "drop table gameTimesRecord",
                    "alter table g2 rename to gameTimesRecord"}),
       kStoredStars, Kept::kRunOnly},
      {"a preference table without its columns",
       GoodWithSql({"drop table dbPreferenceBasic", "create table dbPreferenceBasic (other int)",
                    "insert into dbPreferenceBasic values (1)"}),
       kStoredStars, Kept::kInFile},
      {"the star table is a view",
       GoodWithSql({"create table a2 as select * from assetRecord", "drop table assetRecord",
                    "create view assetRecord as select * from a2"}),
       kStoredStars, Kept::kInFile},
      {"a trigger that aborts updates",
       GoodWithSql({"create trigger t before update on gameTimesRecord begin select raise(abort, 'no'); end"}),
       kStoredStars, Kept::kRunOnly},
      {"a trigger that aborts the book",
       GoodWithSql({"create trigger t before insert on BookRecord begin select raise(abort, 'no'); end"}),
       kStoredStars, Kept::kRunOnly},
      {"a trigger that rolls back",
       GoodWithSql({"create trigger t before update on gameTimesRecord begin select raise(rollback, 'no'); end"}),
       kStoredStars, Kept::kRunOnly},
      {"a trigger that fails on a missing table",
       GoodWithSql({"create trigger t after insert on gameTimesRecord begin insert into nowhere values (1); end"}),
       kStoredStars, Kept::kRunOnly},
      {"the level table is a view of a lost table",
       GoodWithSql({"drop table levelRecord", "create table lost (game_level_id int)",
                    "create view levelRecord as select * from lost", "drop table lost"}),
       kStoredStars, Kept::kInFile},
      {"extra columns", GoodWithSql({"alter table assetRecord add column note text"}), kStoredStars, Kept::kInFile},
      {"a unique index on the book", GoodWithSql({"create unique index u on BookRecord (pic_file_name)"}), kStoredStars,
       Kept::kInFile},
      // Odd stored values.
      {"music type NULL", GoodWithSql({"update dbPreferenceBasic set music_type = NULL"}), kStoredStars, Kept::kInFile},
      {"sound switch 'abc'", GoodWithSql({"update dbPreferenceBasic set sound_enable = 'abc'"}), kStoredStars,
       Kept::kInFile},
      {"background theme -5", GoodWithSql({"update dbPreferenceBasic set background_type = -5"}), kStoredStars,
       Kept::kInFile},
      {"language code -99", GoodWithSql({"update dbPreferenceBasic set is_chinese_language = -99"}), kStoredStars,
       Kept::kInFile},
      {"language code 7", GoodWithSql({"update dbPreferenceBasic set is_chinese_language = 7"}), kStoredStars,
       Kept::kInFile},
      {"language code 'zh'", GoodWithSql({"update dbPreferenceBasic set is_chinese_language = 'zh'"}), kStoredStars,
       Kept::kInFile},
      {"tile frame style 99", GoodWithSql({"update dbPreference set choose_word_rect = 99"}), kStoredStars,
       Kept::kInFile},
      {"picture effects 2.5", GoodWithSql({"update dbPreference set pic_effect_type = 2.5"}), kStoredStars,
       Kept::kInFile},
      {"stars past the int range", GoodWithSql({"update assetRecord set asset_num = 2147483648"}), kDefaultStars,
       Kept::kInFile},
      {"stars as a real", GoodWithSql({"update assetRecord set asset_num = 500.5"}), kDefaultStars, Kept::kInFile},
      {"stars as text", GoodWithSql({"update assetRecord set asset_num = 'lots'"}), kDefaultStars, Kept::kInFile},
      {"stars NULL", GoodWithSql({"update assetRecord set asset_num = NULL"}), kDefaultStars, Kept::kInFile},
      {"start count at the int limit", GoodWithSql({"update gameTimesRecord set game_play_times = 2147483647"}),
       kStoredStars, Kept::kInFile},
      {"start count as text", GoodWithSql({"update gameTimesRecord set game_play_times = 'many'"}), kStoredStars,
       Kept::kInFile},
      {"level play count at the int limit", GoodWithSql({"insert into gameTimesRecord values (0, 2147483647)"}),
       kStoredStars, Kept::kInFile},
      {"best score as text", GoodWithSql({"update levelRecord set level_best_score = 'high'"}), kStoredStars,
       Kept::kInFile},
      {"version as a blob", GoodWithSql({"update gameTimesRecord set game_play_times = x'00' where game_level_id = -2"}),
       kStoredStars, Kept::kInFile},
      {"book rows of NULL and blobs", GoodWithSql({"insert into BookRecord values (NULL), (x'0102')"}), kStoredStars,
       Kept::kInFile},
      {"banner removal as text", GoodWithSql({"insert into unlockRecord values (0, 0, 'yes')"}), kStoredStars,
       Kept::kInFile},
  };
  return cases;
}

// Adds to the quiz fixture a start on a chosen folder, so that a single test can start the game
// many times, once for each row of the table.
class DamagedSave : public QuizScene {
 public:
  // Starts level 0 on `folder` as a new process would, with nothing set by earlier cases.
  void StartOn(const std::string& folder) {
    // Quiet by default, as damaged files are expected to fill the log. Setting SQ_DEBUG_LOG in the
    // environment shows the messages.
    engine::Log::SetStderrEnabled(std::getenv("SQ_DEBUG_LOG") != nullptr);
    // These globals outlive a game, so without the reset a case would start on whatever level the
    // one before had left.
    CommonLib::gLevelId = 0;
    CommonLib::gLevelType = 0;
    engine::SceneManager::Register("MainScene001", BuildMainScene001);
    engine::SceneManager::Register("ScoreboardScene", [](engine::Scene& s) { s.CreateRoot("ResultMarker"); });
    // Ends the old game before the new one is built. With the assignment alone the new harness
    // would be constructed while the old one still existed.
    harness_.reset();
    harness_ = std::make_unique<sqtest::SceneHarness>("MainScene001", [&](engine::AppOptions& options) {
      options.dataDir = folder;
      options.resourceDir = SQ_BINARY_DIR "/resources";
      // A fixed seed, so that the random draws start from the same state in every case.
      options.seed = 7;
    });
    // Keeps the fixture's own record of the data folder in step with the one the game was given.
    dataDir_ = folder;
    Step(1);
  }
};

TEST_F(DamagedSave, EveryCaseStartsPlaysAnAnswerAndKeepsWhatCanBeRead) {
  // Guards against rows being lost from the table, since a shorter list would otherwise pass
  // unnoticed.
  ASSERT_GE(Cases().size(), 50u);
  for (const DamageCase& c : Cases()) {
    SCOPED_TRACE(c.label);
    datatest::FreshProcessState process;
    sqtest::TempDir scratch;
    // The data folder is one level below the scratch root, which leaves room beside it for link
    // targets.
    Folder folder{scratch.Path(), scratch.Path() + "/data"};
    fs::create_directories(folder.data);
    // Runs before the limits below are set up, so the good database can be written in full before
    // the user or the disk is restricted.
    c.make(folder);
    {
      // Both limits last to the end of this block, covering start, play and shutdown. They are
      // lifted before the file is read again and the permissions are put back.
      std::optional<sqtest::OrdinaryUser> user;
      // Root passes over permission bits, so a mode such as 0555 would have no effect on a suite
      // running as root.
      if (c.ordinaryUser) user.emplace();
      std::optional<sqtest::FullDisk> full;
      if (c.fullDiskBytes > 0) full.emplace(static_cast<rlim_t>(c.fullDiskBytes));

      StartOn(folder.data);
      EXPECT_EQ(CommonLib::gStarNum, c.stars);
      // Holds for damaged counters too: whether the stored count is text, at the int limit or
      // missing, the current start must count as at least one.
      EXPECT_GE(CommonLib::gGamePlayTimes, 1);
      // An open dialog has to be closed before the quiz can be played. The default of false covers
      // a dialog object without the field.
      if (Object("AlertDialog").value("active", false)) Tap("Button_OK");  // the notice of a run-only game
      // Read before answering, because the current topic may be a different one once the answer
      // has been confirmed.
      const std::string picture = CatalogRow(Access::PicTopicIndex(Program()))[0];
      AnswerRight();
      Tap("OkButton");
      Step(2);
      EXPECT_EQ(Fields()["gAnswerRightNum"], 1);
      // Checked after the answer, since some damage shows only on writing: a trigger that aborts
      // inserts into the book leaves the start itself undisturbed.
      EXPECT_EQ(RunOnlyDatabase::IsActive(folder.data), c.kept == Kept::kRunOnly);
      // What the game reads back now: the answer is in its book, wherever it is kept.
      EXPECT_EQ(Rows("BookRecord", "pic_file_name is not null and typeof(pic_file_name) = 'text'", {"pic_file_name"}),
                (std::vector<std::vector<std::string>>{{picture}}));
      // Called by hand so that the game shuts down while the limits still hold. The framework
      // calls it again after the test, so it must bear being called more than once.
      TearDown();
    }
    // Drops the copy kept for this run, so the check below can find the answer only in the file
    // itself.
    RunOnlyDatabase::Forget(folder.data);
    // The next process on an ordinary folder finds the answer in the file.
    if (c.kept == Kept::kInFile && !c.ordinaryUser) {
      // Acts as a new process on the same folder. Rows with an ordinary user are left out, because
      // that user's limits ended with the block above.
      process.Restart();
      // The filter on text passes over the NULL and blob rows that one case puts into the book, so
      // exactly the one answer must remain.
      EXPECT_EQ(Rows("BookRecord", "typeof(pic_file_name) = 'text'", {"pic_file_name"}).size(), 1u);
      EXPECT_FALSE(RunOnlyDatabase::IsActive(folder.data));
    }
    // Put permissions back so that the scratch folder can go.
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(
             scratch.Path(), fs::directory_options::skip_permission_denied, ignored))
      chmod(entry.path().c_str(), 0755);
    chmod(folder.data.c_str(), 0755);
  }
}

}  // namespace
