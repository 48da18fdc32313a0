#pragma once
// The result scene's dialog, on "DialogProgramObj": Yes carries out the question that was
// asked ("star_reward", "unlock_reward", "star_unlock_thing"); OK and No only close it.

#include "src/ui/DialogBaseProgram.h"

class ScoreboardSceneProgram;

class ScoreboardAlertDialogProgram : public DialogBaseProgram {
  ENGINE_COMPONENT(ScoreboardAlertDialogProgram)

 public:
  void Show(const std::string& pTitle, const std::string& pMessage, int pButtonShowStatus, bool pShowPanelBackground,
            const std::string& pDialogWhich, bool pShowLoadingImage) override;
  void Hide() override;
  void OkButtonProcess(engine::AudioSource* pButtonClickAudio) override;
  void YesButtonProcess(engine::AudioSource* pButtonClickAudio) override;
  void NoButtonProcess(engine::AudioSource* pButtonClickAudio) override;

 protected:
  void FindObjectsAndComponents() override;

 private:
  ScoreboardSceneProgram* gMainProgram = nullptr;
};
