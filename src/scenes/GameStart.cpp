#include "src/scenes/GameStart.h"

#include <filesystem>

#include "engine/platform/DesktopDevice.h"
#include "src/common/CommonLib.h"
#include "src/common/MainSceneLib.h"
#include "src/common/SharedStateInspect.h"
#include "src/settings/BuildSettings.h"
#include "src/settings/Version.h"

std::string BundledResourceFolder() {
  std::string exe = engine::ExecutableFolder();
  if (exe.empty()) return {};
  const std::filesystem::path folder(exe);
  for (const auto& candidate : {folder / "resources", folder.parent_path() / "share" / GameVersion::kInstallName}) {
    std::error_code ec;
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
    const int total = CommonLib::GetLevelTotalNum();
    if (*startLevel < 0 || *startLevel >= total)
      return "--level: no level " + std::to_string(*startLevel) + "; levels are 0 to " + std::to_string(total - 1);
    CommonLib::gLevelId = *startLevel;
  }
  return {};
}
