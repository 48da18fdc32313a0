#include "src/data/SQLiteBase.h"

#include <sqlite3.h>

#include "src/data/Transaction.h"

namespace {

std::string WhereClause(std::string_view conditions) {
  return conditions.empty() ? std::string() : " where " + std::string(conditions);
}

std::string Join(const std::vector<std::string>& items, std::string_view separator) {
  std::string joined;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) joined += separator;
    joined += items[i];
  }
  return joined;
}

bool IsNone(const db::Value& value) { return std::holds_alternative<std::monostate>(value); }

}  // namespace

SQLiteBase::SQLiteBase(DatabaseConfig config) : config_(std::move(config)) {
  ProvidedDatabase provided = OpenGameDatabase(config_);
  connection_ = std::move(provided.connection);
  path_ = std::move(provided.path);
  fresh_ = provided.fresh;
}

SQLiteBase::~SQLiteBase() { CloseDatabase(); }

void SQLiteBase::CloseDatabase() noexcept { connection_.reset(); }

sqlite3* SQLiteBase::Connection() const {
  if (!connection_) throw db::Error(SQLITE_MISUSE, "database " + path_ + " is closed");
  return connection_.get();
}

db::DataReader SQLiteBase::Query(std::string text, const Parameters& parameters) {
  sqlite3* connection = Connection();
  command_.text = std::move(text);
  command_.parameters = parameters;
  if (config_.traceStatement) config_.traceStatement(command_.text);
  db::StatementPtr statement = db::Prepare(connection, command_.text);
  for (const auto& [name, value] : parameters) db::Bind(statement.get(), name, value);
  return db::DataReader(std::move(statement));
}

void SQLiteBase::RunStatement(std::string text, Parameters parameters, const std::string& blobParameter,
                              const db::Blob* blob) {
  sqlite3* connection = Connection();
  command_.text = std::move(text);
  command_.parameters = std::move(parameters);
  if (config_.traceStatement) config_.traceStatement(command_.text);
  db::StatementPtr statement = db::Prepare(connection, command_.text);
  for (const auto& [name, value] : command_.parameters) db::Bind(statement.get(), name, value);
  if (blob) db::BindBlob(statement.get(), blobParameter, *blob);
  db::RunToEnd(statement.get());
}

db::DataReader SQLiteBase::SelectFullData(std::string_view table_name, std::string_view conditions) {
  return Query("select * from " + std::string(table_name) + WhereClause(conditions));
}

db::DataReader SQLiteBase::SelectData(std::string_view table_name, const std::vector<std::string>& fields,
                                      std::string_view conditions) {
  return Query("select " + Join(fields, ",") + " from " + std::string(table_name) + WhereClause(conditions));
}

void SQLiteBase::InsertData(std::string_view table_name, const std::vector<std::string>& fieldNames,
                            const std::vector<db::Value>& values, std::string_view blobFiledName,
                            const std::optional<db::Blob>& blobData) {
  if (values.size() != fieldNames.size()) return;
  const bool withBlob = blobData.has_value() && !blobFiledName.empty();
  std::vector<std::string> placeholders;
  Parameters parameters;
  for (std::size_t i = 0; i < fieldNames.size(); ++i) {
    placeholders.push_back("@" + fieldNames[i]);
    parameters.emplace_back("@" + fieldNames[i], values[i]);
  }
  std::string text = "insert into " + std::string(table_name) + "(" + Join(fieldNames, ",");
  if (withBlob) text += "," + std::string(blobFiledName);
  text += ")values (" + Join(placeholders, ", ");
  if (withBlob) text += ", @" + std::string(blobFiledName);
  text += ")";
  RunStatement(std::move(text), std::move(parameters), "@" + std::string(blobFiledName),
               withBlob ? &*blobData : nullptr);
}

void SQLiteBase::UpdateData(std::string_view table_name, const std::vector<std::string>& fieldNames,
                            const std::vector<db::Value>& values, std::string_view blobFiledName,
                            const std::optional<db::Blob>& blobData, std::string_view conditions,
                            const Parameters& conditionParameters) {
  if (values.size() != fieldNames.size()) return;
  const bool withBlob = blobData.has_value() && !blobFiledName.empty();
  std::string assignments;
  Parameters parameters = conditionParameters;
  for (std::size_t i = 0; i < fieldNames.size(); ++i) {
    if (IsNone(values[i])) continue;
    assignments += "," + fieldNames[i] + "=@" + fieldNames[i];
    parameters.emplace_back("@" + fieldNames[i], values[i]);
  }
  if (withBlob) assignments += "," + std::string(blobFiledName) + "=@" + std::string(blobFiledName);
  if (assignments.empty())
    throw db::Error(SQLITE_MISUSE, "update " + std::string(table_name) + ": no value to set");
  std::string text = "update " + std::string(table_name) + " set " + assignments.substr(1) + WhereClause(conditions);
  RunStatement(std::move(text), std::move(parameters), "@" + std::string(blobFiledName),
               withBlob ? &*blobData : nullptr);
}

void SQLiteBase::WriteData(std::string_view table_name, const std::vector<std::string>& fieldNames,
                           const std::vector<db::Value>& values, std::string_view blobFiledName,
                           const std::optional<db::Blob>& blobData, std::string_view conditions,
                           bool insertOrUpdate, const Parameters& conditionParameters) {
  db::Transaction transaction(*this);
  int rows = 0;
  {
    db::DataReader existing =
        Query("select 1 from " + std::string(table_name) + WhereClause(conditions), conditionParameters);
    while (existing.Read()) ++rows;
  }
  if (rows == 0) {
    InsertData(table_name, fieldNames, values, blobFiledName, blobData);
  } else if (insertOrUpdate) {
    UpdateData(table_name, fieldNames, values, blobFiledName, blobData, conditions, conditionParameters);
  }
  transaction.Commit();
}

void SQLiteBase::DeleteData(std::string_view table_name, std::string_view conditions) {
  RunStatement("delete from " + std::string(table_name) + WhereClause(conditions));
}
