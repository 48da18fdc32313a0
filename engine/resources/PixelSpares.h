#pragma once
// Internal: the pixel memory of a decoded picture let go, kept for the next decode of its
// size. Giving a large picture's memory back to the system costs about half a
// millisecond, and fresh memory faults in page by page as a decode first writes it; the
// quiz decodes its pictures, all of one size, one after another. Shared by the main
// thread, which lets pixels go, and the decoding thread.

#include <mutex>

#include "engine/render/SdlHandles.h"

namespace engine {

class PixelSpares {
 public:
  // An RGBA32 surface of that size, its rows packed, holding some earlier picture's
  // pixels; null when none is kept.
  SurfacePtr Take(int width, int height);
  // Keeps a large RGBA32 surface with packed rows in place of the one kept; others go.
  void Give(SurfacePtr surface);

 private:
  std::mutex mutex_;
  SurfacePtr kept_;
};

}  // namespace engine
