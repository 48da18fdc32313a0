/*
 * Serves platform requests on a desktop through SDL and the user's environment. The constructor
 * settles folder, language, network override and clock from its options. Links and shares are
 * appended to the public lists before anything outside is tried, so requests that then fail are
 * recorded too. A share leaves a notice and a deadline in game time; ActiveNotice compares the
 * two, so nothing has to clear the notice.
 */
#include "engine/platform/DesktopDevice.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/NetworkProbe.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/platform/UrlLauncher.h"

namespace engine {
namespace {
constexpr double kNoticeSeconds = 2.5;
}

std::string UserDataFolder(std::string_view name) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // The XDG rules have relative values ignored, hence the test for a leading slash.
  if (xdg && *xdg == '/') return (std::filesystem::path(xdg) / name).string();
  const char* home = std::getenv("HOME");
  // Without HOME the data lands under the working directory, as ./.local/share/<name>.
  std::filesystem::path base = home && *home ? home : ".";
  return (base / ".local" / "share" / name).string();
}

std::string ExecutableFolder() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  // SDL hands over an allocated string, so it is copied before SDL_free releases it.
  std::string folder = base;
  SDL_free(base);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

DesktopDevice::DesktopDevice(DesktopDeviceOptions options)
    : dataFolder_(options.dataDir),
      language_(options.systemLanguage.empty() ? LanguageFromEnvironment() : options.systemLanguage),
      network_(options.network),
      openLinks_(options.openLinks),
      clock_(options.now, Time::Now()) {
  // Only an empty path stops construction; a folder that cannot be made ends in the warning below.
  if (dataFolder_.empty()) throw std::invalid_argument("the desktop device needs a data folder");
  std::error_code ec;
  std::filesystem::create_directories(dataFolder_, ec);
  // The game is played all the same; what cannot be kept there lasts for the run only.
  if (ec || !std::filesystem::is_directory(dataFolder_, ec))
    Log::Warning("the data folder " + dataFolder_ + " cannot be made (" + (ec ? ec.message() : "not a folder") +
                 "); nothing can be kept in it");
}

// An override wins even when it holds false. Without one the routing tables are read again on each
// call.
bool DesktopDevice::NetworkReachable() const { return network_ ? *network_ : DetectNetworkReachable(); }

void DesktopDevice::OpenUrl(const std::string& url) {
  openedUrls.push_back(url);
  if (!openLinks_) {
    Log::Info("link not opened under automation: " + url);
    return;
  }
  if (!SpawnDetached(BrowserCommand(url))) Log::Warning("could not start xdg-open for " + url);
}

void DesktopDevice::ShareText(const ShareRequest& request) {
  shares.push_back(request);
  const std::string& text = request.text.empty() ? request.subject : request.text;
  // The clipboard belongs to SDL's video subsystem, so a run without video skips the call and
  // takes the log branch.
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) == 0) {
    notice_ = request.copiedNotice.empty() ? "Copied to the clipboard" : request.copiedNotice;
  } else {
    Log::Info("share: no clipboard; the text was: " + text);
    notice_ = "The clipboard is not available";
  }
  noticeUntil_ = Time::Now() + kNoticeSeconds;
}

LocalDateTime DesktopDevice::LocalNow() const { return clock_.Now(Time::Now()); }

// A share at 10.0 is announced until just before 12.5.
std::string DesktopDevice::ActiveNotice() const { return Time::Now() < noticeUntil_ ? notice_ : std::string(); }

}  // namespace engine
