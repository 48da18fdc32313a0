#pragma once
// The touch handler of one collection-book tile: a collected picture opens its
// encyclopedia article through the device; without network, or for a picture not yet
// collected, the book's dialog says why instead.

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

class BookAlertDialogProgram;

class PictureGroupClickProgram : public engine::Component {
  ENGINE_COMPONENT(PictureGroupClickProgram)

 public:
  // Scene data: played when an article opens, and when a message is shown instead.
  engine::AudioSource* gButtonClickAudio = nullptr;
  engine::AudioSource* gLockClickAudio = nullptr;

  void Start() override;
  void ShowUrlInfo();

 private:
  BookAlertDialogProgram* gDialogProgram = nullptr;
};
