#pragma once
// A thin RAII layer over SQLite's C API. sqlite3.h stays inside src/data/*.cpp; callers
// see only forward declarations.
//
// Every SQLite failure becomes a db::Error carrying the result code; Check(rc) is the one
// place that turns codes into exceptions. Destructors never throw.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class Error : public std::runtime_error {
 public:
  Error(int code, const std::string& message);
  // The SQLite result code (primary or extended) that caused the failure.
  int Code() const { return code_; }
  // The primary result code (Code() & 0xFF).
  int PrimaryCode() const { return code_ & 0xFF; }

 private:
  int code_;
};

// Throws Error when rc is not SQLITE_OK, SQLITE_ROW or SQLITE_DONE. `what` names the
// operation; the connection (may be null) supplies SQLite's own message.
void Check(int rc, sqlite3* connection, std::string_view what);

struct ConnectionDeleter {
  void operator()(sqlite3* connection) const noexcept;
};
struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const noexcept;
};
using ConnectionPtr = std::unique_ptr<sqlite3, ConnectionDeleter>;
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Opens (creating if missing) a read-write connection on a file. Whatever the path holds
// ("?", "#", a leading "file:"), it names a file: it is escaped into a URI.
ConnectionPtr Open(const std::string& path);
// Opens a connection on a URI ("file:/name?vfs=memdb"), read-write, created if missing.
ConnectionPtr OpenUri(const std::string& uri);
// The URI of a file, its path made absolute and escaped, with `query` ("immutable=1").
std::string FileUri(const std::string& path, std::string_view query = {});
// Prepares one statement; throws on a syntax error or a missing table.
StatementPtr Prepare(sqlite3* connection, std::string_view text);

// A value bound to a statement parameter: none (NULL), an int, or text.
using Value = std::variant<std::monostate, int, std::string>;
using Blob = std::vector<unsigned char>;

void Bind(sqlite3_stmt* statement, std::string_view parameterName, const Value& value);
void BindBlob(sqlite3_stmt* statement, std::string_view parameterName, const Blob& blob);

// Steps a statement that returns no rows to its end.
void RunToEnd(sqlite3_stmt* statement);

// The rows of a query, read by column name. Owns its statement: the statement is
// finalized by Close() or the destructor. Read() moves to the next row.
class DataReader {
 public:
  explicit DataReader(StatementPtr statement);
  DataReader(DataReader&&) noexcept = default;
  DataReader& operator=(DataReader&&) noexcept = default;
  DataReader(const DataReader&) = delete;
  DataReader& operator=(const DataReader&) = delete;

  // Steps to the next row; false at the end, which closes the reader, and on a closed one.
  bool Read();
  // The column's value as an int. Throws Error (SQLITE_MISMATCH) for NULL, for text or
  // real values, and for integers outside the int range; Error (SQLITE_RANGE) for an
  // unknown column or when no row is current.
  int GetInt(std::string_view column) const;
  // Like GetInt, but NULL gives `fallback` (sums over no rows are NULL).
  int GetIntOr(std::string_view column, int fallback) const;
  // The column's value when it is an integer within the int range; none for NULL, text,
  // real values, larger integers and a column the row does not have. Throws Error
  // (SQLITE_RANGE) only when no row is current.
  std::optional<int> TryGetInt(std::string_view column) const;
  // The column's value as text (numbers in decimal, NULL as "").
  std::string GetText(std::string_view column) const;
  bool IsNull(std::string_view column) const;
  bool HasColumn(std::string_view column) const { return FindColumn(column).has_value(); }
  // The names of the result's columns, in order.
  const std::vector<std::string>& Columns() const { return columns_; }
  void Close() noexcept;
  bool IsClosed() const { return !statement_; }

 private:
  int ColumnIndex(std::string_view column) const;
  std::optional<int> FindColumn(std::string_view column) const;

  StatementPtr statement_;
  std::vector<std::string> columns_;
  bool onRow_ = false;
};

}  // namespace db
