#pragma once
// Internal (used by the Application's frame loop, step 2): turns pointer events into UI
// clicks, drags, wheel scrolls, toggle and drop-down taps, and touch-began/ended on world
// TouchAreas. Screen pixels, y down.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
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
  struct State;
  struct Batch;
  // One handler per kind of event; a Down returns the name of what took it.
  std::string OnDown(const Batch& batch, const PointerEvent& e);
  void OnMove(const Batch& batch, const PointerEvent& e);
  void OnUp(const Batch& batch, const PointerEvent& e);
  void OnWheel(const Batch& batch, const PointerEvent& e);
  void SetControlPressed(bool pressed);
  void EndPress();
  // A tap completed on the control: a button clicks, a toggle flips, a drop-down opens.
  static void Activate(GameObject& control);

  Vec2 position_{};
  bool down_ = false;
  std::shared_ptr<State> state_;
};

}  // namespace engine
