/*
 * Rebuilds the game's tables in a given connection and fills them with what another database file
 * still yields. The source is attached as the schema "old", then each table is copied on its own,
 * limited to the columns both sides have, so one damaged table does not cost the others. The same
 * list of create statements supplies the tables, their names and the scratch schema against which
 * a single statement can be test-compiled.
 */
#include "src/data/RowSalvage.h"

#include <sqlite3.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "src/data/SQLiteHelper.h"
#include "src/data/Sqlite.h"

namespace {

// "create table if not exists NAME (..." -> NAME
std::string TableName(std::string_view statement) {
  // The lead is cut off by length without being compared, so each create statement must begin with
  // exactly these words and have a space after the table's name.
  constexpr std::string_view kLead = "create table if not exists ";
  statement.remove_prefix(kLead.size());
  return std::string(statement.substr(0, statement.find(' ')));
}

std::vector<std::string> Columns(sqlite3* connection, const std::string& schema, const std::string& table) {
  db::StatementPtr statement = db::Prepare(connection, "select name from pragma_table_info(@table, @schema)");
  db::Bind(statement.get(), "@table", table);
  db::Bind(statement.get(), "@schema", schema);
  db::DataReader reader(std::move(statement));
  std::vector<std::string> names;
  while (reader.Read()) names.push_back(reader.GetText("name"));
  return names;
}

// SQLite ignores ASCII case in column names, so the comparison does too.
bool Contains(const std::vector<std::string>& names, const std::string& name) {
  for (const std::string& n : names)
    if (sqlite3_stricmp(n.c_str(), name.c_str()) == 0) return true;
  return false;
}

void Run(sqlite3* connection, const std::string& text) {
  db::Check(sqlite3_exec(connection, text.c_str(), nullptr, nullptr, nullptr), connection, text);
}

}  // namespace

int CopyReadableRows(sqlite3* into, const std::string& source) {
  // Done before the source is looked at, so the caller has the complete set of tables even when 0
  // is returned.
  for (std::string_view statement : SQLiteHelper::kCreateTableStatements) Run(into, std::string(statement));
  std::error_code ignored;
  if (source.empty() || !std::filesystem::is_regular_file(source, ignored)) return 0;
  // The file's own system: the copy it goes into may live in memory.
  const sqlite3_vfs* files = sqlite3_vfs_find(nullptr);
  const std::string uri = db::FileUri(source, std::string("immutable=1&vfs=") + (files ? files->zName : "unix"));
  try {
    // The address is bound rather than written into the text, so a quote in the path cannot break
    // the statement.
    db::StatementPtr attach = db::Prepare(into, "attach database @uri as old");
    db::Bind(attach.get(), "@uri", uri);
    db::RunToEnd(attach.get());
  } catch (const db::Error& error) {
    engine::Log::Warning(std::string("database: nothing can be read out of ") + source + " (" + error.what() + ")");
    return 0;
  }
  int copied = 0;
  for (std::string_view statement : SQLiteHelper::kCreateTableStatements) {
    const std::string table = TableName(statement);
    try {
      const std::vector<std::string> theirs = Columns(into, "old", table);
      // Only shared columns are named: if the game has a, b, c and the file has c, A, x, the list
      // is "a,c" and b gets its default.
      std::string columns;
      // The names written into the statement are the game's own, never the file's.
      for (const std::string& column : Columns(into, "main", table))
        if (Contains(theirs, column)) columns += (columns.empty() ? "" : ",") + column;
      if (columns.empty()) continue;
      // An error partway undoes the whole insert, so a table gives all its rows or none.
      Run(into, "insert into main." + table + "(" + columns + ") select " + columns + " from old." + table);
      copied += sqlite3_changes(into);
    } catch (const db::Error& error) {
      engine::Log::Warning("database: the rows of " + table + " in " + source + " cannot be read (" + error.what() +
                           ")");
    }
  }
  // Detaching fails while a statement still uses "old"; those above have ended with their scopes
  // by now.
  sqlite3_exec(into, "detach database old", nullptr, nullptr, nullptr);
  return copied;
}

bool CompilesOnGameTables(const std::string& statement) {
  try {
    db::ConnectionPtr scratch = db::OpenUri("file:/sights-quiz-schema-check?vfs=memdb");
    for (std::string_view table : SQLiteHelper::kCreateTableStatements) Run(scratch.get(), std::string(table));
    // Preparing compiles the statement without running it. Any database error here, even in making
    // the scratch tables, counts as no.
    db::Prepare(scratch.get(), statement);
    return true;
  } catch (const db::Error&) {
    return false;
  }
}
