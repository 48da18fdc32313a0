/*
 * Adds to the base dialog a link to the scene controller and the action behind Yes. Every other
 * call passes straight to DialogBaseProgram. When Yes is pressed, the tag in gDialogWhich selects
 * the controller method to run; other tags do nothing more.
 */
#include "src/results/ScoreboardAlertDialogProgram.h"

#include "engine/core/Scene.h"
#include "src/results/ScoreboardSceneProgram.h"

void ScoreboardAlertDialogProgram::FindObjectsAndComponents() {
  DialogBaseProgram::FindObjectsAndComponents();
  // Without the object the pointer stays null, and Yes then does only the base handling.
  if (auto* object = engine::SceneManager::Current().Find("MainProgramObj"))
    gMainProgram = object->GetComponent<ScoreboardSceneProgram>();
}

void ScoreboardAlertDialogProgram::Show(const std::string& pTitle, const std::string& pMessage, int pButtonShowStatus,
                                        bool pShowPanelBackground, const std::string& pDialogWhich,
                                        bool pShowLoadingImage) {
  DialogBaseProgram::Show(pTitle, pMessage, pButtonShowStatus, pShowPanelBackground, pDialogWhich, pShowLoadingImage);
}

void ScoreboardAlertDialogProgram::Hide() { DialogBaseProgram::Hide(); }

void ScoreboardAlertDialogProgram::OkButtonProcess(engine::AudioSource* pButtonClickAudio) {
  DialogBaseProgram::OkButtonProcess(pButtonClickAudio);
}

void ScoreboardAlertDialogProgram::YesButtonProcess(engine::AudioSource* pButtonClickAudio) {
  // Must come before the action, which may open this same dialog again, for example with the
  // no-network message.
  DialogBaseProgram::YesButtonProcess(pButtonClickAudio);
  if (!gMainProgram) return;
  // Calls the video directly: ShowAdmobRewardAdsProcess(0) would ask the same question again.
  if (gDialogWhich == "star_reward") {
    gMainProgram->ShowAdmobRewardAds(0);
  } else if (gDialogWhich == "unlock_reward") {
    gMainProgram->ShowAdmobRewardAdsProcess(1);
  } else if (gDialogWhich == "star_unlock_thing") {
    gMainProgram->UnlockThingProcess(0);
  }
}

void ScoreboardAlertDialogProgram::NoButtonProcess(engine::AudioSource* pButtonClickAudio) {
  DialogBaseProgram::NoButtonProcess(pButtonClickAudio);
}
