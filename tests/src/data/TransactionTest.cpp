/*
 * Shows which writes survive a db::Transaction. Each test writes play counts through one
 * SQLiteHelper, lets transactions end with or without Commit, and after that helper is closed
 * reads the counts back through a new one, so only what reached the file counts.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "src/data/SQLiteHelper.h"
#include "src/data/Transaction.h"
#include "tests/support/DataTestSupport.h"

namespace {

using datatest::ConfigFor;
using datatest::FreshProcessState;
using datatest::TempFolder;

// Returns the counts without their keys, so the tests give each level a count of its own.
std::vector<int> PlayCounts(const std::string& folder) {
  SQLiteHelper db(ConfigFor(folder));
  std::vector<int> counts;
  db::DataReader reader = db.SelectFullData("gameTimesRecord", "");
  while (reader.Read()) counts.push_back(reader.GetInt("game_play_times"));
  return counts;
}

TEST(Transaction, KeepsWritesOnlyWhenCommitted) {
  FreshProcessState state;
  TempFolder folder;
  {
    SQLiteHelper db(ConfigFor(folder.Path()));
    {
      db::Transaction transaction(db);
      db.WriteGamePlayTimesRecord(1, 10);
      db.WriteGamePlayTimesRecord(2, 20);
      transaction.Commit();
      // A transaction can be committed once; the failed second call must not undo the first.
      EXPECT_THROW(transaction.Commit(), db::Error);
    }
    try {
      db::Transaction transaction(db);
      db.WriteGamePlayTimesRecord(1, 11);
      // Unwinding destroys the transaction before the handler runs, which restores level 1 from 11
      // to 10.
      throw std::runtime_error("the step fails between its writes");
    } catch (const std::runtime_error&) {
    }
    {
      db::Transaction transaction(db);
      db.WriteGamePlayTimesRecord(3, 30);
    }  // left without Commit, as an early return would
  }
  EXPECT_EQ(PlayCounts(folder.Path()), (std::vector<int>{10, 20}));
}

TEST(Transaction, NestedOnesLandOnlyWithTheOuterOne) {
  FreshProcessState state;
  TempFolder folder;
  {
    SQLiteHelper db(ConfigFor(folder.Path()));
    db::Transaction outer(db);
    db.WriteGamePlayTimesRecord(1, 10);  // WriteData nests a transaction of its own
    {
      db::Transaction inner(db);
      // Leaving this block without Commit drops the 20, but the 10 written earlier by the outer
      // transaction stays.
      db.WriteGamePlayTimesRecord(2, 20);
    }  // rolled back alone
    {
      db::Transaction inner(db);
      db.WriteGamePlayTimesRecord(3, 30);
      inner.Commit();
    }
    outer.Commit();
  }
  EXPECT_EQ(PlayCounts(folder.Path()), (std::vector<int>{10, 30}));
  {
    SQLiteHelper db(ConfigFor(folder.Path()));
    db::Transaction outer(db);
    db::Transaction inner(db);
    db.WriteGamePlayTimesRecord(4, 40);
    // An inner commit only hands its writes to the outer transaction, so the 40 goes when that one
    // is rolled back.
    inner.Commit();
  }  // the outer one never committed: nothing of it lands
  EXPECT_EQ(PlayCounts(folder.Path()), (std::vector<int>{10, 30}));
}

}  // namespace
