#pragma once
// The advertising service: a banner and a process-wide rewarded video. All events are
// delivered on the main thread, from the frame loop, never inside the call that caused
// them. A shown video reports opening, started, completed (watched to the end), rewarded
// and closed, in that order; a video closed early reports only opening, started and closed.
// Implementations: FakeAdService (scriptable, shows nothing: unit tests) and HouseAdService
// (the same script, with our own adverts that the application shows).

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct AdReward {
  std::string type = "coins";
  double amount = 1;
};

// Thrown by Setup in "broken" mode: a platform error while setting up the service.
struct AdPlatformError : std::exception {
  explicit AdPlatformError(std::string m) : message(std::move(m)) {}
  const char* what() const noexcept override { return message.c_str(); }
  std::string message;
};

class AdService {
 public:
  virtual ~AdService() = default;

  // Banner.
  virtual void CreateBanner(const std::string& adUnitId) = 0;  // shows itself once loaded
  virtual void DestroyBanner() = 0;
  virtual bool BannerVisible() const = 0;

  // Rewarded video (one per process).
  virtual void Setup() = 0;  // may throw AdPlatformError
  virtual void LoadRewardedVideo(const std::string& adUnitId) = 0;
  virtual bool IsRewardedVideoLoaded() const = 0;
  virtual void ShowRewardedVideo() = 0;

  // Events (set by the scene that uses them; cleared when it goes).
  std::function<void()> onLoaded;
  std::function<void(const std::string& message)> onFailedToLoad;
  std::function<void()> onOpening;
  std::function<void()> onStarted;
  std::function<void()> onCompleted;  // watched to the end; before onRewarded and onClosed
  std::function<void()> onClosed;
  std::function<void(const AdReward&)> onRewarded;
  std::function<void()> onLeftApplication;
  void ClearEvents() { onLoaded = {}; onFailedToLoad = {}; onOpening = {}; onStarted = {}; onCompleted = {}; onClosed = {}; onRewarded = {}; onLeftApplication = {}; }

  // Every call and event, for automation `platform` ("load:unit", "loaded", "rewarded"...).
  std::vector<std::string> events;

  static AdService& Get();  // throws std::logic_error when none is installed
  static AdService* GetOrNull();
  static void Set(AdService* service);  // non-owning
};

}  // namespace engine
