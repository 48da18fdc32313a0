/*
 * Creates, moves and removes an emitter's particles. Update ages and moves the living, drops the
 * expired, then turns elapsed time into births through Burst, which calls Spawn until maxParticles
 * is reached. Removing first frees places for the same step's births.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Particles draw from their own generator: effects must not shift the game's random draws.
XorShift128& ParticleRandom() {
  static XorShift128 random(0x5EED);
  return random;
}

ParticleEmitter::Particle Spawn(const ParticleEmitter& e) {
  XorShift128& rnd = ParticleRandom();
  ParticleEmitter::Particle p;
  p.position = {rnd.Range(-e.emitArea.x / 2, e.emitArea.x / 2), rnd.Range(-e.emitArea.y / 2, e.emitArea.y / 2)};
  float angle = (e.direction + rnd.Range(-e.spread / 2, e.spread / 2)) * 3.14159265358979f / 180.0f;
  float speed = rnd.Range(std::min(e.speedMin, e.speedMax), std::max(e.speedMin, e.speedMax));
  p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
  float life = e.lifetime;
  // Lifetime 1.5 with spread 0.4 gives 0.9 to 1.5 seconds.
  if (e.lifetimeSpread > 0) life *= 1 - std::clamp(e.lifetimeSpread, 0.0f, 1.0f) * rnd.Range(0.0f, 1.0f);
  p.life = std::max(0.001f, life);
  p.rotation = rnd.Range(0.0f, 360.0f);
  return p;
}
}  // namespace

void ParticleEmitter::Burst(int count) {
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) particles_.push_back(Spawn(*this));
}

void ParticleEmitter::Update() {
  float dt = Time::Delta();
  if (dt <= 0) return;
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position = p.position + p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  if (!emitting || rate <= 0) {
    pending_ = 0;
    return;
  }
  // The fraction of a birth carries over: rate 20 at 0.016 s adds 0.32 per step, so the fourth
  // step reaches 1.28, bears one and keeps 0.28. Births refused at maxParticles are lost, not
  // owed.
  pending_ += rate * dt;
  int births = static_cast<int>(pending_);
  pending_ -= births;
  Burst(births);
}

}  // namespace engine
