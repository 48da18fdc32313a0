#pragma once
// The database kept for this run only: when the data folder cannot hold the game's file
// (a read-only or missing folder, a full disk, the file being a folder, a pipe or a
// device, a journal that cannot be made, a write that the file refuses), the game plays on
// an in-memory copy that every SQLiteHelper of the process opens instead. The copy starts
// with whatever the file still lets be read, so the stored stars and progress stay in play;
// what is earned from then on lasts until the game is closed. The player is told once.
//
// One copy per data folder (tests run many folders in one process); it lives until the
// process ends.

#include <map>
#include <string>

#include "src/data/Sqlite.h"

class RunOnlyDatabase {
 public:
  RunOnlyDatabase() = delete;

  static bool IsActive(const std::string& dataFolder);
  // Starts the copy of `dataFolder`: the game's tables, filled with the rows that can be
  // read out of the database file `readable` (none when empty). Logs `reason`.
  static void Start(const std::string& dataFolder, const std::string& readable, const std::string& reason);
  // A new connection on the copy; the copy must have been started.
  static db::ConnectionPtr Open(const std::string& dataFolder);

  // True once after a copy was started: the moment to tell the player that progress is
  // kept for this run only.
  static bool TakeNotice();
  // Forgets the copy of `dataFolder`, as a new process would (tests).
  static void Forget(const std::string& dataFolder);

 private:
  struct Copy {
    std::string uri;
    db::ConnectionPtr keepAlive;  // the copy exists while a connection is open on it
  };
  static inline std::map<std::string, Copy> gCopies;
  static inline int gCopiesMade = 0;
  static inline bool gNoticeDue = false;
};
