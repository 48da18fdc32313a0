/*
 * Hands queued pictures to a single worker thread, with mutex_ guarding the queue, the stop flag
 * and current_, but not held during a decode, so queueing need not wait for one.
 */
#include "engine/resources/BackgroundDecoder.h"

#include "engine/render/SpriteData.h"

namespace engine {

BackgroundDecoder::~BackgroundDecoder() {
  std::shared_ptr<PendingPixels> current;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
    current = current_;
  }
  wake_.notify_all();
  if (current) current->Hurry();
  if (thread_.joinable()) thread_.join();
}

void BackgroundDecoder::Queue(std::weak_ptr<PendingPixels> pending) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(pending));
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

void BackgroundDecoder::Run() {
  for (;;) {
    std::shared_ptr<PendingPixels> next;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      // Null when the picture has already been released; the entry is still removed.
      next = queue_.front().lock();
      queue_.pop_front();
      current_ = next;
    }
    if (next) next->DecodeIfWaiting();
    std::lock_guard lock(mutex_);
    // next still holds the picture here, so a last release happens after the lock is gone.
    current_.reset();
  }
}

}  // namespace engine
