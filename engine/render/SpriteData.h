#pragma once
// What a Sprite handle points to: the picture's pixels as an RGBA surface (kept for the
// software renderer, post-processing and tests) and an identity for the per-renderer
// texture caches. GPU textures are created lazily by each RenderDevice that draws the
// sprite and owned by that device, so they never outlive their renderer.
//
// A picture loaded from a file knows its size from the file's header; its pixels are
// decoded by a background thread, or by the first Pixels() call if that comes first, so
// objects that start hidden cost nothing at start-up. Once a texture holds them they are
// let go (a renderer keeps its own copy) and decoded again if ever asked for.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "engine/render/SdlHandles.h"
#include "engine/resources/Resources.h"

namespace engine {

class PixelSpares;

// Pixels on their way from a file, shared by the sprite and the decoding thread.
class PendingPixels {
 public:
  // `unhurried`: a picture wanted later, whose decode on the decoding thread pauses
  // between slices of rows so that it never holds a core for long.
  // `spares`: memory a decode takes its pixels' from when it holds some of their size.
  PendingPixels(std::string name, std::string file, int width, int height, std::shared_ptr<PixelSpares> spares,
                bool unhurried = false)
      : name_(std::move(name)),
        file_(std::move(file)),
        width_(width),
        height_(height),
        unhurried_(unhurried),
        spares_(std::move(spares)) {}
  // The decoding thread: decodes unless that has begun elsewhere.
  void DecodeIfWaiting();
  // The rest of an unhurried decode goes without pauses (the pixels are wanted now, or
  // the decoding thread stops).
  void Hurry();
  // The pixels, decoded now unless the decoding thread has them or is at it. A file that
  // does not decode gives a transparent picture of its size, with a warning.
  SurfacePtr Take();
  // Decoded (or failed): Take() would not wait.
  bool Done();

 private:
  enum class State { Waiting, Decoding, Done };
  SurfacePtr Decode(std::string& error);
  // Between slices of an unhurried decode: waits for the next frame, unless hurried.
  void Pause();

  const std::string name_;
  const std::string file_;
  const int width_;
  const int height_;
  const bool unhurried_;
  const std::shared_ptr<PixelSpares> spares_;
  std::mutex mutex_;
  std::condition_variable done_;
  std::atomic<bool> hurry_{false};
  State state_ = State::Waiting;
  SurfacePtr result_;
  std::string error_;
};

struct SpriteData {
  explicit SpriteData(SurfacePtr pixels);
  // A picture from a file (`name` is its resource name, for messages); pixels it lets go
  // are kept in `spares` for a later decode.
  SpriteData(std::string name, std::string file, int width, int height, std::shared_ptr<PendingPixels> pending,
             std::shared_ptr<PixelSpares> spares);
  ~SpriteData();
  SpriteData(const SpriteData&) = delete;
  SpriteData& operator=(const SpriteData&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // SDL_PIXELFORMAT_RGBA32, never null. Only the main thread draws, so only it asks.
  SDL_Surface* Pixels() const;
  bool HoldsPixels() const { return surface_ != nullptr; }
  // Pixels() would not wait for a decode.
  bool PixelsReady() const;
  // Lets the pixels go when the file can give them again: a picture from a file whose
  // pixels were never changed in memory (version 0).
  void ReleasePixels() const;

  const std::uint64_t id;     // unique for the process, never reused
  std::uint32_t version = 0;  // bump after changing the pixels so textures are refreshed

 private:
  mutable SurfacePtr surface_;
  mutable std::shared_ptr<PendingPixels> pending_;
  std::shared_ptr<PixelSpares> spares_;
  std::string name_;  // both empty for pixels made in memory
  std::string file_;
  int width_ = 0;
  int height_ = 0;
};

// A sprite made from pixels in memory (generated pictures, tests). The surface is
// converted to RGBA when it has another format.
Sprite MakeSprite(std::string path, SurfacePtr pixels);

}  // namespace engine
