#pragma once
// SQLiteBase: one connection to the game's database, opened on construction and closed by
// CloseDatabase or the destructor (error or not), plus the generic table operations that
// turn table names, column names, values and conditions into statements.
//
// Use within one handler and let it go: never keep one across frames or scenes.
//
// Values are bound as named parameters "@" + column name, never pasted into the text.
// Conditions are finished SQL text supplied by the game's own code (numbers and the
// catalog's file names); the layer only puts " where " in front of them. A statement that
// fails throws db::Error, which ends the current handler.
//
// A write that the file refuses (a full disk, a read-only folder or file, a trigger, a
// journal that cannot be made) does not end the handler: the game goes on with a copy of
// the database kept in memory for the rest of the run (RunOnlyDatabase.h), and the writes
// of the step under way are made there again.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/data/DatabaseFile.h"
#include "src/data/Sqlite.h"

namespace db {
class Transaction;
}

class SQLiteBase {
 public:
  // The statement last run: its text and the parameters bound to it.
  struct Command {
    std::string text;
    std::vector<std::pair<std::string, db::Value>> parameters;
  };

  // Provides the file (seed copy or recovery, see DatabaseFile.h) and opens it. Unlike
  // the virtual table creation of a derived class, which that class's constructor runs.
  explicit SQLiteBase(DatabaseConfig config);
  // The running game's database (device data folder, package seed).
  SQLiteBase();
  virtual ~SQLiteBase();
  SQLiteBase(const SQLiteBase&) = delete;
  SQLiteBase& operator=(const SQLiteBase&) = delete;

  virtual void DatabaseUpgrade() {}

  // "select * from T[ where C]". The reader is positioned before the first row.
  db::DataReader SelectFullData(std::string_view table_name, std::string_view conditions);
  // "select F1,F2 from T[ where C]"; a field may be an expression with an alias.
  db::DataReader SelectData(std::string_view table_name, const std::vector<std::string>& fields,
                            std::string_view conditions);
  // Does nothing when the name and value lists differ in length. A none value is bound
  // as NULL. The blob is added when both its name and data are given.
  void InsertData(std::string_view table_name, const std::vector<std::string>& fieldNames,
                  const std::vector<db::Value>& values, std::string_view blobFiledName = {},
                  const std::optional<db::Blob>& blobData = std::nullopt);
  // Parameters that a condition refers to ("pic_file_name = @key" with {"@key", name}),
  // for a condition on text.
  using Parameters = std::vector<std::pair<std::string, db::Value>>;

  // Sets the columns whose value is not none. Does nothing when the lists differ in
  // length; throws db::Error (SQLITE_MISUSE) when no value is left to set.
  void UpdateData(std::string_view table_name, const std::vector<std::string>& fieldNames,
                  const std::vector<db::Value>& values, std::string_view blobFiledName,
                  const std::optional<db::Blob>& blobData, std::string_view conditions,
                  const Parameters& conditionParameters = {});
  // Update-or-insert: inserts when no row matches `conditions` (empty: the whole table);
  // otherwise updates every matching row when insertOrUpdate is set, else changes nothing.
  // One transaction: the row looked for cannot appear or go between the look and the write.
  void WriteData(std::string_view table_name, const std::vector<std::string>& fieldNames,
                 const std::vector<db::Value>& values, std::string_view blobFiledName,
                 const std::optional<db::Blob>& blobData, std::string_view conditions, bool insertOrUpdate,
                 const Parameters& conditionParameters = {});
  void DeleteData(std::string_view table_name, std::string_view conditions);
  // Closes the connection; the object is not used afterwards. Safe to call twice.
  void CloseDatabase() noexcept;

  const Command& LastCommand() const { return command_; }
  const std::string& Path() const { return path_; }
  bool IsOpen() const { return static_cast<bool>(connection_); }
  // The connection is on the run-only copy in memory, not on the file.
  bool IsRunOnly() const { return runOnly_; }

  // SQLite's own check of the file: "ok", or its first finding.
  std::string IntegrityCheck();

 protected:
  virtual void CreateDefaultTables() {}
  // Runs a statement that returns no rows, with the given parameters.
  void RunStatement(std::string text, Parameters parameters = {}, const std::string& blobParameter = {},
                    const db::Blob* blob = nullptr);
  // The file was created, copied or replaced when this object opened it.
  bool OpenedFreshFile() const { return fresh_; }

 private:
  friend class db::Transaction;

  // A writing statement as it can be run again on another connection.
  struct Write {
    std::string text;
    Parameters parameters;
    std::string blobParameter;
    std::optional<db::Blob> blob;
  };

  db::DataReader Query(std::string text, const Parameters& parameters = {});
  sqlite3* Connection() const;
  void RunWrite(Write write);
  void Execute(const Write& write);
  // Leaves the file for the run-only copy; `reason` is logged once.
  void MoveToRunOnlyCopy(const std::string& reason);
  void BeginTransaction();
  void CommitTransaction();
  void RollbackTransaction() noexcept;

  DatabaseConfig config_;
  db::ConnectionPtr connection_;
  Command command_;
  std::string path_;
  bool fresh_ = false;
  bool runOnly_ = false;
  int transactionDepth_ = 0;
  // The writes of the open outermost transaction, to be made again on the run-only copy.
  std::vector<Write> pending_;
};
