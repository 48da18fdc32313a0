#pragma once
// Fireworks for a new best score: rockets rise from the bottom of their object's rectangle
// and burst into a shell of coloured sparks that fall and fade. Runs while its object is
// active; each rocket is a child object that removes itself after its sparks are gone.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"

class FireworksShow : public engine::Component {
  ENGINE_COMPONENT(FireworksShow)
 public:
  engine::Sprite spark;           // one spark, tinted by the shell's colour
  float launchInterval = 0.42f;   // seconds between rockets
  float riseSeconds = 0.75f;
  int sparksPerShell = 70;
  std::vector<engine::Color> colours;

  void Update() override;
  // Rockets in the air or bursting now.
  std::size_t ShellCount() const { return shells_.size(); }

 private:
  struct Shell {
    engine::GameObject* object = nullptr;  // non-owning: a child of this object
    engine::Vec2 from, to;
    float rise = 0;  // seconds to the top
    float age = 0;
    bool burst = false;
  };
  void Launch();
  void Burst(Shell& shell);

  std::vector<Shell> shells_;
  float untilNext_ = 0;
  int launched_ = 0;
  // Its own draws: the effect must not shift the game's random numbers.
  engine::XorShift128 random_{0xF1AE};
};
