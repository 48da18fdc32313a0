// Short moments that tell the player how it went, none of which holds up input: the answer
// row flashing green and the points floating up after a right answer, the clock pulsing
// and ticking through its last ten seconds.

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/common/CommonLib.h"
#include "src/common/Utf8.h"
#include "src/game/MainSceneProgram.h"

namespace {

constexpr float kPi = 3.14159265f;

void SetAlpha(engine::GameObject& o, float alpha) {
  if (auto* image = o.GetComponent<engine::Image>()) image->color.a = alpha;
  for (engine::GameObject* child : o.Children())
    if (auto* label = child->GetComponent<engine::Text>()) label->color.a = alpha;
}

void SetLabel(engine::GameObject& o, const std::string& text) {
  if (engine::GameObject* child = o.FindChild("Text"))
    if (auto* label = child->GetComponent<engine::Text>()) label->text = text;
}

}  // namespace

void MainSceneProgram::ShowRightAnswerMoment(const std::string& answer, int points) {
  const int moment = ++gRightMoment;
  engine::Scene& scene = engine::SceneManager::Current();
  if (engine::GameObject* flash = scene.FindIncludingInactive("RightFlash")) {
    // As wide as the answer's cells: 104 each with 12 between, and a rim.
    const auto cells = static_cast<float>(Utf8::Length(answer));
    flash->Rect().sizeDelta.x = cells * 116 - 12 + 28;
    SetLabel(*flash, answer);
    StartSequence(FadeMoment(*flash, moment, 0.5, 0));
  }
  if (engine::GameObject* rise = scene.FindIncludingInactive("PointsFloat")) {
    // A moment that replaces a rising one starts from the same place, not from mid-air.
    if (!gPointsFloatRest) gPointsFloatRest = rise->Rect().anchoredPosition;
    rise->Rect().anchoredPosition = *gPointsFloatRest;
    SetLabel(*rise, "+" + std::to_string(points));
    StartSequence(FadeMoment(*rise, moment, 0.9, 260));
  }
}

engine::Sequence MainSceneProgram::FadeMoment(engine::GameObject& object, int moment, double seconds, float rise) {
  const engine::Vec2 start = object.Rect().anchoredPosition;
  object.SetActive(true);
  double elapsed = 0;
  while (elapsed < seconds && moment == gRightMoment) {
    const auto t = static_cast<float>(elapsed / seconds);
    object.Rect().anchoredPosition = {start.x, start.y + rise * t};
    // Full for the first half, then fading out.
    SetAlpha(object, t < 0.5f ? 1.0f : 2.0f * (1.0f - t));
    co_await engine::NextFrame();
    elapsed += engine::Time::Delta();
  }
  object.Rect().anchoredPosition = start;
  if (moment == gRightMoment) object.SetActive(false);
}

void MainSceneProgram::ClockWarning() {
  if (gTimerAddFlag || gTimer <= 0 || gTimer > 10) return;
  CommonLib::PlaySoundEffect(gClockTickAudio);
  if (engine::GameObject* pill = engine::SceneManager::Current().Find("TimerPill")) StartSequence(PulseClock(*pill));
}

engine::Sequence MainSceneProgram::PulseClock(engine::GameObject& pill) {
  constexpr double kSeconds = 0.3;
  double elapsed = 0;
  while (elapsed < kSeconds) {
    const float grow = 0.14f * std::sin(kPi * static_cast<float>(elapsed / kSeconds));
    pill.GetTransform().localScale = {1 + grow, 1 + grow};
    co_await engine::NextFrame();
    elapsed += engine::Time::Delta();
  }
  pill.GetTransform().localScale = {1, 1};
}
