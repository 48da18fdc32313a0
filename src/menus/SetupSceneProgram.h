#pragma once
// The settings scene's controller, on "MainProgramObj" of "SetupScene". Every choice goes
// into the shared state at once (music and background are heard and seen at once); OK or
// the back key writes all preferences to the database and returns to the home scene. The
// sound toggle is read only then.

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

class SetupSceneProgram : public engine::Component {
  ENGINE_COMPONENT(SetupSceneProgram)

 public:
  void Start() override;
  void Update() override;

  // Bound to the value-changed events of the five lists.
  void MusicDropdownValueChanged(int pIndex);
  void BackgroundDropdownValueChanged(int pIndex);
  void TopEffectDropdownValueChanged(int pIndex);
  void PicEffectDropdownValueChanged(int pIndex);
  void LanguageDropdownValueChanged(int pIndex);
  // Saves every preference and leaves for the home scene: after the click sound and
  // 0.2 s when pPlaySoundFlag is set (the OK button), at once otherwise (the back key).
  void OkButtonProcess(bool pPlaySoundFlag);

  void InspectFields(engine::FieldWriter& out) const override;

 private:
  void FindObjectsAndComponents();
  void InitialData();
  void InitialView();
  void ApplyBackground();

  int gTargetFrameRate = -1;
  int gOldMusicType = 0;
  std::vector<std::string> gMusicTextList;
  std::vector<std::string> gBackgroundTextList;
  std::vector<std::string> gTopEffectTextList;
  std::vector<std::string> gPicEffectTextList;
  engine::Text* gSoundToggleLabel = nullptr;
  engine::Text* gBackgroundMusicTitle = nullptr;
  engine::Text* gBackgroundTitle = nullptr;
  engine::Text* gTopEffectTitle = nullptr;
  engine::Text* gLanguageTitle = nullptr;
  engine::Text* gPicEffectTitle = nullptr;
  engine::Dropdown* gMusicDropdown = nullptr;
  engine::Dropdown* gBackgroundDropdown = nullptr;
  engine::Dropdown* gTopEffectDropdown = nullptr;
  engine::Dropdown* gLanguageDropdown = nullptr;
  engine::Dropdown* gPicEffectDropdown = nullptr;
  engine::Text* gTitle = nullptr;
  engine::Toggle* gSoundToggle = nullptr;
  engine::AudioSource* gButtonClickAudio = nullptr;
};
