#include "src/game/PicturePrefetch.h"

void PicturePrefetch::Update(double now, const std::function<std::string(engine::XorShift128&)>& nextPicture) {
  const engine::XorShift128 state = engine::Random::Snapshot();
  if (!(state == seen_)) {
    seen_ = state;
    seenSince_ = now;
    guessed_ = false;
    return;
  }
  if (guessed_ || now - seenSince_ < kSettleSeconds) return;
  guessed_ = true;
  engine::XorShift128 copy = state;
  std::string picture = nextPicture(copy);
  if (picture == held_.Path()) return;
  // The load queues the pixels on the background decoder; holding the handle keeps them.
  held_ = picture.empty() ? engine::Sprite() : engine::Resources::LoadSpriteAhead(picture);
}

void PicturePrefetch::Release() { held_ = engine::Sprite(); }
