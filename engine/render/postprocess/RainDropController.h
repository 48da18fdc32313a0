#pragma once
// Drops on the glass in front of a camera's picture, from the DropEmitter children of the
// controller's object: simple drops, drops that run down leaving a trail, or bubbles.
// Drops move with game time (Update) and are drawn onto the picture (Apply).

#include <cstdint>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/postprocess/DropEmitter.h"
#include "engine/render/postprocess/DropLens.h"
#include "engine/render/postprocess/ScreenEffectController.h"

namespace engine {

class RainDropController : public ScreenEffectController {
  ENGINE_COMPONENT(RainDropController)
 public:
  struct Drop {
    const DropEmitter* emitter = nullptr;
    DropEmitter::Kind kind = DropEmitter::Kind::Simple;
    float x = 0, y = 0;  // fractions of the picture's width and height
    float radius = 0;    // fraction of the picture's height, fully grown
    float age = 0, life = 1;
    float phase = 0;     // own rhythm of a flowing drop
    float sinceTrail = 0;
    std::uint32_t id = 0;  // never 0 once on the glass
  };

  const std::vector<Drop>& Drops() const { return drops_; }
  const std::vector<Drop>& Trail() const { return trail_; }

  void Update() override;
  void Apply(RenderTarget& target, double time) override;
  bool Active() const override;
  void InspectFields(FieldWriter& out) const override;

 protected:
  void OnPlay() override;
  void OnStop() override;

 private:
  // The active emitters, into emitters_.
  const std::vector<DropEmitter*>& Emitters();
  void Spawn(const DropEmitter& emitter, bool anyAge);
  void Step(float dt);

  std::vector<Drop> drops_;
  std::vector<Drop> trail_;  // small drops left behind by flowing ones
  std::vector<float> pending_;  // births owed, by emitter
  std::vector<std::uint32_t> source_;  // the picture under the drops, reused
  // Kept from frame to frame, so that a frame allocates nothing for them.
  std::vector<DropEmitter*> emitters_;
  std::vector<DropShape> shapes_;
  std::vector<DropShape> sizes_;  // of drops that may show, whose looks are made ahead
  DropPainter painter_;
  XorShift128 random_{0xD20Fu};
  std::uint32_t lastId_ = 0;
  std::uint32_t NextId();
};

}  // namespace engine
