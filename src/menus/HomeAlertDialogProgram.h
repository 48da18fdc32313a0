#pragma once
// The home scene's dialog, on "DialogProgramObj": the panel dialog of the banner-removal
// offer (Yes pays with stars) and the app-options GUI dialog, whose four rows share the
// game, rate it, show the maker's other games and close.

#include <string>

#include "src/ui/DialogBaseProgram.h"

class HomeSceneProgram;

class HomeAlertDialogProgram : public DialogBaseProgram {
  ENGINE_COMPONENT(HomeAlertDialogProgram)

 public:
  void ShowOnGUI(const std::string& pTitle, const std::string& pMessage, const std::string& pGuiDialogButtonStrings,
                 const std::string& pDialogWhich, float pDialogWidthScale, float pDialogContentHeight) override;
  void YesButtonProcess(engine::AudioSource* pButtonClickAudio) override;
  void OnGUI() override;
  // The app options report their four rows as the dialog's buttons.
  engine::DialogReport ReportDialog() const override;
  void InspectFields(engine::FieldWriter& out) const override;

  // The share request of the "Share app" row: subject, text with the store's web page
  // link, and the chooser title.
  void ShareApp();

 protected:
  void FindObjectsAndComponents() override;
  // Replaces the base step: the GUI dialog keeps the scale 1 on every screen.
  void InitialData() override;

 private:
  HomeSceneProgram* gMainProgram = nullptr;
  std::string gShareText;
  std::string gUrlText;
  std::string gShareButtonText;
  std::string gRankButtonText;
  std::string gMoreAppButtonText;
};
