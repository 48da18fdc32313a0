#pragma once
// Small motion components for scene data: a spinning loading image and the pop-in of a
// dialog each time it is shown.

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

class Spinner : public engine::Component {
  ENGINE_COMPONENT(Spinner)
 public:
  float degreesPerSecond = -270;
  void Update() override { Owner().GetTransform().localRotation += degreesPerSecond * engine::Time::Delta(); }
};

// Scales its object from 0.9 to 1 over `seconds` whenever it becomes active again: a
// component sees that it was off when its previous update was not in the previous frame.
class PopIn : public engine::Component {
  ENGINE_COMPONENT(PopIn)
 public:
  float seconds = 0.15f;
  float startScale = 0.9f;
  void Update() override {
    std::uint64_t frame = engine::Time::FrameCount();
    if (lastFrame_ + 1 != frame) elapsed_ = 0;
    lastFrame_ = frame;
    float t = elapsed_ >= seconds ? 1.0f : elapsed_ / seconds;
    float eased = 1 - (1 - t) * (1 - t);
    float scale = startScale + (1 - startScale) * eased;
    Owner().GetTransform().localScale = {scale, scale};
    elapsed_ += engine::Time::Delta();
  }

 private:
  std::uint64_t lastFrame_ = 0;
  float elapsed_ = 0;
};
