#pragma once
// The device fake for tests: records every request and never opens, copies or quits
// anything. Its answers are plain fields the test sets.

#include <string>

#include "engine/platform/Device.h"
#include "engine/platform/LocalClock.h"

namespace engine {

class RecordingDevice : public Device {
 public:
  std::string dataFolder;
  bool network = true;
  std::string language = "English";
  // 2026-01-01 00:00:00 when the device is made, advancing with game time.
  LocalClock clock;
  RecordingDevice();

  std::string DataFolder() const override { return dataFolder; }
  bool NetworkReachable() const override { return network; }
  void SetNetworkReachable(bool reachable) override { network = reachable; }
  void OpenUrl(const std::string& url) override { openedUrls.push_back(url); }
  void ShareText(const ShareRequest& request) override { shares.push_back(request); }
  std::string SystemLanguage() const override { return language; }
  LocalDateTime LocalNow() const override;
  void Quit() override { quitRequested = true; }
};

}  // namespace engine
