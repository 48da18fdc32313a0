/*
 * Sets the opacity, held within 0 to 1, and the playing flag, bumping the revision before OnPlay
 * or OnStop runs.
 */
#include "engine/render/postprocess/ScreenEffectController.h"

#include <algorithm>

namespace engine {

void ScreenEffectController::SetOpacity(float opacity) {
  opacity_ = std::clamp(opacity, 0.0f, 1.0f);
  Touch();
}

void ScreenEffectController::Play() {
  playing_ = true;
  Touch();
  OnPlay();
}

void ScreenEffectController::Stop() {
  playing_ = false;
  Touch();
  OnStop();
}

}  // namespace engine
