#pragma once
// The pixels of one camera's viewport, handed to post-process effects.

#include <cstdint>
#include <vector>

namespace engine {

class RenderTarget {
 public:
  RenderTarget(int width, int height) : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height) {}
  // Keeps the buffer's memory when the size shrinks or stays.
  void Resize(int width, int height) {
    width_ = width;
    height_ = height;
    fromSource_ = false;
    pixels_.resize(static_cast<std::size_t>(width) * height);
  }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // ARGB8888, row-major, top row first; one uint32 per pixel: 0xAARRGGBB, the layout of
  // the frame itself, so reading it and drawing it back are plain copies.
  std::vector<std::uint32_t>& Pixels() {
    if (fromSource_) {
      pixels_.assign(source_.begin(), source_.end());
      fromSource_ = false;
    }
    return pixels_;
  }
  const std::vector<std::uint32_t>& Pixels() const { return fromSource_ ? source_ : pixels_; }
  std::uint32_t* Row(int y) { return Pixels().data() + static_cast<std::size_t>(y) * width_; }
  // The camera's picture as drawn, before any effect (kept by SetSource).
  const std::vector<std::uint32_t>& Source() const { return source_; }
  // Takes the current pixels as the picture as drawn, under `key`.
  void SetSource(std::uint64_t key) {
    source_ = Pixels();
    sourceKey_ = key;
  }
  // The pixels are to start as the picture as drawn again: they are copied from it when
  // first asked for, so an effect that writes every pixel from the source can skip that
  // copy (see LeftToSource).
  void LeaveToSource() { fromSource_ = source_.size() == static_cast<std::size_t>(width_) * height_; }
  // Pixels() would still be a copy of Source(): an effect that writes every pixel may read
  // Source() and write into Overwrite() instead.
  bool LeftToSource() const { return fromSource_; }
  std::vector<std::uint32_t>& Overwrite() {
    fromSource_ = false;
    return pixels_;
  }
  // Identifies the camera's picture as drawn, before any effect: equal keys, equal pixels.
  // Still effects cache their result under it.
  std::uint64_t SourceKey() const { return sourceKey_; }
  void SetSourceKey(std::uint64_t key) { sourceKey_ = key; }

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
  std::vector<std::uint32_t> source_;
  bool fromSource_ = false;
  std::uint64_t sourceKey_ = 0;
};

}  // namespace engine
