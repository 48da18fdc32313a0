#pragma once
// Holds the picture the quiz will most likely show next, so that the background decoder
// has its pixels before the change and the change's frame decodes nothing; the decode
// pauses between slices, so it never takes a core for a frame's time. The guess
// draws from a copy of the random state the real draw will use; a wrong guess costs one
// wasted decode, never a different game: the picture is still drawn at the change.

#include <functional>
#include <string>

#include "engine/core/Random.h"
#include "engine/resources/Resources.h"

class PicturePrefetch {
 public:
  // How long the random state must stand still before a guess: the wrong-answer and
  // prompt sequences draw every few frames and would start a decode per draw, and the
  // frames right after a change have enough to do.
  static constexpr double kSettleSeconds = 0.5;

  // Once a frame. `nextPicture` names the picture the next draw would show, drawing from
  // the copy it is given ("" when there is none).
  void Update(double now, const std::function<std::string(engine::XorShift128&)>& nextPicture);
  void Release();
  // The picture held, "" when none.
  const std::string& Held() const { return held_.Path(); }
  const engine::Sprite& HeldSprite() const { return held_; }

 private:
  engine::XorShift128 seen_;
  double seenSince_ = 0;
  bool guessed_ = false;  // for the state in `seen_`
  engine::Sprite held_;
};
