#pragma once
// A scriptable advertising service. Modes: fill (banner and videos load and play), no-fill
// (loads fail with a service message), network-error (loads fail with "Network Error"),
// broken (Setup throws AdPlatformError; loads fail). Also fails with "Network Error" while
// the device has no network. A shown video plays for videoSeconds of game time; with the
// close-early action it closes halfway without completing or rewarding; CloseVideo closes it
// at once the same way (the player's close control).
// Events are queued and delivered by Deliver, which the application calls once per frame
// with the service's clock: never inside the call that caused them, at the earliest in the
// next frame.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/AdService.h"

namespace engine {

enum class AdMode { Fill, NoFill, NetworkError, Broken };
enum class AdAction { Watch, CloseEarly };

std::optional<AdMode> ParseAdMode(std::string_view text);   // "fill", "no-fill"...
std::optional<AdAction> ParseAdAction(std::string_view text);  // "watch", "close-early"

class FakeAdService : public AdService {
 public:
  static constexpr double kLoadSeconds = 0.1;
  static constexpr const char* kNoFillMessage = "No fill";

  explicit FakeAdService(AdMode mode = AdMode::Fill, double videoSeconds = 5) : mode_(mode), videoSeconds_(videoSeconds) {}

  void SetMode(AdMode mode) { mode_ = mode; }
  AdMode Mode() const { return mode_; }
  void SetAction(AdAction action) { action_ = action; }
  void SetVideoSeconds(double seconds) { videoSeconds_ = seconds; }
  AdReward reward;  // paid by a watched video

  void CreateBanner(const std::string& adUnitId) override;
  void DestroyBanner() override;
  bool BannerVisible() const override { return bannerVisible_; }
  // Created, loading and sure to show: the outcome of a load is known when it starts (the
  // mode and the network then), so a banner that will fail is never coming.
  bool BannerComing() const { return bannerComing_; }

  void Setup() override;
  void LoadRewardedVideo(const std::string& adUnitId) override;
  bool IsRewardedVideoLoaded() const override { return loaded_; }
  void ShowRewardedVideo() override;
  bool VideoShowing() const { return showing_; }
  // Closes the video being shown before its end: closed follows, without completed or
  // rewarded. Nothing happens when no video shows or it has already ended.
  void CloseVideo();
  // Seconds of the shown video played so far and its length.
  double VideoElapsed() const { return showing_ ? now_ - videoStart_ : 0; }
  double VideoSeconds() const { return videoSeconds_; }
  // The clock of the last Deliver.
  double Now() const { return now_; }

  // Delivers the queued events that are due at game time `now` in frame `frame`, in the
  // order they were queued; each handler runs inside the engine's exception boundary.
  void Deliver(double now, std::uint64_t frame);

 private:
  struct Pending {
    double due = 0;
    std::uint64_t notBeforeFrame = 0;
    std::function<void()> fire;
    std::uint64_t video = 0;  // the shown video an event ends; 0 for others
  };
  void Queue(double delaySeconds, std::function<void()> fire, std::uint64_t video = 0);
  void QueueClosed();
  std::optional<std::string> LoadFailure() const;

  AdMode mode_;
  AdAction action_ = AdAction::Watch;
  double videoSeconds_;
  bool loaded_ = false;
  bool loading_ = false;
  bool showing_ = false;
  bool bannerVisible_ = false;
  bool bannerComing_ = false;
  std::uint64_t bannerRequest_ = 0;  // a banner destroyed before it loaded stays hidden
  std::deque<Pending> queue_;
  double now_ = 0;
  std::uint64_t frame_ = 0;
  double videoStart_ = 0;
  std::uint64_t videoCount_ = 0;
};

}  // namespace engine
