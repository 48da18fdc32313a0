/*
 * Readies the program before its first scene: finds the resource folder, puts start options and
 * settings into the shared game state, and builds adverts from the picture catalog. The three
 * functions do not call one another. Failures come back as values, an empty path or an error text.
 */
#include "src/scenes/GameStart.h"

#include <filesystem>

#include "engine/platform/DesktopDevice.h"
#include "src/common/CommonLib.h"
#include "src/common/MainSceneLib.h"
#include "src/common/ResourceNames.h"
#include "src/common/SharedStateInspect.h"
#include "src/data/PictureCatalog.h"
#include "src/settings/BuildSettings.h"
#include "src/settings/Version.h"

std::string BundledResourceFolder() {
  std::string exe = engine::ExecutableFolder();
  // An empty path would make the first candidate relative, so the search would depend on the
  // working directory.
  if (exe.empty()) return {};
  const std::filesystem::path folder(exe);
  for (const auto& candidate : {folder / "resources", folder.parent_path() / "share" / GameVersion::kInstallName}) {
    std::error_code ec;
    // A folder counts only if it holds MainScene; with ec, a failed lookup is no match rather than
    // an exception.
    if (std::filesystem::is_directory(candidate / "MainScene", ec)) return candidate.lexically_normal().string();
  }
  return {};
}

std::string PrepareGameStart(const engine::AppOptions& options, std::optional<int> startLevel,
                             std::optional<bool> effects) {
  if (effects) MainSceneLib::gPicEffectTypeOption = *effects ? 1 : 0;
  RegisterSharedStateForInspect();
  BuildSettings::ApplySettingsFile(options.dataDir);
  if (startLevel) {
    // With 10 levels, 9 passes and 10 is refused. A refusal leaves gLevelId as it was, but effects
    // and settings are already applied.
    const int total = CommonLib::GetLevelTotalNum();
    if (*startLevel < 0 || *startLevel >= total)
      return "--level: no level " + std::to_string(*startLevel) + "; levels are 0 to " + std::to_string(total - 1);
    CommonLib::gLevelId = *startLevel;
  }
  return {};
}

std::vector<engine::HouseAdvert> HouseAdverts() {
  const std::vector<std::string> names = PictureCatalog::FileNames();
  // Pictures spread over the catalog, so each advert shows other places.
  auto pictures = [&](std::size_t first) {
    std::vector<std::string> out;
    // At most four names, 17 apart: first = 5 takes 5, 22, 39 and 56. A short catalog gives fewer
    // or none.
    for (std::size_t i = first; i < names.size() && out.size() < 4; i += 17) out.push_back(ResourceNames::Picture(names[i]));
    return out;
  };
  // The banner shows the first picture small: its thumbnail, a sixteenth of the pixels.
  auto thumbnail = [&](std::size_t first) {
    return first < names.size() ? ResourceNames::Thumbnail(names[first]) : std::string();
  };
  return {
      {"Collect all 84 places", "Every right answer adds a picture to your book · 集齐 84 处名胜", pictures(0), thumbnail(0)},
      {"Seven regions, one quiz", "From the Great Wall to the sea · 从长城到大海，一关一关玩", pictures(5), thumbnail(5)},
      {"Frames for your tiles", "Win stars and dress the character tiles · 赢星星，换选字外框", pictures(11), thumbnail(11)},
  };
}
