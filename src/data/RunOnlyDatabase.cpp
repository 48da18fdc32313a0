/*
 * Keeps a named in-memory SQLite database per data folder and hands out connections to it. Start
 * must come before Open, which throws for a folder without a copy.
 */
#include "src/data/RunOnlyDatabase.h"

#include "engine/core/Log.h"
#include "src/data/RowSalvage.h"

bool RunOnlyDatabase::IsActive(const std::string& dataFolder) { return gCopies.count(dataFolder) > 0; }

void RunOnlyDatabase::Start(const std::string& dataFolder, const std::string& readable, const std::string& reason) {
  Copy copy;
  // A name of its own per copy, so a copy forgotten by a test never comes back.
  copy.uri = "file:/sights-quiz-run-only-" + std::to_string(++gCopiesMade) + "?vfs=memdb";
  copy.keepAlive = db::OpenUri(copy.uri);
  const int rows = CopyReadableRows(copy.keepAlive.get(), readable);
  engine::Log::Warning("database: " + reason + "; progress is kept for this run only (" + std::to_string(rows) +
                       " stored rows carried over)");
  // Stored last, so a throw while opening or filling leaves the map as it was. An earlier copy of
  // the same folder is replaced.
  gCopies[dataFolder] = std::move(copy);
  gNoticeDue = true;
}

db::ConnectionPtr RunOnlyDatabase::Open(const std::string& dataFolder) {
  return db::OpenUri(gCopies.at(dataFolder).uri);
}

bool RunOnlyDatabase::TakeNotice() {
  const bool due = gNoticeDue;
  gNoticeDue = false;
  return due;
}

void RunOnlyDatabase::Forget(const std::string& dataFolder) {
  gCopies.erase(dataFolder);
  gNoticeDue = false;
}
