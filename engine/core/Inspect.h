#pragma once
// Publishing fields by name for the automation `inspect` command.
// A component overrides Component::InspectFields and writes each field it wants visible:
//
//   void InspectFields(FieldWriter& out) const override {
//     out.Field("gScore", gScore);
//     out.Field("gTimeRunFlag", gTimeRunFlag);
//   }
//
// Static holders (CommonLib...) register a writer once under their name.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FieldWriter {
 public:
  virtual ~FieldWriter() = default;
  virtual void Field(std::string_view name, bool value) = 0;
  virtual void Field(std::string_view name, int value) = 0;
  virtual void Field(std::string_view name, long long value) = 0;
  virtual void Field(std::string_view name, double value) = 0;
  void Field(std::string_view name, float value) { Field(name, static_cast<double>(value)); }
  virtual void Field(std::string_view name, std::string_view value) = 0;
  void Field(std::string_view name, const char* value) { Field(name, std::string_view(value)); }
  void Field(std::string_view name, const std::string& value) { Field(name, std::string_view(value)); }
  virtual void Field(std::string_view name, const std::vector<int>& value) = 0;
  virtual void Field(std::string_view name, const std::vector<bool>& value) = 0;
  virtual void Field(std::string_view name, const std::vector<float>& value) = 0;
  virtual void Field(std::string_view name, const std::vector<std::string>& value) = 0;
  virtual void Field(std::string_view name, const std::vector<std::vector<std::string>>& value) = 0;
};

namespace Inspect {
using HolderWriter = std::function<void(FieldWriter&)>;
// Registers (or replaces) a static holder's writer under `name`.
void RegisterHolder(std::string name, HolderWriter writer);
// Null when no holder has that name.
const HolderWriter* FindHolder(std::string_view name);
std::vector<std::string> HolderNames();
}  // namespace Inspect

}  // namespace engine
