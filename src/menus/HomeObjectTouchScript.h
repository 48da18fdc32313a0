#pragma once
// Touch feedback of a sprite object of the home scene (the start object, the title
// words): while touched it shows objectTouchSprite and shrinks by objectTouchScale; the
// release is reported to the home controller, wherever the finger lifts.

#include "engine/render/SpriteRenderer.h"

class HomeSceneProgram;

class HomeObjectTouchScript : public engine::TouchArea {
  ENGINE_COMPONENT(HomeObjectTouchScript)

 public:
  engine::Sprite objectTouchSprite;  // none keeps the object's own sprite
  float objectTouchScale = 0.75f;

  void Start() override;
  void OnTouchBegan() override;
  void OnTouchEnded() override;

 private:
  engine::Sprite objectNormalSprite;  // none when the object has no sprite renderer
  HomeSceneProgram* gMainProgram = nullptr;
};
