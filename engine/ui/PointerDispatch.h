#pragma once
// Internal (used by the Application's frame loop, step 2): turns pointer events into UI
// clicks, drags, wheel scrolls, toggle and drop-down taps, and touch-began/ended on world
// TouchAreas. Screen pixels, y down.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Scene;

struct PointerEvent {
  enum class Type { Down, Move, Up, Wheel };
  Type type = Type::Down;
  Vec2 position;     // screen pixels
  float wheel = 0;   // steps, positive away from the user (scroll up)
};

class PointerDispatcher {
 public:
  // Delivers the events in order to the scene. Returns, for the last Down event of this
  // batch, the name of the object that took it ("" when nothing did).
  std::string Dispatch(Scene& scene, const std::vector<PointerEvent>& events, int screenWidth, int screenHeight);
  // Where the pointer is and whether it is down (for the GUI pass).
  Vec2 Position() const { return position_; }
  bool IsDown() const { return down_; }
  // Forgets a press in progress (scene load).
  void Reset();

 private:
  Vec2 position_{};
  bool down_ = false;
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace engine
