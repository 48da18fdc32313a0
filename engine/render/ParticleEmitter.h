#pragma once
// A simple particle emitter in canvas space (drawn with the UI, at its object's place in
// the hierarchy): particles are born at `rate` per second (plus Burst), live `lifetime`
// seconds, fly from the object's centre at `speed` units/s in a direction within `spread`
// degrees around `direction`, fall with `gravity`, and change size and colour linearly
// from start to end over their life.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"

namespace engine {

class ParticleEmitter : public Component {
  ENGINE_COMPONENT(ParticleEmitter)
 public:
  Sprite sprite;  // none: a soft round dot
  float rate = 20;
  float lifetime = 1.5f;
  // 0 to 1: each particle lives up to this share less than `lifetime`, so that particles born
  // together do not all grow, fade and go as one.
  float lifetimeSpread = 0;
  float speedMin = 100, speedMax = 300;  // canvas units per second
  float direction = 90;                  // degrees, 90 is up
  float spread = 360;
  float gravity = 0;                     // canvas units per second², downwards
  float sizeStart = 40, sizeEnd = 10;    // canvas units
  Color colorStart = Color::White();
  Color colorEnd{1, 1, 1, 0};
  Vec2 emitArea{0, 0};  // births spread over this rectangle around the centre
  bool emitting = true;
  int maxParticles = 500;

  struct Particle {
    Vec2 position;  // canvas units relative to the emitter's centre
    Vec2 velocity;
    float age = 0;
    float life = 1;
    float rotation = 0;
  };
  void Burst(int count);
  void Clear() { particles_.clear(); }
  const std::vector<Particle>& Particles() const { return particles_; }
  void Update() override;

 private:
  std::vector<Particle> particles_;
  float pending_ = 0;
};

}  // namespace engine
