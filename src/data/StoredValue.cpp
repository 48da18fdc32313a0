/*
 * Passes a stored int on only when it lies within the range, and otherwise words what was found
 * into one warning before handing back the fallback.
 */
#include "src/data/StoredValue.h"

#include <string>

#include "engine/core/Log.h"

int StoredInt(const db::DataReader& reader, std::string_view table, std::string_view column, int fallback, int min,
              int max) {
  const std::optional<int> value = reader.TryGetInt(column);
  if (value && *value >= min && *value <= max) return *value;
  std::string held;
  if (value) {
    // With 7 stored and a range of 0 to 5, the log says "holds 7, outside 0..5".
    held = std::to_string(*value) + ", outside " + std::to_string(min) + ".." + std::to_string(max);
  } else if (!reader.HasColumn(column)) {
    held = "nothing (no such column)";
  } else {
    // The limit of 40 counts bytes, so a long text cannot flood the log.
    std::string text = reader.GetText(column).substr(0, 40);
    for (char& c : text)
      if (static_cast<unsigned char>(c) < 0x20) c = '?';  // a blob's bytes stay out of the log's lines
    held = reader.IsNull(column) ? "NULL" : "'" + text + "'";
  }
  engine::Log::Warning("database: " + std::string(table) + "." + std::string(column) + " holds " + held +
                       "; the default " + std::to_string(fallback) + " is used");
  return fallback;
}
