#pragma once
// The tap handlers of an answer cell ("AnswerWord" + index) and of a character tile
// ("ChooseWord" + index). Each reads its index back from its own name, as the cells and
// tiles are clones of one template.

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

class MainSceneProgram;

class AnswerWordClickProgram : public engine::Component {
  ENGINE_COMPONENT(AnswerWordClickProgram)
 public:
  engine::AudioSource* gButtonClickAudio = nullptr;  // non-owning; outside the cloned subtree
  void Start() override;
  void AnswerCellProcess();

 private:
  MainSceneProgram* gMainProgram = nullptr;
};

class ChooseWordClickProgram : public engine::Component {
  ENGINE_COMPONENT(ChooseWordClickProgram)
 public:
  engine::AudioSource* gButtonClickAudio = nullptr;
  void Start() override;
  void ChooseWordProcess();

 private:
  MainSceneProgram* gMainProgram = nullptr;
};
