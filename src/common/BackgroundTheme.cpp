/*
 * Turns the stored background type into what the camera and scene show. ChangeBackground first
 * settles a random type, then creates or removes the paper object, and last switches the gradient
 * on or off, so each call also clears what the previous theme left in those two places. The result
 * goes into the scene objects and gIsBackgroundDeep; gBackgroundType is only read.
 */
#include "src/common/BackgroundTheme.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "src/common/CommonLib.h"
#include "src/common/ResourceNames.h"

namespace BackgroundTheme {

// Types 2 to 5 start from white and 6 to 9 from black. ChangeBackground repeats the range 2 to 9
// and the split after 5 in its own tests, so a new gradient type has to be added in both places.
std::vector<engine::GradientBackdrop::Key> GradientKeys(int type) {
  using Key = engine::GradientBackdrop::Key;
  const engine::Color white = engine::Color::White();
  const engine::Color black = engine::Color::Black();
  const engine::Color skyBlue{0, 0.658824f, 1, 1};
  switch (type) {
    case 2: return {Key{white, 0}, Key{{0.627451f, 1, 1, 1}, 0.2f}, Key{skyBlue, 1}};
    case 3: return {Key{white, 0}, Key{{1, 0.470588f, 1, 1}, 1}};
    case 4: return {Key{white, 0}, Key{{0.392157f, 1, 0.392157f, 1}, 1}};
    case 5: return {Key{white, 0}, Key{{1, 1, 0.392157f, 1}, 1}};
    case 6: return {Key{black, 0}, Key{{0, 0, 0.627451f, 1}, 0.5f}, Key{skyBlue, 1}};
    case 7: return {Key{black, 0}, Key{{0.901961f, 0, 0.901961f, 1}, 1}};
    case 8: return {Key{black, 0}, Key{{0, 0.901961f, 0, 1}, 1}};
    case 9: return {Key{black, 0}, Key{{0.901961f, 0.901961f, 0, 1}, 1}};
    default: return {};
  }
}

}  // namespace BackgroundTheme

void CommonLib::ChangeBackground(engine::Camera& pMainCamera) {
  engine::GameObject& cameraObject = pMainCamera.Owner();
  engine::GradientBackdrop* sky = cameraObject.GetComponent<engine::GradientBackdrop>();
  // Every scene's main camera carries the backdrop; one made here keeps a scene without it
  // from losing its theme.
  if (!sky) sky = &cameraObject.AddComponent<engine::GradientBackdrop>();

  int type = gBackgroundType;
  if (type == BackgroundTheme::kRandom) {
    engine::Random::InitState(engine::NewGuidHash());
    // The upper bound is exclusive, giving 1 to 9. The draw stays in the local variable, so
    // gBackgroundType remains 0 and the next call draws again.
    type = engine::Random::Range(1, 10);
  }

  engine::Scene& scene = cameraObject.OwnerScene() ? *cameraObject.OwnerScene() : engine::SceneManager::Current();
  engine::GameObject* paper = scene.Find(BackgroundTheme::kPaperObjectName);
  if (type == BackgroundTheme::kPaper) {
    gIsBackgroundDeep = false;
    if (!paper) paper = &scene.CreateRoot(std::string(BackgroundTheme::kPaperObjectName));
    // Set on a paper object found in the scene as well as on a new one, so both end up with the
    // same size and place.
    paper->GetTransform().localScale = {1.12f, 1.42f};
    paper->GetTransform().localPosition = {-0.1f, 0};
    engine::SpriteRenderer* renderer = paper->GetComponent<engine::SpriteRenderer>();
    if (!renderer) renderer = &paper->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = engine::Resources::LoadSprite(ResourceNames::kPaperBackground);
    renderer->sortingOrder = -1;
  } else if (paper) {
    // Any other theme, plain colours included, drops the paper, which could otherwise cover it.
    engine::Destroy(*paper);
  }

  if (type >= 2 && type <= 9) {
    sky->SetEnabled(true);
    gIsBackgroundDeep = type > 5;
    sky->keys = BackgroundTheme::GradientKeys(type);
    return;
  }
  // Reached by paper, the plain types and unknown values. Without this, a gradient from an earlier
  // call would stay on; paper and unknown values leave the camera colour as it was.
  sky->SetEnabled(false);
  if (type == BackgroundTheme::kPlainBlack) pMainCamera.backgroundColor = engine::Color::Black();
  if (type == BackgroundTheme::kPlainWhite) pMainCamera.backgroundColor = engine::Color::White();
}
