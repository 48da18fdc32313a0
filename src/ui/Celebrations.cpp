/*
 * Runs a timed show in which every frame may launch a rocket and then moves all shells on by the
 * same time step. A shell eases up to its top, turns its rocket object into a spark emitter, and
 * is dropped once its time is over. The shell list holds plain pointers to child objects, so an
 * entry and its object are removed in the same step.
 */
#include "src/ui/Celebrations.h"

#include "engine/core/Time.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace {

// Sets both the sparks' lifetime and the moment Update removes the rocket, so the two stay in
// step.
constexpr float kSparkSeconds = 1.4f;

// Colours repeat in launch order: with three colours, index 3 takes the first again. The fallback
// for an empty list also avoids a remainder by zero.
engine::Color ShellColour(const std::vector<engine::Color>& colours, int index) {
  if (colours.empty()) return engine::Color::Hex(0xF5B83D);
  return colours[static_cast<std::size_t>(index) % colours.size()];
}

}  // namespace

void FireworksShow::Launch() {
  // Positions count from the centre of the owner's rectangle. At 1080 x 1920 a rocket starts at y
  // -960, at most 324 from the middle, and peaks between about 38 and 614. A size that is not
  // positive falls back to the reference size.
  const engine::Vec2 size = Owner().Rect().sizeDelta;
  const float width = size.x > 0 ? size.x : engine::Canvas::kReferenceWidth;
  const float height = size.y > 0 ? size.y : engine::Canvas::kReferenceHeight;
  Shell shell;
  shell.from = {random_.Range(-0.3f, 0.3f) * width, -height / 2};
  shell.to = {shell.from.x + random_.Range(-0.12f, 0.12f) * width, random_.Range(0.02f, 0.32f) * height};
  shell.rise = riseSeconds * random_.Range(0.75f, 1.35f);
  engine::GameObject& rocket = Owner().AddChild("Rocket");
  auto& rect = rocket.Rect();
  rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 0.5f};
  rect.anchoredPosition = shell.from;
  rect.sizeDelta = {34, 70};
  auto& head = rocket.AddComponent<engine::Image>();
  head.sprite = spark;
  head.color = ShellColour(colours, launched_);
  head.raycastTarget = false;
  head.preserveAspect = false;
  shell.object = &rocket;
  shells_.push_back(shell);
  ++launched_;
}

// Must run once per shell, since each call adds another emitter and flash; the flag set here keeps
// Update from calling it again. The rocket object is reused, so the sparks start where it stopped.
void FireworksShow::Burst(Shell& shell) {
  shell.burst = true;
  engine::GameObject& rocket = *shell.object;
  auto* head = rocket.GetComponent<engine::Image>();
  const engine::Color colour = head ? head->color : ShellColour(colours, 0);
  if (head) head->SetEnabled(false);
  auto& sparks = rocket.AddComponent<engine::ParticleEmitter>();
  sparks.sprite = spark;
  sparks.emitting = false;
  sparks.speedMin = 260;
  sparks.speedMax = 560;
  sparks.spread = 360;
  sparks.gravity = 280;
  sparks.lifetime = kSparkSeconds;
  sparks.lifetimeSpread = 0.35f;
  sparks.sizeStart = 44;
  sparks.sizeEnd = 10;
  sparks.colorStart = colour;
  // Green and blue drop faster than red, so white would end at (1, 0.7, 0.5) while its alpha goes
  // to 0.
  sparks.colorEnd = {colour.r, colour.g * 0.7f, colour.b * 0.5f, 0};
  sparks.Burst(sparksPerShell);
  // A white-hot core that dies first.
  engine::GameObject& flash = rocket.AddChild("Flash");
  flash.Rect().anchorMin = flash.Rect().anchorMax = flash.Rect().pivot = {0.5f, 0.5f};
  auto& core = flash.AddComponent<engine::ParticleEmitter>();
  core.sprite = spark;
  core.emitting = false;
  core.speedMin = 60;
  core.speedMax = 220;
  core.gravity = 120;
  core.lifetime = 0.6f;
  core.sizeStart = 60;
  core.sizeEnd = 20;
  core.colorStart = engine::Color::White();
  core.colorEnd = {1, 1, 0.8f, 0};
  core.Burst(sparksPerShell / 3);
}

void FireworksShow::Update() {
  const float dt = engine::Time::Delta();
  // The show opens with a salvo, so that the sky is never empty for long.
  if (launched_ == 0)
    for (int i = 0; i < 3; ++i) Launch();
  // The countdown starts at 0, so the first frame adds a fourth rocket to the salvo of three.
  untilNext_ -= dt;
  if (untilNext_ <= 0) {
    Launch();
    untilNext_ = launchInterval * random_.Range(0.7f, 1.3f);
  }
  for (Shell& shell : shells_) {
    shell.age += dt;
    if (!shell.burst) {
      const float t = shell.age >= shell.rise ? 1 : shell.age / shell.rise;
      // Slows the rocket towards its top: halfway through the time it has covered three quarters
      // of the way.
      const float eased = 1 - (1 - t) * (1 - t);
      shell.object->Rect().anchoredPosition = shell.from + (shell.to - shell.from) * eased;
      if (t >= 1) Burst(shell);
    }
  }
  // A shell with a rise of 0.75 s goes at age 2.25 s.
  std::erase_if(shells_, [](const Shell& shell) {
    if (shell.age < shell.rise + kSparkSeconds + 0.1f) return false;
    engine::Destroy(*shell.object);
    return true;
  });
}
