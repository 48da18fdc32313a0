#pragma once
// On the home scene's camera: keeps a world unit at 100 canvas units whatever the screen
// shape, so the title words and the start object stay where the centred layout expects
// them (a taller screen shows more background above and below).

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

class HomeCameraFit : public engine::Component {
  ENGINE_COMPONENT(HomeCameraFit)
 public:
  void Start() override { Fit(); }
  void Update() override { Fit(); }

 private:
  void Fit() {
    if (auto* camera = Owner().GetComponent<engine::Camera>()) camera->orthographicSize = engine::Ui::CanvasHeight() / 200;
  }
};
