/*
 * Wraps the base dialog in the rules of the quiz scene. Show and Hide work the clock flag and the
 * puzzle cover of the scene program, then let the base do the drawing. The button handlers run the
 * base first and then turn the tag in gDialogWhich into a call on the scene program. That pointer
 * is looked up by object name and may stay null, in which case just the base behaviour remains.
 */
#include "src/game/MainAlertDialogProgram.h"

#include "engine/core/Scene.h"
#include "src/game/MainSceneProgram.h"

void MainAlertDialogProgram::FindObjectsAndComponents() {
  DialogBaseProgram::FindObjectsAndComponents();
  if (auto* object = engine::SceneManager::Current().Find("MainProgramObj"))
    gMainProgram = object->GetComponent<MainSceneProgram>();
}

void MainAlertDialogProgram::Show(const std::string& pTitle, const std::string& pMessage, int pButtonShowStatus,
                                  bool pShowPanelBackground, const std::string& pDialogWhich, bool pShowLoadingImage) {
  // Only an opening from closed stops the clock; replacing the text of an open dialog leaves the
  // flag as it is.
  if (gMainProgram && !IsOpen()) gMainProgram->gTimeRunFlag = false;
  const bool pause = pDialogWhich == "pause";
  // Passing false for other tags also lifts the cover a pause may have left.
  if (gMainProgram) gMainProgram->CoverPuzzle(pause);
  // The player keeps sight of the answer, typed or revealed after a wrong one; the pause
  // covers it, and its dialog stays in the middle.
  KeepClearOf(pause ? nullptr : engine::SceneManager::Current().Find("AnswerScrollView"));
  DialogBaseProgram::Show(pTitle, pMessage, pButtonShowStatus, pShowPanelBackground, pDialogWhich, pShowLoadingImage);
}

void MainAlertDialogProgram::Hide() {
  if (gMainProgram) {
    gMainProgram->gTimeRunFlag = true;
    gMainProgram->CoverPuzzle(false);
  }
  DialogBaseProgram::Hide();
}

void MainAlertDialogProgram::OkButtonProcess(engine::AudioSource* pButtonClickAudio) {
  DialogBaseProgram::OkButtonProcess(pButtonClickAudio);
  if (!gMainProgram) return;
  if (gDialogWhich == "again" || gDialogWhich == "again_reward") gMainProgram->GetOneChance(false, "");
}

void MainAlertDialogProgram::YesButtonProcess(engine::AudioSource* pButtonClickAudio) {
  DialogBaseProgram::YesButtonProcess(pButtonClickAudio);
  if (!gMainProgram) return;
  if (gDialogWhich == "again") {
    gMainProgram->GetOneChance(true, "star");
  } else if (gDialogWhich == "again_reward") {
    // The number returns in AfterRewardViewedProcess, where 1 grants a prompt and 0 another
    // chance.
    gMainProgram->ShowAdmobRewardAds(0);
  } else if (gDialogWhich == "prompt") {
    gMainProgram->PromptConfirmOk("star");
  } else if (gDialogWhich == "prompt_reward") {
    gMainProgram->ShowAdmobRewardAds(1);
  }
}

void MainAlertDialogProgram::NoButtonProcess(engine::AudioSource* pButtonClickAudio) {
  DialogBaseProgram::NoButtonProcess(pButtonClickAudio);
  if (!gMainProgram) return;
  // Declining a chance ends the game, while declining a prompt needs nothing beyond the base.
  if (gDialogWhich == "again" || gDialogWhich == "again_reward") gMainProgram->GetOneChance(false, "");
}
