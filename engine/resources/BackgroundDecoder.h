#pragma once
// One thread that decodes loaded pictures in the order they were loaded, so that by the
// time a picture is first shown its pixels are usually ready and the main thread never
// waited for pictures it did not need yet. A picture released before its turn is skipped.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {

class PendingPixels;

class BackgroundDecoder {
 public:
  BackgroundDecoder() = default;
  ~BackgroundDecoder();  // finishes the picture at hand without pauses, drops the rest
  BackgroundDecoder(const BackgroundDecoder&) = delete;
  BackgroundDecoder& operator=(const BackgroundDecoder&) = delete;

  void Queue(std::weak_ptr<PendingPixels> pending);

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::weak_ptr<PendingPixels>> queue_;
  std::shared_ptr<PendingPixels> current_;  // the picture being decoded
  bool stopping_ = false;
  std::thread thread_;  // started by the first Queue
};

}  // namespace engine
