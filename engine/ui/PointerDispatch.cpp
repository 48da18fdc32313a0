/*
 * Turns presses, moves, releases and wheel steps into calls on controls, scroll views, drop-down
 * lists and touch areas. OnDown decides who takes a press: touch areas are told first, then an
 * open drop-down list, the GUI pass and the canvases are tried in that order, and the result is
 * kept in State. OnMove and OnUp work from those stored handles and raycast again just to see
 * whether the pointer is still over the pressed control. Dispatch prepares what the handlers rely
 * on: the state, the layout and the Batch.
 */
#include "engine/ui/PointerDispatch.h"

#include <cmath>

#include "engine/core/Guard.h"
#include "engine/core/Scene.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiPass.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/DropdownList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

namespace {

// A press that moves further than this (canvas units) is a drag, not a tap.
constexpr float kDragThreshold = 12;
// Canvas units an open drop-down list moves per wheel step.
constexpr float kListWheelStep = 60;

// One enabled Graphic with the flag set is enough. Text clears the flag in its constructor, so by
// default a label lets the press through to the graphic behind it.
bool IsRaycastTarget(const GameObject& object) {
  for (auto& c : object.Components())
    if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->Enabled() && g->raycastTarget) return true;
  return false;
}

Rect Intersect(Rect a, Rect b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Walks the tree depth first in drawing order and overwrites `hit` on every match, so the last
// match wins. An inactive or destroyed object hides its whole subtree from the search.
void RaycastIn(const GameObject& object, const UiNode& parent, Vec2 p, const Rect* clip, GameObject*& hit) {
  if (!object.ActiveSelf() || object.IsDestroyed()) return;
  UiNode node = UiGeometry::ChildNode(parent, object);
  Rect localClip;
  // Nested viewports narrow the clip to their common part. `clip` is this call's own copy of the
  // pointer, so the narrower rectangle reaches the children but not the siblings.
  if (ClipsAsViewport(object)) {
    localClip = clip ? Intersect(*clip, UiGeometry::Bounds(node)) : UiGeometry::Bounds(node);
    clip = &localClip;
  }
  if ((!clip || clip->Contains(p)) && IsRaycastTarget(object) && UiGeometry::Contains(node, p))
    hit = const_cast<GameObject*>(&object);
  // Children are visited even when the point misses this object, because a child may extend beyond
  // its parent's rectangle.
  for (GameObject* child : object.Children()) RaycastIn(*child, node, p, clip, hit);
}

// The topmost enabled raycast target under a canvas point: the last one drawn.
GameObject* Raycast(const Scene& scene, Vec2 p, Vec2 canvasSize) {
  GameObject* hit = nullptr;
  scene.ForEachObject([&](GameObject& object) {
    if (!object.GetComponent<Canvas>() || !object.ActiveInHierarchy()) return;
    // A canvas nested in another is already reached by the recursion from the outer one; starting
    // from it again would test it twice and out of order.
    if (object.Parent() && UiGeometry::CanvasOf(*object.Parent())) return;
    UiNode node = UiGeometry::CanvasNode(object, canvasSize);
    for (GameObject* child : object.Children()) RaycastIn(*child, node, p, nullptr, hit);
  });
  return hit;
}

template <class T>
T* EnabledOn(const GameObject& object) {
  auto* c = object.GetComponent<T>();
  return c && c->Enabled() ? c : nullptr;
}

// The control that handles a press on `target`: the nearest Button, Toggle or Dropdown.
GameObject* ControlFor(GameObject* target) {
  // Starts at the target itself, so a press on an image inside a button finds the button.
  // Interactability is not looked at here: a control that is enabled but not interactable still
  // takes the press.
  for (GameObject* o = target; o; o = o->Parent())
    if (EnabledOn<Button>(*o) || EnabledOn<Toggle>(*o) || EnabledOn<Dropdown>(*o)) return o;
  return nullptr;
}

// Searched separately from the control, so a button inside a scroll view yields both and the press
// can still become a drag.
GameObject* ScrollFor(GameObject* target) {
  for (GameObject* o = target; o; o = o->Parent())
    if (EnabledOn<ScrollRect>(*o)) return o;
  return nullptr;
}

bool IsSelfOrDescendant(const GameObject* object, const GameObject* ancestor) {
  for (const GameObject* o = object; o; o = o->Parent())
    if (o == ancestor) return true;
  return false;
}

// Not a pure query: it also closes lists whose drop-down is no longer active and enabled. The
// result is in scene order, and callers treat the last entry as the one on top.
std::vector<Dropdown*> OpenDropdowns(const Scene& scene) {
  std::vector<Dropdown*> open;
  scene.ForEachObject([&](GameObject& o) {
    auto* d = o.GetComponent<Dropdown>();
    if (!d || !d->IsOpen()) return;
    // A list whose drop-down was switched off goes with it.
    if (d->IsActiveAndEnabled()) open.push_back(d);
    else d->Close();
  });
  return open;
}

// The topmost touch area under a screen point: the highest camera that has one there,
// then the highest sorting order, then the last in hierarchy order.
GameObject* TouchAreaAt(const Scene& scene, Vec2 screen, int width, int height) {
  std::vector<CameraView> views = WorldView::Cameras(scene, width, height);
  // Goes from the last camera to the first and stops at the first one that finds a touch area; a
  // camera whose pixels do not hold the point is skipped.
  for (auto view = views.rbegin(); view != views.rend(); ++view) {
    if (!view->pixels.Contains(screen)) continue;
    Vec2 world = view->ScreenToWorld(screen);
    GameObject* best = nullptr;
    int bestOrder = 0;
    scene.ForEachObject([&](GameObject& o) {
      auto* touch = o.GetComponent<TouchArea>();
      if (!touch || !touch->IsActiveAndEnabled()) return;
      auto* sprite = o.GetComponent<SpriteRenderer>();
      // Without a sprite there is no layer to test, so all layer bits are passed.
      if (!view->Sees(sprite ? sprite->layer : ~0u)) return;
      std::optional<Rect> area = WorldView::LocalArea(o);
      if (!area) return;
      // The point is taken into the object's own frame, so rotated and scaled areas are tested
      // exactly. A matrix without an inverse, such as one with zero scale, cannot be hit.
      std::optional<Affine> inverse = WorldView::WorldMatrix(o).Inverse();
      if (!inverse || !area->Contains(inverse->Apply(world))) return;
      int order = sprite ? sprite->sortingOrder : 0;
      // `>=` lets a later object win a tie: with orders 3, 5 and 5 the third object is chosen.
      if (!best || order >= bestOrder) {
        best = &o;
        bestOrder = order;
      }
    });
    if (best) return best;
  }
  return nullptr;
}

}  // namespace

// What a press in progress holds on to; every object through a handle, since a handler
// may destroy it or load another scene between events.
struct PointerDispatcher::State {
  bool pressing = false;
  Vec2 pressCanvas;
  ObjectHandle target;
  ObjectHandle control;
  ObjectHandle scroll;
  // Set once the press has turned into a scroll drag; from then on it cannot end as a tap.
  bool dragging = false;
  // The GUI pass took the press, so moves and the release leave the canvases alone.
  bool gui = false;
  ObjectHandle list;  // the drop-down whose open list took the press
  float listScrollStart = 0;
  bool listDragging = false;
  ObjectHandle touch;  // the touch area where the touch began
};

// One batch of events: the scene and the screen they are read against.
struct PointerDispatcher::Batch {
  Scene& scene;
  int width;
  int height;
  Vec2 canvasSize;
  Vec2 Canvas(Vec2 screen) const { return UiGeometry::ScreenToCanvas(screen, width, height); }
  GameObject* RaycastAt(Vec2 canvas) const { return Raycast(scene, canvas, canvasSize); }
};

// Swaps in a fresh state without ending the press: no release, drag end or touch end is delivered
// to the objects it held.
void PointerDispatcher::Reset() {
  down_ = false;
  state_ = std::make_shared<State>();
}

std::string PointerDispatcher::Dispatch(Scene& scene, const std::vector<PointerEvent>& events, int screenWidth, int screenHeight) {
  // The handlers dereference state_ without a check, so it has to exist before the loop.
  if (!state_) state_ = std::make_shared<State>();
  Screen::SetSize(screenWidth, screenHeight);
  // The layout runs once per batch, ahead of the hit tests that read the rectangles.
  Ui::LayoutAll(scene);
  const Batch batch{scene, screenWidth, screenHeight, UiGeometry::CanvasSize(screenWidth, screenHeight)};
  std::string lastHit;
  for (const PointerEvent& e : events) {
    position_ = e.position;
    switch (e.type) {
      // Each Down overwrites the result, so a later Down that hits nothing returns "" even if an
      // earlier one hit something.
      case PointerEvent::Type::Down: lastHit = OnDown(batch, e); break;
      case PointerEvent::Type::Move: OnMove(batch, e); break;
      case PointerEvent::Type::Up: OnUp(batch, e); break;
      case PointerEvent::Type::Wheel: OnWheel(batch, e); break;
    }
  }
  return lastHit;
}

// Affects Buttons alone; a Toggle or Dropdown held as the control is left as it is. A button that
// is not interactable is set to not pressed whatever is asked.
void PointerDispatcher::SetControlPressed(bool pressed) {
  if (GameObject* control = state_->control.Get())
    if (auto* b = control->GetComponent<Button>()) b->SetPressed(pressed && b->interactable);
}

void PointerDispatcher::EndPress() {
  State& s = *state_;
  SetControlPressed(false);
  if (GameObject* scroll = s.scroll.Get(); s.dragging && scroll)
    if (auto* sr = scroll->GetComponent<ScrollRect>()) sr->EndDrag();
  // Cleared last, since the steps above still read the handles and the dragging flag.
  s = State{};
}

std::string PointerDispatcher::OnDown(const Batch& batch, const PointerEvent& e) {
  State& s = *state_;
  // A second Down without an Up between them ends the first press without a click.
  if (s.pressing) EndPress();
  const Vec2 p = batch.Canvas(e.position);
  down_ = true;
  s.pressing = true;
  s.pressCanvas = p;
  // World objects hear every touch, whatever the UI does with it.
  std::string touched;
  if (GameObject* area = TouchAreaAt(batch.scene, e.position, batch.width, batch.height)) {
    s.touch = area;
    // The name is copied before the handler runs, because the handler may destroy the object.
    touched = area->Name();
    Guarded("TouchArea.OnTouchBegan", [&] {
      if (auto* t = area->GetComponent<TouchArea>()) t->OnTouchBegan();
    });
  }
  std::vector<Dropdown*> open = OpenDropdowns(batch.scene);
  if (!open.empty()) {
    // An open list takes the whole screen's taps: on it to choose, elsewhere to close.
    Dropdown* d = open.back();
    // Just the last open list can be pressed; a press outside it closes all of them. Either way
    // the function returns here, so the press that closes a list does not also reach a control
    // beneath it.
    if (DropdownList::Compute(*d, batch.canvasSize).list.Contains(p)) {
      s.list = &d->Owner();
      s.listScrollStart = d->ListScroll();
    } else {
      for (Dropdown* each : open) each->Close();
    }
    return d->Owner().Name();
  }
  if (GuiPass::CoversPoint(e.position)) {
    s.gui = true;
    return "GUI";
  }
  GameObject* target = batch.RaycastAt(p);
  GameObject* control = ControlFor(target);
  s.target = target;
  s.control = control;
  s.scroll = ScrollFor(target);
  SetControlPressed(true);
  // The most specific taker is named: the control, else the graphic that was hit, else the touch
  // area.
  if (control) return control->Name();
  if (target) return target->Name();
  return touched;
}

void PointerDispatcher::OnMove(const Batch& batch, const PointerEvent& e) {
  State& s = *state_;
  if (!s.pressing) return;
  const Vec2 p = batch.Canvas(e.position);
  const float moved = std::hypot(p.x - s.pressCanvas.x, p.y - s.pressCanvas.y);
  // Address() tells whether the press began on a list, Get() whether its object still exists. A
  // press whose list has gone is therefore still swallowed here.
  if (s.list.Address()) {
    GameObject* owner = s.list.Get();
    auto* d = owner ? owner->GetComponent<Dropdown>() : nullptr;
    if (!d) return;
    if (moved > kDragThreshold) s.listDragging = true;
    // Measured from the press, not from the last move: with the list at 40 and a press at y = 300,
    // a move to y = 330 asks for 70.
    if (s.listDragging) d->SetListScroll(s.listScrollStart + (p.y - s.pressCanvas.y));
    return;
  }
  if (s.gui || !s.target.Address()) return;
  GameObject* scroll = s.scroll.Get();
  auto* sr = scroll ? scroll->GetComponent<ScrollRect>() : nullptr;
  // Without a ScrollRect above the target, no distance turns the press into a drag, and it can
  // still end as a click. The drag begins at the press point, so the first Drag includes the
  // distance already covered.
  if (!s.dragging && moved > kDragThreshold && sr) {
    s.dragging = true;
    SetControlPressed(false);
    sr->BeginDrag(s.pressCanvas);
  }
  if (s.dragging) {
    if (sr) sr->Drag(p);
    return;
  }
  // The pressed look follows the pointer: sliding off the button releases it, sliding back presses
  // it again.
  if (GameObject* control = s.control.Get()) SetControlPressed(IsSelfOrDescendant(batch.RaycastAt(p), control));
}

void PointerDispatcher::OnUp(const Batch& batch, const PointerEvent& e) {
  State& s = *state_;
  down_ = false;
  if (!s.pressing) return;
  const Vec2 p = batch.Canvas(e.position);
  // The touch area that heard the beginning hears the end, wherever the pointer is now.
  if (GameObject* area = s.touch.Get())
    Guarded("TouchArea.OnTouchEnded", [&] {
      if (auto* t = area->GetComponent<TouchArea>()) t->OnTouchEnded();
    });
  if (s.list.Address()) {
    // A release after dragging the list chooses nothing.
    if (GameObject* owner = s.list.Get(); owner && !s.listDragging)
      Guarded("Dropdown.onValueChanged", [&] {
        if (auto* d = owner->GetComponent<Dropdown>()) d->TapList(p);
      });
    // A press on a list never set a control or scroll view, so there is nothing for EndPress to
    // undo.
    s = State{};
    return;
  }
  if (GameObject* control = s.control.Get();
      control && !s.gui && !s.dragging && IsSelfOrDescendant(batch.RaycastAt(p), control)) {
    // The button is released before its handler runs, since the handler may destroy it.
    SetControlPressed(false);
    Activate(*control);
  }
  EndPress();
}

// If one object carries several controls, an enabled Button goes before a Toggle, and a Toggle
// before a Dropdown.
void PointerDispatcher::Activate(GameObject& control) {
  if (auto* b = EnabledOn<Button>(control)) {
    Guarded("Button.onClick " + control.Name(), [&] { b->Click(); });
  } else if (auto* t = EnabledOn<Toggle>(control); t && t->interactable) {
    Guarded("Toggle.onValueChanged " + control.Name(), [&] { t->SetIsOn(!t->IsOn()); });
  } else if (auto* d = EnabledOn<Dropdown>(control); d && d->interactable) {
    d->Open();
  }
}

void PointerDispatcher::OnWheel(const Batch& batch, const PointerEvent& e) {
  if (e.wheel == 0) return;
  const Vec2 p = batch.Canvas(e.position);
  std::vector<Dropdown*> open = OpenDropdowns(batch.scene);
  if (!open.empty()) {
    Dropdown* d = open.back();
    // A positive step lowers the scroll value: from 150, one step asks for 90. With a list open,
    // the wheel does nothing elsewhere.
    if (DropdownList::Compute(*d, batch.canvasSize).list.Contains(p)) d->SetListScroll(d->ListScroll() - e.wheel * kListWheelStep);
    return;
  }
  if (GuiPass::CoversPoint(e.position)) return;
  if (GameObject* scrollObject = ScrollFor(batch.RaycastAt(p)))
    if (auto* sr = scrollObject->GetComponent<ScrollRect>()) sr->Scroll(e.wheel);
}

}  // namespace engine
