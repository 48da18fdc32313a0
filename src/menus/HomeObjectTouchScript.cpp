/*
 * Passes the touches on its object to the home controller, which changes the sprite and scale and
 * plays the click; the script itself only supplies the sprites and the factor, and does nothing
 * without a controller.
 */
#include "src/menus/HomeObjectTouchScript.h"

#include "engine/core/Scene.h"
#include "src/menus/HomeSceneProgram.h"

void HomeObjectTouchScript::Start() {
  if (auto* main = engine::SceneManager::Current().Find("MainProgramObj"))
    gMainProgram = main->GetComponent<HomeSceneProgram>();
  if (auto* renderer = Owner().GetComponent<engine::SpriteRenderer>()) objectNormalSprite = renderer->sprite;
}

void HomeObjectTouchScript::OnTouchBegan() {
  if (gMainProgram) gMainProgram->ObjectTouchProcess(Owner(), objectTouchSprite, objectTouchScale);
}

void HomeObjectTouchScript::OnTouchEnded() {
  if (gMainProgram) gMainProgram->ObjectReleaseProcess(Owner(), objectNormalSprite, objectTouchScale);
}
