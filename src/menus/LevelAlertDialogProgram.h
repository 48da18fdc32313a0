#pragma once
// The level scene's dialog, on "DialogProgramObj": Yes on the "unlock" question buys the
// level for stars.

#include "src/ui/DialogBaseProgram.h"

class LevelSceneProgram;

class LevelAlertDialogProgram : public DialogBaseProgram {
  ENGINE_COMPONENT(LevelAlertDialogProgram)

 public:
  void YesButtonProcess(engine::AudioSource* pButtonClickAudio) override;

 protected:
  void FindObjectsAndComponents() override;

 private:
  LevelSceneProgram* gMainProgram = nullptr;
};
