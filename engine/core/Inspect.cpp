/*
 * Keeps one process-wide table of holder writers by name, filled by registration and read by
 * lookup.
 */
#include "engine/core/Inspect.h"

#include <map>

namespace engine::Inspect {

namespace {
// Built on first use, so another file's static initialiser can register a holder before main.
std::map<std::string, HolderWriter, std::less<>>& Holders() {
  static std::map<std::string, HolderWriter, std::less<>> holders;
  return holders;
}
}  // namespace

void RegisterHolder(std::string name, HolderWriter writer) { Holders()[std::move(name)] = std::move(writer); }

const HolderWriter* FindHolder(std::string_view name) {
  auto& holders = Holders();
  auto it = holders.find(name);
  return it == holders.end() ? nullptr : &it->second;
}

std::vector<std::string> HolderNames() {
  std::vector<std::string> names;
  for (auto& [name, writer] : Holders()) names.push_back(name);
  return names;
}

}  // namespace engine::Inspect
