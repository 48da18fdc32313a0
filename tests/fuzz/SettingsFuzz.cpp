// The optional settings file of the data folder, as any text may be found there: each value
// is either applied within its bounds or refused with a log line, never a crash.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "src/settings/BuildSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetStderrEnabled(false), true);
  (void)quiet;
  BuildSettings::ApplySettingsText(std::string(reinterpret_cast<const char*>(data), size), "settings.json");
  return 0;
}
