#pragma once
// The desktop device: data folder in the user's data directory (or as given), network
// reachability from the routing table (or as given), links opened with xdg-open without a
// shell, shares copied to the clipboard with a short on-screen notice, language from the
// locale (or as given), local time from the real clock (or from a given start, advancing
// with game time).

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Device.h"
#include "engine/platform/LocalClock.h"

namespace engine {

struct DesktopDeviceOptions {
  std::string dataDir;           // required; the game picks it (UserDataFolder)
  std::string systemLanguage;    // empty: from the locale
  std::optional<bool> network;   // empty: detected
  std::optional<LocalDateTime> now;
  // False under automation: links are recorded but no browser is started, so scripted
  // runs never open windows on the machine that runs them.
  bool openLinks = true;
};

// The user's data folder of an application: $XDG_DATA_HOME/<name>, else
// $HOME/.local/share/<name>.
std::string UserDataFolder(std::string_view name);

// The folder that holds the running executable, without a trailing slash; empty when the
// system cannot tell.
std::string ExecutableFolder();

class DesktopDevice : public Device {
 public:
  // Creates the data folder; throws std::runtime_error when it cannot.
  explicit DesktopDevice(DesktopDeviceOptions options);

  std::string DataFolder() const override { return dataFolder_; }
  bool NetworkReachable() const override;
  void SetNetworkReachable(bool reachable) override { network_ = reachable; }
  void OpenUrl(const std::string& url) override;
  void ShareText(const ShareRequest& request) override;
  std::string SystemLanguage() const override { return language_; }
  LocalDateTime LocalNow() const override;
  void Quit() override { quitRequested = true; }

  // The share notice to show now, if any ("" when none).
  std::string ActiveNotice() const;

 private:
  std::string dataFolder_;
  std::string language_;
  std::optional<bool> network_;
  bool openLinks_;
  LocalClock clock_;
  std::string notice_;
  double noticeUntil_ = -1;
};

}  // namespace engine
