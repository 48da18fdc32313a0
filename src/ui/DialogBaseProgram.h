#pragma once
// The alert dialog every scene has: a panel dialog laid out in the scene data ("Panel"
// backdrop, "AlertDialog" with "Ribbon/Text", "Text", "Button_OK", "Button_Yes",
// "Button_No", "LoadImage") and a GUI dialog drawn in the GUI pass. Derived dialogs give
// the buttons their meaning by the purpose tag of the opening (gDialogWhich), which stays
// set after the dialog is hidden so that a handler can read it after the base hid it.

#include <optional>
#include <string>
#include <vector>

#include "engine/app/DialogReport.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

class DialogBaseProgram : public engine::Component, public engine::DialogReporter {
  ENGINE_COMPONENT(DialogBaseProgram)

 public:
  engine::GameObject* gDialog = nullptr;  // "AlertDialog"; active while the panel dialog is open
  bool gGuiDialogIsShow = false;

  // The panel dialog is open (the GUI dialog is gGuiDialogIsShow).
  bool IsOpen() const { return gDialog && gDialog->ActiveSelf(); }

  // Not virtual: runs the three set-up slots in order, so overrides of each run.
  void Start() final;

  // pButtonShowStatus: 0 or less no button, 1 OK, 2 or more Yes and No.
  virtual void Show(const std::string& pTitle, const std::string& pMessage, int pButtonShowStatus,
                    bool pShowPanelBackground, const std::string& pDialogWhich, bool pShowLoadingImage);
  // pGuiDialogButtonStrings: captions joined by ","; the two scales are fractions of the
  // screen width and height (content 0: no message box).
  virtual void ShowOnGUI(const std::string& pTitle, const std::string& pMessage, const std::string& pGuiDialogButtonStrings,
                         const std::string& pDialogWhich, float pDialogWidthScale, float pDialogContentHeight);
  virtual void Hide();
  virtual void HideOnGUI();
  // One press of the button: its click sound (none: silent), then Hide.
  virtual void OkButtonProcess(engine::AudioSource* pButtonClickAudio);
  virtual void YesButtonProcess(engine::AudioSource* pButtonClickAudio);
  virtual void NoButtonProcess(engine::AudioSource* pButtonClickAudio);
  void OnGUI() override;
  // Enter answers the open panel dialog as its confirming button would (OK, else Yes).
  void Update() override;

  engine::DialogReport ReportDialog() const override;
  void InspectFields(engine::FieldWriter& out) const override;
  void RemapReferences(const engine::ObjectMap& map) override;

  const std::string& DialogWhich() const { return gDialogWhich; }

 protected:
  // The panel opens clear of this object when there is room above or below it.
  void KeepClearOf(engine::GameObject* object) { gKeepClearOf = object; }

  virtual void FindObjectsAndComponents();
  virtual void InitialData();
  virtual void InitialView();

  std::string gDialogWhich;
  std::string gGuiDialogTitle;
  std::string gGuiDialogMessage;
  std::optional<std::vector<std::string>> gGuiDialogButtonStringArr;
  float gGuiDialogWidth = 0;
  float gGuiDialogTitleHeight = 0;
  float gGuiDialogContentHeight = 0;
  float gGuiDialogButtonHeight = 0;
  float gGuiDialogStartX = 0;
  float gGuiDialogStartY = 0;
  float gScreenScale = 1;

 private:
  // The panel grows with its message, between the ribbon and the buttons at its bottom.
  void FitPanelToMessage();
  // The panel's vertical offset from the canvas centre that keeps it off gKeepClearOf.
  float ClearOffset(float height, float gap, float margin) const;

  engine::GameObject* gKeepClearOf = nullptr;

  engine::Image* gPanelImageComp = nullptr;
  engine::GameObject* gDialogOkButton = nullptr;
  engine::GameObject* gDialogYesButton = nullptr;
  engine::GameObject* gDialogNoButton = nullptr;
  engine::GameObject* gLoadingImage = nullptr;
  int gScreenBaseWidth = 1080;
};

// Splits GUI dialog captions at every ","; pieces are kept as they are, empty ones too.
std::vector<std::string> SplitButtonCaptions(const std::string& captions);
