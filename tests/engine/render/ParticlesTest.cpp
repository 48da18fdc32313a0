/*
 * Drives a particle emitter by hand, frame by frame, and checks how many particles live, how far
 * they fly, how long they last and where they are drawn. The first test takes one emitter through
 * several stages, each starting from the particles and settings the previous one left. The second
 * switches steady emission off and uses bursts alone, so lifetimes can be read without time
 * passing.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "tests/engine/RenderTestSupport.h"

using namespace engine;

namespace {

void Frames(ParticleEmitter& emitter, int count) {
  for (int i = 0; i < count; ++i) {
    // The new frame time is counted from Time::Now(), so the clock goes on from wherever it stood.
    FrameLoop::BeginFrame(Time::Now() + 1.0 / 60, 1.0f / 60, false);
    emitter.Update();
  }
}

TEST(RenderParticles, RateAndLifetimeSetHowManyLive) {
  Scene scene("Particles");
  GameObject& canvas = engine::UiBuild::AddCanvas(scene);
  GameObject& o = engine::UiBuild::AddUi(canvas, "Sparkles", {100, 100});
  auto& emitter = o.AddComponent<ParticleEmitter>();
  emitter.rate = 30;
  emitter.lifetime = 1;
  emitter.speedMin = emitter.speedMax = 120;
  emitter.direction = 0;
  emitter.spread = 0;
  // Births accumulate at 30 a second; after the first second as many die as are born.
  const struct {
    int frames;
    int minAlive, maxAlive;
  } steps[] = {{30, 14, 16}, {30, 29, 31}, {120, 29, 31}};
  // The steps add up: after 30 frames (half a second) about 15 are alive, after 60 about 30, and
  // after 180 still about 30.
  for (const auto& s : steps) {
    Frames(emitter, s.frames);
    int alive = static_cast<int>(emitter.Particles().size());
    EXPECT_GE(alive, s.minAlive);
    EXPECT_LE(alive, s.maxAlive);
  }
  // Each has flown 120 units a second along the direction, for its age.
  for (const auto& p : emitter.Particles()) {
    EXPECT_NEAR(p.position.x, 120 * p.age, 0.5f);
    EXPECT_NEAR(p.position.y, 0, 0.01f);
    EXPECT_LT(p.age, 1);
  }
  emitter.emitting = false;
  // One frame more than the one-second lifetime, so that even the youngest particle has expired.
  Frames(emitter, 61);
  EXPECT_TRUE(emitter.Particles().empty());
  emitter.maxParticles = 10;
  // A burst works while emission is off, but maxParticles caps it: 25 asked for, 10 alive.
  emitter.Burst(25);
  EXPECT_EQ(emitter.Particles().size(), 10u);

  // They draw with the UI, at the emitter's place.
  rendertest::SoftwareTarget target(540, 960);
  FrameRenderer renderer(target.Renderer());
  emitter.colorStart = emitter.colorEnd = Color::White();
  emitter.sizeStart = emitter.sizeEnd = 60;
  emitter.Clear();
  emitter.Burst(1);
  renderer.Render(scene, 540, 960, 0);
  // The particle has not moved yet, so it covers the centre of the screen; 100 pixels higher lies
  // well outside its 60 units.
  EXPECT_GT(target.Pixel(270, 480).r, 200);
  EXPECT_EQ(target.Pixel(270, 380).r, 0);
}

TEST(RenderParticles, LifetimeSpreadShortensSomeLives) {
  Scene scene("Particles");
  GameObject& o = engine::UiBuild::AddUi(engine::UiBuild::AddCanvas(scene), "Dust", {100, 100});
  auto& emitter = o.AddComponent<ParticleEmitter>();
  emitter.emitting = false;
  emitter.lifetime = 2;
  emitter.lifetimeSpread = 0.5f;
  emitter.Burst(200);
  // These starting values make an empty burst fail the gap check below, since 0 - 2 is negative.
  float shortest = 2, longest = 0;
  for (const auto& p : emitter.Particles()) {
    shortest = std::min(shortest, p.life);
    longest = std::max(longest, p.life);
  }
  // The spread only shortens: 2 * (1 - 0.5) = 1 is the least a life can be.
  EXPECT_GE(shortest, 1.0f);
  EXPECT_LE(longest, 2.0f);
  EXPECT_GT(longest - shortest, 0.5f) << "lives differ";
  // Without a spread every particle lives the lifetime.
  emitter.Clear();
  emitter.lifetimeSpread = 0;
  emitter.Burst(5);
  for (const auto& p : emitter.Particles()) EXPECT_EQ(p.life, 2.0f);
}

}  // namespace
