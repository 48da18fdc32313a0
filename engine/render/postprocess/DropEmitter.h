#pragma once
// Where a drop controller's drops come from: one per child object of the controller.
// Sizes are fractions of the picture's height; positions are spread over the picture.

#include "engine/core/GameObject.h"

namespace engine {

class DropEmitter : public Component {
  ENGINE_COMPONENT(DropEmitter)
 public:
  enum class Kind {
    Simple,   // sits on the glass, fades after its life
    Flowing,  // runs down the glass and leaves a trail of small drops behind
    Bubble,   // swells, drifts up a little and bursts
  };
  Kind kind = Kind::Simple;
  int maxCount = 10;     // drops alive at once at most
  float rate = 6;        // new drops per second while there is room
  float sizeMin = 0.025f, sizeMax = 0.06f;
  int sizeSteps = 4;     // sizes from min to max: each size's look is made once
  float lifetime = 4;    // seconds
};

}  // namespace engine
