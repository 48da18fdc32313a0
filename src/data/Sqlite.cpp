/*
 * Wraps SQLite handles in owning pointers and turns its result codes into exceptions. A connection
 * from Open or OpenUri goes to Prepare, the statement gets its values from Bind and BindBlob, and
 * then either RunToEnd runs it or a DataReader takes it over and walks its rows. Codes from these
 * calls pass through Check, which must come straight after the call it judges because the
 * connection remembers only its latest error.
 */
#include "src/data/Sqlite.h"

#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <strings.h>

namespace db {

namespace {
// Once this wait is used up, the blocked call returns SQLITE_BUSY and Check throws it.
constexpr int kBusyTimeoutMs = 2000;
}  // namespace

Error::Error(int code, const std::string& message) : std::runtime_error(message), code_(code) {}

void Check(int rc, sqlite3* connection, std::string_view what) {
  if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
  std::string message(what);
  message += ": ";
  // Without a connection there is only the general text for the code: 14 gives "unable to open
  // database file (code 14)" after the operation's name.
  message += connection ? sqlite3_errmsg(connection) : sqlite3_errstr(rc);
  message += " (code " + std::to_string(rc) + ")";
  throw Error(rc, message);
}

void ConnectionDeleter::operator()(sqlite3* connection) const noexcept {
  // close_v2 defers the close until the last statement is finalized, so a reader that
  // outlives its SQLiteBase stays safe.
  sqlite3_close_v2(connection);
}

// sqlite3_finalize repeats the error of the last step; it is dropped because a deleter must not
// throw and the step's own code has already gone to Check.
void StatementDeleter::operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }

std::string FileUri(const std::string& path, std::string_view query) {
  static const char* kHex = "0123456789ABCDEF";
  std::error_code ignored;
  // The path must start with "/", or SQLite would read its first part as the authority. On failure
  // this overload returns an empty path instead of throwing, and the path is then used as given.
  std::string absolute = std::filesystem::absolute(path, ignored).string();
  if (absolute.empty()) absolute = path;
  std::string uri = "file://";  // an empty authority: the path that follows is all there is
  for (unsigned char c : absolute) {
    if (c == '%' || c == '?' || c == '#' || c <= 0x20 || c == 0x7F) {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xF];
    } else {
      uri += static_cast<char>(c);
    }
  }
  if (!query.empty()) uri += "?" + std::string(query);
  return uri;
}

namespace {
ConnectionPtr OpenNamed(const std::string& uri, const std::string& shownName) {
  sqlite3* raw = nullptr;
  // SQLITE_OPEN_URI makes SQLite decode the escapes; without it the URI could be taken as a
  // literal file name.
  int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
  ConnectionPtr connection(raw);  // a handle is returned even on failure and must be closed
  Check(rc, connection.get(), "open " + shownName);
  // From here on codes carry detail in their upper bits, so comparisons with a plain code need
  // PrimaryCode(): 1032 & 0xFF is 8, SQLITE_READONLY.
  sqlite3_extended_result_codes(connection.get(), 1);
  // A second copy of the game writing at the same moment is waited for, not an error.
  sqlite3_busy_timeout(connection.get(), kBusyTimeoutMs);
  return connection;
}
}  // namespace

ConnectionPtr Open(const std::string& path) { return OpenNamed(FileUri(path), path); }

ConnectionPtr OpenUri(const std::string& uri) { return OpenNamed(uri, uri); }

StatementPtr Prepare(sqlite3* connection, std::string_view text) {
  sqlite3_stmt* raw = nullptr;
  // The length is passed because a string_view need not end in a zero byte. Only the first
  // statement in the text is compiled.
  int rc = sqlite3_prepare_v2(connection, text.data(), static_cast<int>(text.size()), &raw, nullptr);
  StatementPtr statement(raw);
  Check(rc, connection, "prepare \"" + std::string(text) + "\"");
  // Blank text or a lone comment compiles without error but yields no statement.
  if (!statement) throw Error(SQLITE_MISUSE, "prepare \"" + std::string(text) + "\": no statement");
  return statement;
}

static int ParameterIndex(sqlite3_stmt* statement, std::string_view parameterName) {
  std::string name(parameterName);
  int index = sqlite3_bind_parameter_index(statement, name.c_str());
  // Parameter indexes start at 1, so 0 means not found. The name must include its "@". Throwing
  // here keeps a misspelt name from leaving the parameter silently NULL.
  if (index == 0) throw Error(SQLITE_RANGE, "no parameter " + name + " in \"" + sqlite3_sql(statement) + "\"");
  return index;
}

void Bind(sqlite3_stmt* statement, std::string_view parameterName, const Value& value) {
  int index = ParameterIndex(statement, parameterName);
  int rc = SQLITE_OK;
  if (const int* number = std::get_if<int>(&value)) {
    rc = sqlite3_bind_int(statement, index, *number);
  } else if (const std::string* text = std::get_if<std::string>(&value)) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the value may be gone before the statement
    // runs.
    rc = sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
  } else {
    rc = sqlite3_bind_null(statement, index);
  }
  Check(rc, sqlite3_db_handle(statement), "bind " + std::string(parameterName));
}

void BindBlob(sqlite3_stmt* statement, std::string_view parameterName, const Blob& blob) {
  int index = ParameterIndex(statement, parameterName);
  int rc = sqlite3_bind_blob(statement, index, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
  Check(rc, sqlite3_db_handle(statement), "bind " + std::string(parameterName));
}

void RunToEnd(sqlite3_stmt* statement) {
  int rc;
  // Rows are discarded; stepping on until SQLITE_DONE ensures that the statement completes.
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
  }
  Check(rc, sqlite3_db_handle(statement), std::string("run \"") + sqlite3_sql(statement) + "\"");
}

DataReader::DataReader(StatementPtr statement) : statement_(std::move(statement)) {
  // Names are known once the statement is prepared and are copied here, so HasColumn and Columns
  // work before the first Read and after Close.
  int count = sqlite3_column_count(statement_.get());
  columns_.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const char* name = sqlite3_column_name(statement_.get(), i);
    columns_.emplace_back(name ? name : "");
  }
}

bool DataReader::Read() {
  if (!statement_) return false;
  int rc = sqlite3_step(statement_.get());
  // Set before Check, so a failed step leaves no current row behind when it throws.
  onRow_ = rc == SQLITE_ROW;
  Check(rc, sqlite3_db_handle(statement_.get()), std::string("read \"") + sqlite3_sql(statement_.get()) + "\"");
  // SQLite would start a finished statement over on the next step; finalizing it also
  // releases its read lock before the caller writes.
  if (!onRow_) Close();
  return onRow_;
}

// With columns "Score" and "score", "score" finds index 1 and "SCORE" index 0. Comparing sizes
// first stops "score" from matching "score_time".
std::optional<int> DataReader::FindColumn(std::string_view column) const {
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (columns_[i] == column) return static_cast<int>(i);
  // Column names are case-insensitive in SQL; an exact match wins, then any case.
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (columns_[i].size() == column.size() && strncasecmp(columns_[i].c_str(), column.data(), column.size()) == 0)
      return static_cast<int>(i);
  return std::nullopt;
}

int DataReader::ColumnIndex(std::string_view column) const {
  // SQLite's column calls are undefined without a current row, so this test has to come before
  // them.
  if (!statement_ || !onRow_) throw Error(SQLITE_RANGE, "no current row to read " + std::string(column));
  if (std::optional<int> index = FindColumn(column)) return *index;
  throw Error(SQLITE_RANGE, "no column " + std::string(column));
}

int DataReader::GetInt(std::string_view column) const {
  int index = ColumnIndex(column);
  // The type is tested first because SQLite would otherwise convert quietly, NULL to 0 and "12abc"
  // to 12.
  switch (sqlite3_column_type(statement_.get(), index)) {
    case SQLITE_INTEGER: {
      sqlite3_int64 value = sqlite3_column_int64(statement_.get(), index);
      // 2147483648 throws here instead of being cut down to a wrong int.
      if (value < INT_MIN || value > INT_MAX)
        throw Error(SQLITE_MISMATCH, "column " + std::string(column) + " is out of the int range");
      return static_cast<int>(value);
    }
    case SQLITE_NULL:
      throw Error(SQLITE_MISMATCH, "column " + std::string(column) + " is NULL");
    default:
      throw Error(SQLITE_MISMATCH, "column " + std::string(column) + " is not an integer");
  }
}

std::optional<int> DataReader::TryGetInt(std::string_view column) const {
  if (!statement_ || !onRow_) throw Error(SQLITE_RANGE, "no current row to read " + std::string(column));
  const std::optional<int> index = FindColumn(column);
  if (!index || sqlite3_column_type(statement_.get(), *index) != SQLITE_INTEGER) return std::nullopt;
  sqlite3_int64 value = sqlite3_column_int64(statement_.get(), *index);
  if (value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

int DataReader::GetIntOr(std::string_view column, int fallback) const {
  // Only NULL gives the fallback; text, an oversized integer or an unknown column still throws.
  return IsNull(column) ? fallback : GetInt(column);
}

std::string DataReader::GetText(std::string_view column) const {
  int index = ColumnIndex(column);
  const unsigned char* text = sqlite3_column_text(statement_.get(), index);
  // Must follow sqlite3_column_text, which may convert the value: the count is then that of the
  // converted text. The bytes are copied because SQLite's pointer dies with the next step or
  // Close.
  int bytes = sqlite3_column_bytes(statement_.get(), index);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes)) : std::string();
}

bool DataReader::IsNull(std::string_view column) const {
  return sqlite3_column_type(statement_.get(), ColumnIndex(column)) == SQLITE_NULL;
}

void DataReader::Close() noexcept {
  statement_.reset();
  onRow_ = false;
}

}  // namespace db
