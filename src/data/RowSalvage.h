#pragma once
// Rescues what can be read out of a database file the game cannot use as it is.

#include <string>

struct sqlite3;

// Creates the game's tables in `into` when missing and copies into them every row of the
// same tables in the file at `source`, by column name (columns the game does not know are
// left behind). A table that cannot be read is skipped with a log line. The source is
// opened as immutable: it is never written, and its journal is not looked at. Returns the
// number of rows copied.
int CopyReadableRows(sqlite3* into, const std::string& source);

// Whether `statement` compiles against the game's own tables (in a scratch database): a
// statement that does not is a fault of the code that wrote it, not of the file.
bool CompilesOnGameTables(const std::string& statement);
