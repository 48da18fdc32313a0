/*
 * Runs the game's SQL on one connection and carries on in memory when the file refuses a write.
 * The helpers for selecting, inserting, updating and deleting build the text; reads go through
 * Query, writes through RunWrite. Inside a transaction RunWrite also records each write in
 * pending_, so that after a move to the run-only copy the whole transaction can be made again
 * there. transactionDepth_ tells the outermost transaction from nested ones, which are savepoints.
 */
#include "src/data/SQLiteBase.h"

#include <sqlite3.h>

#include "engine/core/Log.h"
#include "src/data/RowSalvage.h"
#include "src/data/RunOnlyDatabase.h"
#include "src/data/Transaction.h"

namespace {

// Without a condition there is no where clause, so a select, update or delete then covers the
// whole table.
std::string WhereClause(std::string_view conditions) {
  return conditions.empty() ? std::string() : " where " + std::string(conditions);
}

std::string Join(const std::vector<std::string>& items, std::string_view separator) {
  std::string joined;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) joined += separator;
    joined += items[i];
  }
  return joined;
}

// UpdateData leaves such a column out; InsertData passes it on to be bound like the others.
bool IsNone(const db::Value& value) { return std::holds_alternative<std::monostate>(value); }

// Failures of the file or of what surrounds it, after which the same write can succeed on
// another database. Misuse of the layer (a parameter that does not exist) is not one.
bool FileRefusedWrite(const db::Error& error) {
  switch (error.PrimaryCode()) {
    case SQLITE_MISUSE:
    case SQLITE_RANGE:
    case SQLITE_MISMATCH:
    case SQLITE_NOMEM:
      return false;
    // SQLITE_ERROR lands here too, although the statement itself may be at fault; RunWrite tells
    // the two apart.
    default:
      return true;
  }
}

// One name serves all nested levels, because SQLite applies "release" and "rollback to" to the
// latest savepoint of that name.
constexpr const char* kSavepoint = "step";

}  // namespace

// The configuration is kept because a write refused later needs its data folder to find the
// run-only copy.
SQLiteBase::SQLiteBase(DatabaseConfig config) : config_(std::move(config)) {
  ProvidedDatabase provided = OpenGameDatabase(config_);
  connection_ = std::move(provided.connection);
  path_ = std::move(provided.path);
  fresh_ = provided.fresh;
  runOnly_ = provided.runOnly;
}

SQLiteBase::~SQLiteBase() { CloseDatabase(); }

// A second call, such as the destructor's after an explicit close, finds no connection and changes
// nothing.
void SQLiteBase::CloseDatabase() noexcept {
  // A transaction left open by a caller that forgot its Commit is not kept half-made.
  if (connection_ && transactionDepth_ > 0) sqlite3_exec(connection_.get(), "rollback", nullptr, nullptr, nullptr);
  transactionDepth_ = 0;
  pending_.clear();
  connection_.reset();
}

sqlite3* SQLiteBase::Connection() const {
  if (!connection_) throw db::Error(SQLITE_MISUSE, "database " + path_ + " is closed");
  return connection_.get();
}

// Reads do not pass through RunWrite: a failed one goes to the caller, never starts the run-only
// copy and is not recorded for replay.
db::DataReader SQLiteBase::Query(std::string text, const Parameters& parameters) {
  sqlite3* connection = Connection();
  command_.text = std::move(text);
  command_.parameters = parameters;
  if (config_.traceStatement) config_.traceStatement(command_.text);
  db::StatementPtr statement = db::Prepare(connection, command_.text);
  for (const auto& [name, value] : parameters) db::Bind(statement.get(), name, value);
  return db::DataReader(std::move(statement));
}

void SQLiteBase::RunStatement(std::string text, Parameters parameters, const std::string& blobParameter,
                              const db::Blob* blob) {
  command_.text = text;
  command_.parameters = parameters;
  if (config_.traceStatement) config_.traceStatement(command_.text);
  RunWrite({std::move(text), std::move(parameters), blobParameter, blob ? std::optional<db::Blob>(*blob) : std::nullopt});
}

// Prepares and binds from scratch on whatever connection is current, so the same write can be run
// again after the connection has been replaced.
void SQLiteBase::Execute(const Write& write) {
  db::StatementPtr statement = db::Prepare(Connection(), write.text);
  for (const auto& [name, value] : write.parameters) db::Bind(statement.get(), name, value);
  if (write.blob) db::BindBlob(statement.get(), write.blobParameter, *write.blob);
  db::RunToEnd(statement.get());
}

void SQLiteBase::RunWrite(Write write) {
  // Throws on a closed database before the write can enter pending_.
  Connection();
  const bool inTransaction = transactionDepth_ > 0;
  // Recorded before it runs, so a refused write is replayed with the rest: after begin, A and a
  // refused B, the copy gets begin, A, B.
  if (inTransaction) pending_.push_back(write);
  try {
    Execute(write);
  } catch (const db::Error& error) {
    // Once on the copy there is nowhere further to move, so the error goes to the caller.
    if (runOnly_ || !FileRefusedWrite(error)) throw;
    // A statement the game's own tables cannot take fails on any copy as well.
    if (error.PrimaryCode() == SQLITE_ERROR && !CompilesOnGameTables(write.text)) throw;
    MoveToRunOnlyCopy(error.what());
    if (inTransaction) {
      // A refused commit works the same way: the copy gets the begin, the writes and the commit,
      // and CommitTransaction then counts the depth down as usual.
      for (const Write& again : pending_) Execute(again);
    } else {
      Execute(write);
    }
  }
}

void SQLiteBase::MoveToRunOnlyCopy(const std::string& reason) {
  // The file's half-made transaction goes first, so that the copy holds what was committed.
  sqlite3_exec(connection_.get(), "rollback", nullptr, nullptr, nullptr);
  // If starting or opening the copy throws, the connection stays empty and later statements report
  // a closed database.
  connection_.reset();
  // Another helper of this process may have started the copy already; starting it again would
  // discard what was saved there.
  if (!RunOnlyDatabase::IsActive(config_.dataFolder))
    RunOnlyDatabase::Start(config_.dataFolder, path_, "a write failed (" + reason + ")");
  connection_ = RunOnlyDatabase::Open(config_.dataFolder);
  runOnly_ = true;
}

void SQLiteBase::BeginTransaction() {
  Connection();
  const bool outermost = transactionDepth_ == 0;
  if (outermost) pending_.clear();
  // Raised before the statement runs, so that RunWrite records the begin or savepoint itself; a
  // replay without it would have no transaction to commit.
  ++transactionDepth_;
  try {
    // Immediate: the write lock is taken now, so a read-then-write step cannot fail halfway
    // on a lock that another connection took in between.
    RunWrite({outermost ? "begin immediate" : std::string("savepoint ") + kSavepoint, {}, {}, std::nullopt});
  } catch (...) {
    --transactionDepth_;
    if (outermost) pending_.clear();
    throw;
  }
}

void SQLiteBase::CommitTransaction() {
  if (transactionDepth_ == 0) throw db::Error(SQLITE_MISUSE, "commit without a transaction");
  // Only depth 1 commits for real. A nested level releases its savepoint and leaves its changes to
  // the outer commit.
  RunWrite({transactionDepth_ == 1 ? "commit" : std::string("release ") + kSavepoint, {}, {}, std::nullopt});
  // Counted down only after success, so a failed commit can still be rolled back. The recorded
  // writes stay until the outermost level ends, since the outer transaction may yet have to be
  // replayed.
  if (--transactionDepth_ == 0) pending_.clear();
}

void SQLiteBase::RollbackTransaction() noexcept {
  if (transactionDepth_ == 0 || !connection_) return;
  // Errors are ignored: SQLite may have rolled the transaction back by itself already
  // (a full disk, an I/O error).
  if (transactionDepth_ == 1) {
    sqlite3_exec(connection_.get(), "rollback", nullptr, nullptr, nullptr);
    pending_.clear();
  } else {
    // "Rollback to" undoes the changes but leaves the savepoint on SQLite's stack; the release
    // takes it off, matching the depth counted down below.
    for (std::string text : {std::string("rollback to ") + kSavepoint, std::string("release ") + kSavepoint}) {
      sqlite3_exec(connection_.get(), text.c_str(), nullptr, nullptr, nullptr);
      // Kept in the writes to make again, so that a move to the run-only copy redoes the
      // same steps.
      try {
        pending_.push_back({std::move(text), {}, {}, std::nullopt});
      } catch (...) {
      }
    }
  }
  --transactionDepth_;
}

db::DataReader SQLiteBase::SelectFullData(std::string_view table_name, std::string_view conditions) {
  return Query("select * from " + std::string(table_name) + WhereClause(conditions));
}

db::DataReader SQLiteBase::SelectData(std::string_view table_name, const std::vector<std::string>& fields,
                                      std::string_view conditions) {
  return Query("select " + Join(fields, ",") + " from " + std::string(table_name) + WhereClause(conditions));
}

// Nothing is written when the two lists differ in length.
void SQLiteBase::InsertData(std::string_view table_name, const std::vector<std::string>& fieldNames,
                            const std::vector<db::Value>& values, std::string_view blobFiledName,
                            const std::optional<db::Blob>& blobData) {
  if (values.size() != fieldNames.size()) return;
  const bool withBlob = blobData.has_value() && !blobFiledName.empty();
  std::vector<std::string> placeholders;
  Parameters parameters;
  for (std::size_t i = 0; i < fieldNames.size(); ++i) {
    placeholders.push_back("@" + fieldNames[i]);
    parameters.emplace_back("@" + fieldNames[i], values[i]);
  }
  // With fields a and b and a blob c, table t gets "insert into t(a,b,c)values (@a, @b, @c)".
  std::string text = "insert into " + std::string(table_name) + "(" + Join(fieldNames, ",");
  if (withBlob) text += "," + std::string(blobFiledName);
  text += ")values (" + Join(placeholders, ", ");
  if (withBlob) text += ", @" + std::string(blobFiledName);
  text += ")";
  RunStatement(std::move(text), std::move(parameters), "@" + std::string(blobFiledName),
               withBlob ? &*blobData : nullptr);
}

void SQLiteBase::UpdateData(std::string_view table_name, const std::vector<std::string>& fieldNames,
                            const std::vector<db::Value>& values, std::string_view blobFiledName,
                            const std::optional<db::Blob>& blobData, std::string_view conditions,
                            const Parameters& conditionParameters) {
  if (values.size() != fieldNames.size()) return;
  const bool withBlob = blobData.has_value() && !blobFiledName.empty();
  std::string assignments;
  // Condition parameters need names other than "@" plus a field name: the field's value is bound
  // later under that name and would replace them.
  Parameters parameters = conditionParameters;
  for (std::size_t i = 0; i < fieldNames.size(); ++i) {
    // An unset value keeps what the row already holds: a=1, b unset and c=3 give ",a=@a,c=@c",
    // whose leading comma is cut off below.
    if (IsNone(values[i])) continue;
    assignments += "," + fieldNames[i] + "=@" + fieldNames[i];
    parameters.emplace_back("@" + fieldNames[i], values[i]);
  }
  if (withBlob) assignments += "," + std::string(blobFiledName) + "=@" + std::string(blobFiledName);
  if (assignments.empty())
    throw db::Error(SQLITE_MISUSE, "update " + std::string(table_name) + ": no value to set");
  std::string text = "update " + std::string(table_name) + " set " + assignments.substr(1) + WhereClause(conditions);
  RunStatement(std::move(text), std::move(parameters), "@" + std::string(blobFiledName),
               withBlob ? &*blobData : nullptr);
}

void SQLiteBase::WriteData(std::string_view table_name, const std::vector<std::string>& fieldNames,
                           const std::vector<db::Value>& values, std::string_view blobFiledName,
                           const std::optional<db::Blob>& blobData, std::string_view conditions,
                           bool insertOrUpdate, const Parameters& conditionParameters) {
  // The look-up and the write share one transaction, so no other connection can add the row in
  // between.
  db::Transaction transaction(*this);
  int rows = 0;
  {
    // The block ends the reader before the write, which may have to close this connection and move
    // to the copy.
    db::DataReader existing =
        Query("select 1 from " + std::string(table_name) + WhereClause(conditions), conditionParameters);
    while (existing.Read()) ++rows;
  }
  if (rows == 0) {
    // The insert takes nothing from the condition, so columns the condition tests belong among the
    // fields too, or the next call may not find the row.
    InsertData(table_name, fieldNames, values, blobFiledName, blobData);
  } else if (insertOrUpdate) {
    // Updates all matching rows, not just one. Without insertOrUpdate, existing rows stay
    // untouched.
    UpdateData(table_name, fieldNames, values, blobFiledName, blobData, conditions, conditionParameters);
  }
  transaction.Commit();
}

void SQLiteBase::DeleteData(std::string_view table_name, std::string_view conditions) {
  RunStatement("delete from " + std::string(table_name) + WhereClause(conditions));
}

std::string SQLiteBase::IntegrityCheck() {
  db::DataReader reader = Query("pragma integrity_check");
  // SQLite answers with a single row "ok" or with a list of problems, of which the first is
  // returned.
  return reader.Read() ? reader.GetText("integrity_check") : std::string("no answer");
}
