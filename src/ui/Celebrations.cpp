#include "src/ui/Celebrations.h"

#include "engine/core/Time.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace {

constexpr float kSparkSeconds = 1.4f;

engine::Color ShellColour(const std::vector<engine::Color>& colours, int index) {
  if (colours.empty()) return engine::Color::Hex(0xF5B83D);
  return colours[static_cast<std::size_t>(index) % colours.size()];
}

}  // namespace

void FireworksShow::Launch() {
  const engine::Vec2 size = Owner().Rect().sizeDelta;
  const float width = size.x > 0 ? size.x : engine::Canvas::kReferenceWidth;
  const float height = size.y > 0 ? size.y : engine::Canvas::kReferenceHeight;
  Shell shell;
  shell.from = {random_.Range(-0.3f, 0.3f) * width, -height / 2};
  shell.to = {shell.from.x + random_.Range(-0.12f, 0.12f) * width, random_.Range(0.02f, 0.32f) * height};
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

void FireworksShow::Burst(Shell& shell) {
  shell.burst = true;
  engine::GameObject& rocket = *shell.object;
  if (auto* head = rocket.GetComponent<engine::Image>()) head->SetEnabled(false);
  const engine::Color colour = ShellColour(colours, launched_ - 1);
  auto& sparks = rocket.AddComponent<engine::ParticleEmitter>();
  sparks.sprite = spark;
  sparks.emitting = false;
  sparks.speedMin = 260;
  sparks.speedMax = 560;
  sparks.spread = 360;
  sparks.gravity = 280;
  sparks.lifetime = kSparkSeconds;
  sparks.sizeStart = 44;
  sparks.sizeEnd = 10;
  sparks.colorStart = colour;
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
  untilNext_ -= dt;
  if (untilNext_ <= 0) {
    Launch();
    untilNext_ = launchInterval * random_.Range(0.7f, 1.3f);
  }
  for (Shell& shell : shells_) {
    shell.age += dt;
    if (!shell.burst) {
      const float t = shell.age >= riseSeconds ? 1 : shell.age / riseSeconds;
      const float eased = 1 - (1 - t) * (1 - t);
      shell.object->Rect().anchoredPosition = shell.from + (shell.to - shell.from) * eased;
      if (t >= 1) Burst(shell);
    }
  }
  std::erase_if(shells_, [this](const Shell& shell) {
    if (shell.age < riseSeconds + kSparkSeconds + 0.1f) return false;
    engine::Destroy(*shell.object);
    return true;
  });
}
