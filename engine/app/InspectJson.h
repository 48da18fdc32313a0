/*
 * Collects named values of several types into one JSON object, each overload storing its value
 * under the given name, for the caller to read back through Fields().
 */
#pragma once
// Internal: fields published for `inspect`, collected into a JSON object.

#include <nlohmann/json.hpp>

#include "engine/core/Inspect.h"

namespace engine {

// Publishing a name twice keeps the last value, since each write assigns to the same key.
class JsonFieldWriter : public FieldWriter {
 public:
  void Field(std::string_view name, bool value) override { fields_[std::string(name)] = value; }
  void Field(std::string_view name, int value) override { fields_[std::string(name)] = value; }
  void Field(std::string_view name, long long value) override { fields_[std::string(name)] = value; }
  void Field(std::string_view name, double value) override { fields_[std::string(name)] = value; }
  // Copied into a std::string, so the stored field does not depend on the caller's buffer.
  void Field(std::string_view name, std::string_view value) override { fields_[std::string(name)] = std::string(value); }
  void Field(std::string_view name, const std::vector<int>& value) override { fields_[std::string(name)] = value; }
  void Field(std::string_view name, const std::vector<bool>& value) override {
    auto array = nlohmann::json::array();
    // Elements of vector<bool> are packed proxies, so each is read out as a plain bool first.
    for (bool b : value) array.push_back(b);
    fields_[std::string(name)] = std::move(array);
  }
  void Field(std::string_view name, const std::vector<float>& value) override { fields_[std::string(name)] = value; }
  void Field(std::string_view name, const std::vector<std::string>& value) override { fields_[std::string(name)] = value; }
  void Field(std::string_view name, const std::vector<std::vector<std::string>>& value) override {
    fields_[std::string(name)] = value;
  }
  using FieldWriter::Field;

  const nlohmann::json& Fields() const { return fields_; }

 private:
  // Starts as an object so that publishing nothing yields {} rather than null.
  nlohmann::json fields_ = nlohmann::json::object();
};

}  // namespace engine
