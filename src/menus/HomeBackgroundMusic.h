#pragma once
// On the "BackgroundMusic" object: lets go of CommonLib::gMusicObj when the player object
// is destroyed (at the end of the application), so nothing holds a freed player.

#include "engine/core/GameObject.h"
#include "src/common/CommonLib.h"

class HomeBackgroundMusic : public engine::Component {
  ENGINE_COMPONENT(HomeBackgroundMusic)
 public:
  void OnDestroy() override {
    if (CommonLib::gMusicObj == &Owner()) CommonLib::gMusicObj = nullptr;
  }
};
