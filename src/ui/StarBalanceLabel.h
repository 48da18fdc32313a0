#pragma once
// A label that shows the star balance (CommonLib::gStarNum) and follows it: whatever
// spends or grants stars, the number on screen is the one that counts.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "src/common/CommonLib.h"

class StarBalanceLabel : public engine::Component {
  ENGINE_COMPONENT(StarBalanceLabel)
 public:
  void Start() override { Apply(); }
  void Update() override {
    if (CommonLib::gStarNum != shown_) Apply();
  }

 private:
  void Apply() {
    shown_ = CommonLib::gStarNum;
    if (auto* label = Owner().GetComponent<engine::Text>()) label->text = std::to_string(shown_);
  }
  int shown_ = 0;
};
