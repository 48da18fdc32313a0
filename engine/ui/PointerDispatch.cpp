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
constexpr float kListWheelStep = 60;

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

void RaycastIn(const GameObject& object, const UiNode& parent, Vec2 p, const Rect* clip, GameObject*& hit) {
  if (!object.ActiveSelf() || object.IsDestroyed()) return;
  UiNode node = UiGeometry::ChildNode(parent, object);
  Rect localClip;
  if (ClipsAsViewport(object)) {
    localClip = clip ? Intersect(*clip, UiGeometry::Bounds(node)) : UiGeometry::Bounds(node);
    clip = &localClip;
  }
  if ((!clip || clip->Contains(p)) && IsRaycastTarget(object) && UiGeometry::Contains(node, p))
    hit = const_cast<GameObject*>(&object);
  for (GameObject* child : object.Children()) RaycastIn(*child, node, p, clip, hit);
}

// The topmost enabled raycast target under a canvas point: the last one drawn.
GameObject* Raycast(const Scene& scene, Vec2 p, Vec2 canvasSize) {
  GameObject* hit = nullptr;
  scene.ForEachObject([&](GameObject& object) {
    if (!object.GetComponent<Canvas>() || !object.ActiveInHierarchy()) return;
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
  for (GameObject* o = target; o; o = o->Parent())
    if (EnabledOn<Button>(*o) || EnabledOn<Toggle>(*o) || EnabledOn<Dropdown>(*o)) return o;
  return nullptr;
}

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

// Pointers kept between events are only used while the object is still in the scene.
bool Alive(const Scene& scene, const GameObject* object) {
  if (!object) return false;
  bool found = false;
  scene.ForEachObject([&](GameObject& o) { found = found || &o == object; });
  return found && !object->IsDestroyed();
}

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
  for (auto view = views.rbegin(); view != views.rend(); ++view) {
    if (!view->pixels.Contains(screen)) continue;
    Vec2 world = view->ScreenToWorld(screen);
    GameObject* best = nullptr;
    int bestOrder = 0;
    scene.ForEachObject([&](GameObject& o) {
      auto* touch = o.GetComponent<TouchArea>();
      if (!touch || !touch->IsActiveAndEnabled()) return;
      auto* sprite = o.GetComponent<SpriteRenderer>();
      if (!view->Sees(sprite ? sprite->layer : ~0u)) return;
      std::optional<Rect> area = WorldView::LocalArea(o);
      if (!area) return;
      std::optional<Affine> inverse = WorldView::WorldMatrix(o).Inverse();
      if (!inverse || !area->Contains(inverse->Apply(world))) return;
      int order = sprite ? sprite->sortingOrder : 0;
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

struct PointerDispatcher::State {
  bool pressing = false;
  Vec2 pressCanvas;
  GameObject* target = nullptr;
  GameObject* control = nullptr;
  GameObject* scroll = nullptr;
  bool dragging = false;
  bool gui = false;
  GameObject* list = nullptr;  // the drop-down whose open list took the press
  float listScrollStart = 0;
  bool listDragging = false;
  GameObject* touch = nullptr;  // the touch area where the touch began
};

void PointerDispatcher::Reset() {
  down_ = false;
  state_ = std::make_shared<State>();
}

std::string PointerDispatcher::Dispatch(Scene& scene, const std::vector<PointerEvent>& events, int screenWidth, int screenHeight) {
  if (!state_) state_ = std::make_shared<State>();
  State& s = *state_;
  Screen::SetSize(screenWidth, screenHeight);
  Ui::LayoutAll(scene);
  Vec2 canvasSize = UiGeometry::CanvasSize(screenWidth, screenHeight);
  std::string lastHit;

  auto setPressed = [&](bool pressed) {
    if (!Alive(scene, s.control)) return;
    if (auto* b = s.control->GetComponent<Button>()) b->SetPressed(pressed && b->interactable);
  };
  auto endPress = [&]() {
    setPressed(false);
    if (s.dragging && Alive(scene, s.scroll))
      if (auto* sr = s.scroll->GetComponent<ScrollRect>()) sr->EndDrag();
    s = State{};
  };

  for (const PointerEvent& e : events) {
    position_ = e.position;
    Vec2 p = UiGeometry::ScreenToCanvas(e.position, screenWidth, screenHeight);
    switch (e.type) {
      case PointerEvent::Type::Down: {
        if (s.pressing) endPress();
        down_ = true;
        s.pressing = true;
        s.pressCanvas = p;
        std::string hit;
        // World objects hear every touch, whatever the UI does with it.
        if (GameObject* area = TouchAreaAt(scene, e.position, screenWidth, screenHeight)) {
          s.touch = area;
          hit = area->Name();
          Guarded("TouchArea.OnTouchBegan", [&] {
            if (auto* t = area->GetComponent<TouchArea>()) t->OnTouchBegan();
          });
        }
        std::vector<Dropdown*> open = OpenDropdowns(scene);
        if (!open.empty()) {
          // An open list takes the whole screen's taps: on it to choose, elsewhere to close.
          Dropdown* d = open.back();
          if (DropdownList::Compute(*d, canvasSize).list.Contains(p)) {
            s.list = &d->Owner();
            s.listScrollStart = d->ListScroll();
          } else {
            for (Dropdown* each : open) each->Close();
          }
          lastHit = d->Owner().Name();
          break;
        }
        if (GuiPass::CoversPoint(e.position)) {
          s.gui = true;
          lastHit = "GUI";
          break;
        }
        s.target = Raycast(scene, p, canvasSize);
        s.control = ControlFor(s.target);
        s.scroll = ScrollFor(s.target);
        setPressed(true);
        if (s.control) hit = s.control->Name();
        else if (s.target) hit = s.target->Name();
        lastHit = hit;
        break;
      }
      case PointerEvent::Type::Move: {
        if (!s.pressing) break;
        float moved = std::hypot(p.x - s.pressCanvas.x, p.y - s.pressCanvas.y);
        if (s.list) {
          if (!Alive(scene, s.list)) break;
          auto* d = s.list->GetComponent<Dropdown>();
          if (!d) break;
          if (moved > kDragThreshold) s.listDragging = true;
          if (s.listDragging) d->SetListScroll(s.listScrollStart + (p.y - s.pressCanvas.y));
          break;
        }
        if (s.gui || !s.target) break;
        if (!s.dragging && moved > kDragThreshold && Alive(scene, s.scroll)) {
          if (auto* sr = s.scroll->GetComponent<ScrollRect>()) {
            s.dragging = true;
            setPressed(false);
            sr->BeginDrag(s.pressCanvas);
          }
        }
        if (s.dragging) {
          if (Alive(scene, s.scroll))
            if (auto* sr = s.scroll->GetComponent<ScrollRect>()) sr->Drag(p);
          break;
        }
        if (Alive(scene, s.control)) setPressed(IsSelfOrDescendant(Raycast(scene, p, canvasSize), s.control));
        break;
      }
      case PointerEvent::Type::Up: {
        down_ = false;
        if (!s.pressing) break;
        if (s.touch && Alive(scene, s.touch)) {
          GameObject* area = s.touch;
          Guarded("TouchArea.OnTouchEnded", [&] {
            if (auto* t = area->GetComponent<TouchArea>()) t->OnTouchEnded();
          });
        }
        if (s.list) {
          if (Alive(scene, s.list) && !s.listDragging) {
            GameObject* owner = s.list;
            Guarded("Dropdown.onValueChanged", [&] {
              if (auto* d = owner->GetComponent<Dropdown>()) d->TapList(p);
            });
          }
          s = State{};
          break;
        }
        if (!s.gui && !s.dragging && Alive(scene, s.control) &&
            IsSelfOrDescendant(Raycast(scene, p, canvasSize), s.control)) {
          GameObject* control = s.control;
          setPressed(false);
          if (auto* b = EnabledOn<Button>(*control)) {
            Guarded("Button.onClick " + control->Name(), [&] { b->Click(); });
          } else if (auto* t = EnabledOn<Toggle>(*control); t && t->interactable) {
            Guarded("Toggle.onValueChanged " + control->Name(), [&] { t->SetIsOn(!t->IsOn()); });
          } else if (auto* d = EnabledOn<Dropdown>(*control); d && d->interactable) {
            d->Open();
          }
        }
        endPress();
        break;
      }
      case PointerEvent::Type::Wheel: {
        if (e.wheel == 0) break;
        std::vector<Dropdown*> open = OpenDropdowns(scene);
        if (!open.empty()) {
          Dropdown* d = open.back();
          if (DropdownList::Compute(*d, canvasSize).list.Contains(p)) d->SetListScroll(d->ListScroll() - e.wheel * kListWheelStep);
          break;
        }
        if (GuiPass::CoversPoint(e.position)) break;
        if (GameObject* scrollObject = ScrollFor(Raycast(scene, p, canvasSize)))
          if (auto* sr = scrollObject->GetComponent<ScrollRect>()) sr->Scroll(e.wheel);
        break;
      }
    }
  }
  return lastHit;
}

}  // namespace engine
