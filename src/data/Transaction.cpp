/*
 * Ties a database transaction to an object's lifetime, with done_ telling the destructor whether
 * to roll back.
 */
#include "src/data/Transaction.h"

#include <sqlite3.h>

#include "src/data/SQLiteBase.h"

namespace db {

Transaction::Transaction(SQLiteBase& database) : database_(database) { database_.BeginTransaction(); }

Transaction::~Transaction() {
  if (!done_) database_.RollbackTransaction();
}

void Transaction::Commit() {
  if (done_) throw Error(SQLITE_MISUSE, "transaction committed twice");
  database_.CommitTransaction();
  // Set only after the commit returns, so one that throws leaves done_ false.
  done_ = true;
}

}  // namespace db
