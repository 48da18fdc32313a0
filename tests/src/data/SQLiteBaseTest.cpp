/*
 * Fixes the behaviour of the SQL layer that the game's tables rest on: the texts it builds, the
 * choice between insert and update, bound values, readers and errors. The tests reach SQLiteBase
 * through a SQLiteHelper, because opening one also creates the tables they write to. Where texts
 * matter, ConfigFor gets a vector that collects the statements, and it is cleared after opening so
 * that table creation does not count. The loops over cases take a new folder each time, so no rows
 * carry over.
 */
#include <gtest/gtest.h>

#include "src/data/RunOnlyDatabase.h"
#include "src/data/SQLiteHelper.h"
#include "tests/support/DataTestSupport.h"

namespace {

using datatest::ConfigFor;
using datatest::FreshProcessState;
using datatest::TempFolder;
using Rows = std::vector<std::vector<std::string>>;

// Every column as text, row by row.
Rows ReadRows(SQLiteBase& db, const std::string& table, const std::vector<std::string>& columns) {
  Rows rows;
  db::DataReader reader = db.SelectFullData(table, "");
  while (reader.Read()) {
    std::vector<std::string> row;
    // Int columns are read as text too, so a stored 4 compares as "4".
    for (const std::string& column : columns) row.push_back(reader.GetText(column));
    rows.push_back(row);
  }
  return rows;
}

// One call on the layer and the statements it must run, in order; an empty list means that nothing
// may run.
struct TextCase {
  const char* label;
  std::function<void(SQLiteBase&)> run;
  std::vector<std::string> statements;
};

TEST(SQLiteBase, BuildsTheStatementTextsExactly) {
  const std::vector<TextCase> cases = {
      {"insert", [](SQLiteBase& db) { db.InsertData("assetRecord", {"asset_type", "asset_num"}, {0, 20}); },
       {"insert into assetRecord(asset_type,asset_num)values (@asset_type, @asset_num)"}},
      {"update",
       [](SQLiteBase& db) {
         // The condition is pasted into the text as it stands while the values are bound, so
         // asset_type appears once as a parameter and once as a literal 0.
         db.UpdateData("assetRecord", {"asset_type", "asset_num"}, {0, 25}, "", std::nullopt, "asset_type = 0");
       },
       {"update assetRecord set asset_type=@asset_type,asset_num=@asset_num where asset_type = 0"}},
      {"update skips none values",
       [](SQLiteBase& db) {
         // A monostate drops its column from the set list: three columns and three values give two
         // assignments. Columns and values still pair up by position, so the placeholder cannot be
         // left out of the list.
         db.UpdateData("levelRecord", {"game_level_id", "level_type", "level_best_score"}, {3, std::monostate{}, 90},
                       "", std::nullopt, "");
       },
       {"update levelRecord set game_level_id=@game_level_id,level_best_score=@level_best_score"}},
      {"select with alias and group",
       [](SQLiteBase& db) {
         // The condition text lands right after "where", which lets a "group by" ride along at its
         // end.
         db.SelectData("levelRecord", {"level_type", "sum(level_best_score) score_sum"},
                       "level_unlock = 1 group by level_type");
       },
       {"select level_type,sum(level_best_score) score_sum from levelRecord where level_unlock = 1 group by level_type"}},
      {"select all without condition", [](SQLiteBase& db) { db.SelectFullData("dbPreference", ""); },
       {"select * from dbPreference"}},
      {"delete", [](SQLiteBase& db) { db.DeleteData("gameTimesRecord", "game_level_id = -1"); },
       {"delete from gameTimesRecord where game_level_id = -1"}},
      {"write inserts when nothing matches",
       [](SQLiteBase& db) {
         // The table is empty, so the probing select finds nothing and an insert follows. The
         // transaction that WriteData opens around both does not appear among the expected
         // statements.
         db.WriteData("gameTimesRecord", {"game_level_id", "game_play_times"}, {-1, 1}, "", std::nullopt,
                      "game_level_id = -1", true);
       },
       {"select 1 from gameTimesRecord where game_level_id = -1",
        "insert into gameTimesRecord(game_level_id,game_play_times)values (@game_level_id, @game_play_times)"}},
      {"mismatched insert runs nothing",
       [](SQLiteBase& db) { db.InsertData("assetRecord", {"asset_type", "asset_num"}, {0}); }, {}},
  };
  // One state serves the whole loop: nothing here reads the preferences, so opening each new
  // folder still creates its tables.
  FreshProcessState state;
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder folder;
    std::vector<std::string> trace;
    SQLiteHelper db(ConfigFor(folder.Path(), &trace));
    trace.clear();
    c.run(db);
    // Comparing the whole list also catches extra statements. The mismatched insert, two columns
    // against one value, has to return without throwing and leave the list empty.
    EXPECT_EQ(trace, c.statements);
  }
}

// The rows before and after a single WriteData of {4, 9}, with the condition that decides which
// rows match.
struct WriteCase {
  const char* label;
  Rows before;  // game_level_id, game_play_times
  std::string conditions;
  // When false, a matching row is left alone: {4, 1} stays instead of becoming {4, 9}.
  bool insertOrUpdate;
  Rows after;
};

TEST(SQLiteBase, WriteDataUpdatesOrInserts) {
  const std::vector<WriteCase> cases = {
      {"empty table gets one row", {}, "game_level_id = 4", true, {{"4", "9"}}},
      {"matching row is updated", {{"4", "1"}}, "game_level_id = 4", true, {{"4", "9"}}},
      {"matching row is kept without insertOrUpdate", {{"4", "1"}}, "game_level_id = 4", false, {{"4", "1"}}},
      {"other rows do not match", {{"5", "1"}}, "game_level_id = 4", true, {{"5", "1"}, {"4", "9"}}},
      {"empty conditions update every row", {{"1", "1"}, {"2", "2"}}, "", true, {{"4", "9"}, {"4", "9"}}},
      {"empty conditions insert into an empty table", {}, "", true, {{"4", "9"}}},
  };
  FreshProcessState state;
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder folder;
    SQLiteHelper db(ConfigFor(folder.Path()));
    // Seeding uses InsertData, so the starting rows do not depend on the method under test.
    for (const auto& row : c.before)
      db.InsertData("gameTimesRecord", {"game_level_id", "game_play_times"}, {std::stoi(row[0]), std::stoi(row[1])});
    // An update writes the key column as well. With empty conditions the rows 1 and 2 both turn
    // into {4, 9}, so a caller that wants distinct keys has to pass a condition.
    db.WriteData("gameTimesRecord", {"game_level_id", "game_play_times"}, {4, 9}, "", std::nullopt, c.conditions,
                 c.insertOrUpdate);
    EXPECT_EQ(ReadRows(db, "gameTimesRecord", {"game_level_id", "game_play_times"}), c.after);
  }
}

TEST(SQLiteBase, BindsValuesInsteadOfPastingThem) {
  FreshProcessState state;
  TempFolder folder;
  SQLiteHelper db(ConfigFor(folder.Path()));
  // Pasted between quotes, this would end the string and the insert, then drop the table; bound,
  // it is just an odd file name.
  const std::string hostile = "x'); drop table BookRecord; --";
  db.InsertData("BookRecord", {"pic_file_name"}, {hostile});
  // Looked at before ReadRows, which runs a command of its own. The size is asserted first because
  // the next line indexes the list.
  ASSERT_EQ(db.LastCommand().parameters.size(), 1u);
  EXPECT_EQ(db.LastCommand().parameters[0].first, "@pic_file_name");
  EXPECT_EQ(ReadRows(db, "BookRecord", {"pic_file_name"}), Rows{{hostile}});
}

TEST(SQLiteBase, NullSumFailsAsIntAndReadsAsZeroWithFallback) {
  FreshProcessState state;
  TempFolder folder;
  SQLiteHelper db(ConfigFor(folder.Path()));
  // A sum over no rows still yields one row, holding NULL, so Read succeeds and the trouble only
  // appears when the value is fetched.
  db::DataReader reader = db.SelectData("levelRecord", {"sum(level_best_score) score_sum"}, "level_unlock = 1");
  ASSERT_TRUE(reader.Read());
  EXPECT_TRUE(reader.IsNull("score_sum"));
  EXPECT_THROW(reader.GetInt("score_sum"), db::Error);
  EXPECT_EQ(reader.GetIntOr("score_sum", 0), 0);
  EXPECT_THROW(reader.GetInt("no_such_column"), db::Error);
}

TEST(SQLiteBase, AReaderAtItsEndStaysThere) {
  FreshProcessState state;
  TempFolder folder;
  SQLiteHelper db(ConfigFor(folder.Path()));
  db.WriteAssetRecord(0, 20);
  db::DataReader reader = db.SelectFullData("assetRecord", "");
  ASSERT_TRUE(reader.Read());
  EXPECT_FALSE(reader.Read());
  // In SQLite, stepping a finished statement again restarts it, so the reader itself has to
  // remember that it reached the end.
  EXPECT_FALSE(reader.Read()) << "a further read must not start the query over";
  // With no current row the getter has to throw rather than return the 20 read before.
  EXPECT_THROW(reader.GetInt("asset_num"), db::Error);
}

TEST(SQLiteBase, SqlErrorsThrowWithTheResultCode) {
  FreshProcessState state;
  TempFolder folder;
  SQLiteHelper db(ConfigFor(folder.Path()));
  try {
    // The result is never read: the error must come from the select itself and not wait for the
    // first Read.
    db.SelectFullData("noSuchTable", "");
    FAIL() << "a missing table must throw";
  } catch (const db::Error& error) {
    EXPECT_EQ(error.PrimaryCode(), 1);  // SQLITE_ERROR
    EXPECT_NE(std::string(error.what()).find("noSuchTable"), std::string::npos);
  }
  // With its only value skipped, the update has nothing to set, and that is reported as an error
  // rather than passed over.
  EXPECT_THROW(db.UpdateData("assetRecord", {"asset_num"}, {std::monostate{}}, "", std::nullopt, ""), db::Error);
  db.CloseDatabase();
  EXPECT_THROW(db.SelectFullData("assetRecord", ""), db::Error);
}

// A write the game's own tables cannot take is the code's fault: it fails as it always
// did, and the run keeps saving into the file.
TEST(SQLiteBase, AFaultyStatementFailsWithoutLeavingTheFile) {
  FreshProcessState state;
  TempFolder folder;
  SQLiteHelper db(ConfigFor(folder.Path()));
  EXPECT_THROW(db.InsertData("assetRecord", {"no_such_column"}, {1}), db::Error);
  // The throw alone does not settle it: both the helper and RunOnlyDatabase, asked by folder, must
  // still say that the file is in use.
  EXPECT_FALSE(db.IsRunOnly());
  EXPECT_FALSE(RunOnlyDatabase::IsActive(folder.Path()));
}

// The game stores no blobs, but the layer offers them: a subclass makes a table with one.
struct WithBlobTable : SQLiteHelper {
  using SQLiteHelper::SQLiteHelper;
  // Table t is not among those made on opening, so this has to run before the first insert.
  void Create() { RunStatement("create table t (id int, data blob)"); }
};

TEST(SQLiteBase, InsertsAndUpdatesABlob) {
  FreshProcessState state;
  TempFolder folder;
  std::vector<std::string> trace;
  WithBlobTable db(ConfigFor(folder.Path(), &trace));
  db.Create();
  trace.clear();
  db.InsertData("t", {"id"}, {1}, "data", db::Blob{1, 2, 3});
  // The blob column follows the ordinary ones in the text. The condition is matched against the
  // old row, so "id = 1" finds it although the same statement sets id to 2.
  db.UpdateData("t", {"id"}, {2}, "data", db::Blob{4}, "id = 1");
  EXPECT_EQ(trace, (std::vector<std::string>{"insert into t(id,data)values (@id, @data)",
                                             "update t set id=@id,data=@data where id = 1"}));
  // hex() makes the bytes comparable as text: the new single byte reads "04", where the old blob
  // would read "010203".
  db::DataReader reader = db.SelectData("t", {"id", "hex(data) h"}, "");
  ASSERT_TRUE(reader.Read());
  EXPECT_EQ(reader.GetInt("id"), 2);
  EXPECT_EQ(reader.GetText("h"), "04");
}

}  // namespace
