#pragma once
// The pixels of one camera's viewport, handed to post-process effects.

#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {

// Pixels of a target: x0, y0 inclusive, x1, y1 exclusive.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

class RenderTarget {
 public:
  RenderTarget(int width, int height) : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height) {}
  // Keeps the buffer's memory when the size shrinks or stays.
  void Resize(int width, int height) {
    width_ = width;
    height_ = height;
    fromSource_ = false;
    differAnywhere_ = true;
    pixels_.resize(static_cast<std::size_t>(width) * height);
  }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // ARGB8888, row-major, top row first; one uint32 per pixel: 0xAARRGGBB, the layout of
  // the frame itself, so reading it and drawing it back are plain copies. Asked for to
  // change, they may change anywhere.
  std::vector<std::uint32_t>& Pixels() {
    if (fromSource_) Restore();
    differAnywhere_ = true;
    return pixels_;
  }
  const std::vector<std::uint32_t>& Pixels() const { return fromSource_ ? source_ : pixels_; }
  std::uint32_t* Row(int y) { return Pixels().data() + static_cast<std::size_t>(y) * width_; }
  // The pixels, for an effect that changes them inside `box` alone (within the target);
  // so long as every effect does, the renderer draws again only such boxes.
  std::uint32_t* PixelsIn(const PixelBox& box) {
    if (fromSource_) Restore();
    if (!differAnywhere_ && !box.Empty()) differ_.push_back(box);
    return pixels_.data();
  }
  // Where the pixels may differ from Source(): a few boxes, or, when null, anywhere.
  const std::vector<PixelBox>* Differing() const { return differAnywhere_ || fromSource_ ? nullptr : &differ_; }
  // The camera's picture as drawn, before any effect (kept by SetSource).
  const std::vector<std::uint32_t>& Source() const { return source_; }
  // Takes the current pixels as the picture as drawn, under `key`.
  void SetSource(std::uint64_t key) {
    if (fromSource_) Restore();
    source_ = pixels_;
    differ_.clear();
    differAnywhere_ = false;
    sourceKey_ = key;
  }
  // The pixels are to start as the picture as drawn again: they are copied from it when
  // first asked for (only where they may differ from it), so an effect that writes every
  // pixel from the source can skip that copy (see LeftToSource).
  void LeaveToSource() { fromSource_ = source_.size() == static_cast<std::size_t>(width_) * height_; }
  // Pixels() would still be a copy of Source(): an effect that writes every pixel may read
  // Source() and write into Overwrite() instead.
  bool LeftToSource() const { return fromSource_; }
  std::vector<std::uint32_t>& Overwrite() {
    fromSource_ = false;
    differAnywhere_ = true;
    return pixels_;
  }
  // Identifies the camera's picture as drawn, before any effect: equal keys, equal pixels.
  // Still effects cache their result under it.
  std::uint64_t SourceKey() const { return sourceKey_; }
  void SetSourceKey(std::uint64_t key) { sourceKey_ = key; }

 private:
  // The pixels made the picture as drawn again, copied only where they may differ.
  void Restore() {
    fromSource_ = false;
    if (differAnywhere_) {
      pixels_.assign(source_.begin(), source_.end());
    } else {
      for (const PixelBox& b : differ_)
        for (int y = b.y0; y < b.y1; ++y) {
          const std::size_t at = static_cast<std::size_t>(y) * width_ + b.x0;
          std::memcpy(pixels_.data() + at, source_.data() + at, static_cast<std::size_t>(b.x1 - b.x0) * 4);
        }
    }
    differ_.clear();
    differAnywhere_ = false;
  }

  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
  std::vector<std::uint32_t> source_;
  bool fromSource_ = false;
  // The pixels equal the source but inside differ_, unless differAnywhere_.
  std::vector<PixelBox> differ_;
  bool differAnywhere_ = true;
  std::uint64_t sourceKey_ = 0;
};

}  // namespace engine
