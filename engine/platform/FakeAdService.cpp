/*
 * Simulates a banner and a rewarded video by queuing closures that Deliver runs in later frames.
 * Each request settles its outcome from the mode, the action and the device's network when it is
 * called, and notes itself in events; the callbacks come afterwards. Load, show and close share
 * loaded_, loading_ and showing_: showing uses up the loaded video, so every further showing needs
 * another load.
 */
#include "engine/platform/FakeAdService.h"

#include <stdexcept>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"

namespace engine {
namespace {

// Without a device the mode alone decides.
bool DeviceOffline() {
  Device* device = Device::GetOrNull();
  return device && !device->NetworkReachable();
}

// std::to_string writes six decimals, so 10 gives "10.000000", is stripped to "10." and then loses
// its point; 2.5 ends as "2.5". The point stops the stripping before it reaches the zeros of the
// whole part.
std::string AmountText(double amount) {
  std::string s = std::to_string(amount);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

std::optional<AdMode> ParseAdMode(std::string_view text) {
  if (text == "fill") return AdMode::Fill;
  if (text == "no-fill") return AdMode::NoFill;
  if (text == "network-error") return AdMode::NetworkError;
  if (text == "broken") return AdMode::Broken;
  return std::nullopt;
}

std::optional<AdAction> ParseAdAction(std::string_view text) {
  if (text == "watch") return AdAction::Watch;
  if (text == "close-early") return AdAction::CloseEarly;
  return std::nullopt;
}

// The delay counts from the clock of the last Deliver. With frame_ at 7, even a zero delay waits
// for frame 8.
void FakeAdService::Queue(double delaySeconds, std::function<void()> fire, std::uint64_t video) {
  queue_.push_back({now_ + delaySeconds, frame_ + 1, std::move(fire), video});
}

void FakeAdService::QueueClosed() {
  Queue(0, [this] {
    showing_ = false;
    events.push_back("closed");
    if (onClosed) onClosed();
  });
}

// showing_ stays true until the queued closing runs. That closing carries video number 0, so a
// second call finds nothing to erase and cannot queue another.
void FakeAdService::CloseVideo() {
  if (!showing_) return;
  const std::uint64_t video = videoCount_;
  const auto before = queue_.size();
  // Takes out completed, rewarded and closed together; opening and started carry 0 and still
  // arrive.
  std::erase_if(queue_, [video](const Pending& p) { return p.video == video; });
  if (queue_.size() == before) return;  // its end is already on the way
  events.push_back("close-requested");
  QueueClosed();
}

std::optional<std::string> FakeAdService::LoadFailure() const {
  switch (mode_) {
    case AdMode::Fill: break;
    case AdMode::NoFill: return std::string(kNoFillMessage);
    case AdMode::NetworkError: return std::string("Network Error");
    case AdMode::Broken: return std::string("Internal error: the service is not set up");
  }
  if (DeviceOffline()) return std::string("Network Error");
  return std::nullopt;
}

void FakeAdService::CreateBanner(const std::string& adUnitId) {
  events.push_back("banner:create:" + adUnitId);
  // The closure acts only if its number is still the latest. Create, destroy, create gives 1, 2,
  // 3: the first load finds 3 and does nothing.
  std::uint64_t request = ++bannerRequest_;
  auto failure = LoadFailure();
  bannerComing_ = !failure;
  Queue(kLoadSeconds, [this, request, failure] {
    if (request != bannerRequest_) return;
    bannerComing_ = false;
    if (failure) {
      events.push_back("banner:failed:" + *failure);
    } else {
      bannerVisible_ = true;
      events.push_back("banner:shown");
    }
  });
}

void FakeAdService::DestroyBanner() {
  events.push_back("banner:destroy");
  ++bannerRequest_;
  bannerVisible_ = false;
  bannerComing_ = false;
}

void FakeAdService::Setup() {
  events.push_back("setup");
  if (mode_ == AdMode::Broken) throw AdPlatformError("the advertising platform could not be initialised");
}

void FakeAdService::LoadRewardedVideo(const std::string& adUnitId) {
  events.push_back("load:" + adUnitId);
  if (loaded_ || loading_) return;  // one video per process: a second load changes nothing
  loading_ = true;
  auto failure = LoadFailure();
  Queue(kLoadSeconds, [this, failure] {
    // Cleared before the callbacks, so a failure handler can ask for a new load at once.
    loading_ = false;
    if (failure) {
      events.push_back("failed:" + *failure);
      if (onFailedToLoad) onFailedToLoad(*failure);
    } else {
      loaded_ = true;
      events.push_back("loaded");
      if (onLoaded) onLoaded();
    }
  });
}

void FakeAdService::ShowRewardedVideo() {
  if (!loaded_ || showing_) {
    events.push_back(showing_ ? "show:already-showing" : "show:not-loaded");
    return;
  }
  events.push_back("show");
  loaded_ = false;
  showing_ = true;
  videoStart_ = now_;
  const std::uint64_t video = ++videoCount_;
  Queue(0, [this] {
    events.push_back("opening");
    if (onOpening) onOpening();
  });
  Queue(0, [this] {
    events.push_back("started");
    if (onStarted) onStarted();
  });
  auto closed = [this] {
    showing_ = false;
    events.push_back("closed");
    if (onClosed) onClosed();
  };
  if (action_ == AdAction::Watch) {
    // Copied at the start: changing reward while the video plays does not alter what this showing
    // pays.
    AdReward paid = reward;
    // The three ending events fall due together, so the order of these calls is what puts
    // completed before rewarded and closed last.
    Queue(
        videoSeconds_,
        [this] {
          events.push_back("completed");
          if (onCompleted) onCompleted();
        },
        video);
    Queue(
        videoSeconds_,
        [this, paid] {
          events.push_back("rewarded:" + paid.type + ":" + AmountText(paid.amount));
          if (onRewarded) onRewarded(paid);
        },
        video);
    Queue(videoSeconds_, closed, video);
  } else {
    // A 5 second video closes at 2.5 seconds.
    Queue(videoSeconds_ / 2, closed, video);
  }
}

void FakeAdService::Deliver(double now, std::uint64_t frame) {
  // Set before any handler runs, so what handlers queue is timed from this frame.
  now_ = now;
  frame_ = frame;
  // Only what is due and was queued before this frame; handlers may queue more, which waits.
  // A vector, which allocates nothing while empty: this runs every frame.
  std::vector<Pending> due;
  // Due events leave queue_ before any of them runs, because a handler may add to or erase from
  // it, which would invalidate this iterator.
  for (auto it = queue_.begin(); it != queue_.end();) {
    if (frame >= it->notBeforeFrame && Time::Reached(now, it->due)) {
      due.push_back(std::move(*it));
      it = queue_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& event : due) Guarded("advertising event", event.fire);
}

}  // namespace engine
