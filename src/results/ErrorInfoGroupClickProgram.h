#pragma once
// A review entry "Info<nnn>": its link control opens the place's article in the browser.

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

class ErrorInfoGroupClickProgram : public engine::Component {
  ENGINE_COMPONENT(ErrorInfoGroupClickProgram)

 public:
  engine::AudioSource* gButtonClickAudio = nullptr;

  // A full address ("http...") opens as it is, a title after the article base address; an
  // entry without an article opens nothing. The network is the browser's business.
  void ShowUrlInfo();
};
