#include "src/data/ProgressCheck.h"

#include "src/common/CommonLib.h"
#include "src/data/SQLiteHelper.h"

std::string CheckStoredProgress() {
  try {
    SQLiteHelper helper;
    const std::string integrity = helper.IntegrityCheck();
    if (integrity != "ok") return "database integrity check: " + integrity;
    db::DataReader reader = helper.SelectFullData("assetRecord", "asset_type = 0");
    // No row yet: nothing was ever spent or earned, and the game plays on what it read.
    if (!reader.Read()) return {};
    const int stored = reader.GetInt("asset_num");
    if (stored != CommonLib::gStarNum)
      return "stars: the database holds " + std::to_string(stored) + ", the game plays with " +
             std::to_string(CommonLib::gStarNum);
    return {};
  } catch (const std::exception& e) {
    return std::string("database cannot be checked: ") + e.what();
  }
}
