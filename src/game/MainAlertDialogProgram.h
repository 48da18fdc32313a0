#pragma once
// The quiz scene's dialog, on "DialogProgramObj": opening it stops the clock, closing it
// starts it again, and its buttons act on the purpose tag of the opening.

#include "src/ui/DialogBaseProgram.h"

class MainSceneProgram;

class MainAlertDialogProgram : public DialogBaseProgram {
  ENGINE_COMPONENT(MainAlertDialogProgram)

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
  MainSceneProgram* gMainProgram = nullptr;
};
