#pragma once
// db::Transaction: the writes of one step of the game land together or not at all.
//
//   SQLiteHelper db;
//   db::Transaction transaction(db);
//   db.WriteScoreRecord(...);
//   db.WriteLevelRecord(...);
//   transaction.Commit();
//
// Whatever is not committed when the object goes (an exception, an early return) is rolled
// back, so a kill or a failure between two statements never leaves half a step on disk.
// Use one wherever a handler runs more than one writing statement, or reads a value and
// writes it back (a count). Transactions nest: one opened while another is open becomes a
// savepoint of the outer one, committed only with it. The first write waits for, rather
// than fails on, another copy of the game holding the file.

class SQLiteBase;

namespace db {

class Transaction {
 public:
  // Begins on the database's connection. Throws db::Error when it cannot begin.
  explicit Transaction(SQLiteBase& database);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // Makes the writes since the start durable (or, nested, part of the outer transaction).
  // Throws db::Error when that fails; the writes are then rolled back. Call once.
  void Commit();

 private:
  SQLiteBase& database_;
  bool done_ = false;
};

}  // namespace db
