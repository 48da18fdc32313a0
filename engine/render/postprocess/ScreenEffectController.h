#pragma once
// Base of the screen effects that sit on the glass in front of a camera's picture (drops,
// bubbles, frost): an overall opacity, play, stop and is-playing. The scene data names
// the camera; the effect changes that camera's picture only.

#include <cstdint>

#include "engine/render/Camera.h"

namespace engine {

class ScreenEffectController : public PostProcessEffect {
 public:
  const Camera* camera = nullptr;  // the picture it covers; set by the scene data

  float Opacity() const { return opacity_; }
  void SetOpacity(float opacity);
  // Starts from a clear glass; playing again restarts.
  void Play();
  // Clears the glass at once.
  void Stop();
  bool IsPlaying() const { return playing_; }

  const Camera* TargetCamera() const override { return camera; }
  std::uint64_t Revision() const override { return revision_; }

 protected:
  virtual void OnPlay() {}
  virtual void OnStop() {}
  void Touch() { ++revision_; }

 private:
  float opacity_ = 1;
  bool playing_ = false;
  std::uint64_t revision_ = 0;
};

}  // namespace engine
