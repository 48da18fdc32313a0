#pragma once
// The game's database file: where it lives, how it is provided, how it is opened.
//
// The file is <data folder>/database.sqlite. When it is missing, the seed out of the
// package is copied there through a temporary file that is renamed into place, so an
// interrupted first start never leaves half a database behind. A file SQLite cannot use
// (not a database, corrupt, unreadable, read-only, a header that forbids writing) is never
// deleted: it is renamed to database.sqlite.broken-YYYYMMDD-HHMMSS beside it, one line
// goes to the log, and a fresh database takes its place, holding every row of the game's
// tables that could still be read out of the kept file (stars first of all).
//
// When the folder cannot hold the file at all (it cannot be made or written, the path is
// too long, the database or its journal is a folder, a pipe or a device, the disk is full,
// the file cannot be moved aside), the game plays on a copy for this run only
// (RunOnlyDatabase.h).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "src/data/Sqlite.h"

inline constexpr std::string_view kDatabaseFileName = "database.sqlite";

struct DatabaseConfig {
  std::string dataFolder;
  // Reads the seed database out of the package; false when there is none.
  std::function<bool(std::vector<unsigned char>&)> readSeed;
  // Sees the text of every statement run through SQLiteBase (tests); may be empty.
  std::function<void(const std::string&)> traceStatement;
};

// The running game's configuration: the device's data folder and the package's seed
// "database.sqlite" (engine resources).
DatabaseConfig DefaultDatabaseConfig();

struct ProvidedDatabase {
  db::ConnectionPtr connection;
  std::string path;
  // The file was created, copied from the seed or replaced by this call, so its tables
  // may be missing whatever the process has read before.
  bool fresh = false;
  // The connection is on the run-only copy in memory (RunOnlyDatabase.h).
  bool runOnly = false;
};

// Provides and opens the database file of `config`, or else the run-only copy.
ProvidedDatabase OpenGameDatabase(const DatabaseConfig& config);

// Name beside `path` under which an unusable file is kept, for the given local time
// ("<path>.broken-20260131-235959").
std::string BrokenFileName(const std::string& path, int year, int month, int day, int hour, int minute, int second);
