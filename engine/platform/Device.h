#pragma once
// Platform services behind one interface: a desktop implementation and a recording fake
// for tests (RecordingDevice). Game code reaches the current device with Device::Get().

#include <string>
#include <vector>

namespace engine {

struct LocalDateTime {
  int year = 2026, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

struct ShareRequest {
  std::string subject;
  std::string text;
  std::string chooser;
  // Desktop: the notice once the text is on the clipboard, in the game's language; empty
  // for the engine's own words.
  std::string copiedNotice{};
};

class Device {
 public:
  virtual ~Device() = default;
  // The persistent data folder (created if missing).
  virtual std::string DataFolder() const = 0;
  virtual bool NetworkReachable() const = 0;
  // Fixes the reachability the game sees from now on (automation `set`).
  virtual void SetNetworkReachable(bool reachable) = 0;
  // Opens a link in the browser (desktop: xdg-open, no shell, the link as one argument).
  virtual void OpenUrl(const std::string& url) = 0;
  // Desktop: the text goes to the clipboard and a short notice is shown.
  virtual void ShareText(const ShareRequest& request) = 0;
  // "English", "ChineseSimplified", "ChineseTraditional"...
  virtual std::string SystemLanguage() const = 0;
  // Local date and time now (advances with game time when set from --now).
  virtual LocalDateTime LocalNow() const = 0;
  virtual void Quit() = 0;

  // What was asked of the device in this run (both implementations record it).
  std::vector<std::string> openedUrls;
  std::vector<ShareRequest> shares;
  bool quitRequested = false;

  static Device& Get();
  // Null when no device is installed.
  static Device* GetOrNull();
  // The application installs its device; tests install a RecordingDevice. Non-owning.
  static void Set(Device* device);
};

}  // namespace engine
