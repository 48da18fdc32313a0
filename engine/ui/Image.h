#pragma once
#include "engine/resources/Resources.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A sprite drawn stretched to the object's rectangle, tinted by `color`. With no sprite, a
// plain rectangle of `color` is drawn (a solid panel); `cornerRadius` > 0 rounds it.
// fillAmount < 1 draws a horizontal fill from the left (bars).
class Image : public Graphic {
  ENGINE_COMPONENT(Image)
 public:
  Sprite sprite;
  bool drawWhenNoSprite = true;
  float cornerRadius = 0;   // canvas units; only for the no-sprite rectangle
  float fillAmount = 1;     // 0..1
  bool preserveAspect = false;
};

}  // namespace engine
