#include "src/data/Transaction.h"

#include <sqlite3.h>

#include "src/data/SQLiteBase.h"

namespace db {

namespace {
// One name serves every level: SQLite releases and rolls back to the most recent savepoint
// of a name, which is always the innermost open transaction.
constexpr const char* kSavepoint = "step";
}  // namespace

Transaction::Transaction(SQLiteBase& database) : connection_(database.Connection()) {
  if (sqlite3_get_autocommit(connection_)) {
    // Immediate: the write lock is taken now, so a read-then-write step cannot fail halfway
    // on a lock that another connection took in between.
    Run("begin immediate");
  } else {
    nested_ = true;
    Run(std::string("savepoint ") + kSavepoint);
  }
}

Transaction::~Transaction() {
  if (!done_) {
    // Errors are ignored: SQLite may have rolled the transaction back by itself already
    // (a full disk, an I/O error), and a destructor must not throw.
    if (nested_) {
      sqlite3_exec(connection_, (std::string("rollback to ") + kSavepoint).c_str(), nullptr, nullptr, nullptr);
      sqlite3_exec(connection_, (std::string("release ") + kSavepoint).c_str(), nullptr, nullptr, nullptr);
    } else {
      sqlite3_exec(connection_, "rollback", nullptr, nullptr, nullptr);
    }
  }
}

void Transaction::Commit() {
  if (done_) throw Error(SQLITE_MISUSE, "transaction committed twice");
  Run(nested_ ? std::string("release ") + kSavepoint : std::string("commit"));
  done_ = true;
}

void Transaction::Run(const std::string& text) {
  Check(sqlite3_exec(connection_, text.c_str(), nullptr, nullptr, nullptr), connection_, text);
}

}  // namespace db
