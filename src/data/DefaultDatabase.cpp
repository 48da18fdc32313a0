// The entry points that use the running game's database: the device's data folder and
// the package's seed. Kept apart so code and tests that pass their own DatabaseConfig do
// not need a device.

#include "engine/platform/Device.h"
#include "engine/resources/Resources.h"
#include "src/data/DatabaseFile.h"
#include "src/data/Preferences.h"
#include "src/data/SQLiteHelper.h"

DatabaseConfig DefaultDatabaseConfig() {
  DatabaseConfig config;
  config.dataFolder = engine::Device::Get().DataFolder();
  config.readSeed = [](std::vector<unsigned char>& bytes) {
    return engine::Resources::ReadFile(kDatabaseFileName, bytes);
  };
  return config;
}

SQLiteBase::SQLiteBase() : SQLiteBase(DefaultDatabaseConfig()) {}

SQLiteHelper::SQLiteHelper() : SQLiteHelper(DefaultDatabaseConfig()) {}

namespace Preferences {
void ReadPreferences() { ReadPreferences(DefaultDatabaseConfig(), StartRecords::kAfterFrameShown); }
void saveDbPreferenceBasic() { saveDbPreferenceBasic(DefaultDatabaseConfig()); }
}  // namespace Preferences
