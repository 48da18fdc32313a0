#pragma once
// The controller of the home scene "HomeScene", on "MainProgramObj": the title words, the
// start object, the icon row (music, sound, settings, book, app options, banner removal)
// and the back key, which quits the game. Its first start in the process reads the stored
// preferences and keeps the "BackgroundMusic" player alive for every later scene.

#include <array>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"

class HomeAlertDialogProgram;

class HomeSceneProgram : public engine::Component {
  ENGINE_COMPONENT(HomeSceneProgram)

 public:
  HomeSceneProgram();

  void Start() override;
  void Update() override;
  void InspectFields(engine::FieldWriter& out) const override;

  // The icon buttons.
  void MusicSwitchProcess();
  void VoiceSwitchProcess();
  void SetupProcess();
  void BookProcess();
  void AppOptionProcess();
  void RemoveBannerAdsProcess();

  // Touch feedback of the sprite objects (HomeObjectTouchScript). A touch that begins
  // while a dialog is open is not taken; releasing "StartButton" leads into the levels.
  void ObjectTouchProcess(engine::GameObject& pTouchObj, const engine::Sprite& pObjectTouchSprite, float pObjectTouchScale);
  void ObjectReleaseProcess(engine::GameObject& pTouchObj, const engine::Sprite& pObjectNormalSprite,
                            float pObjectTouchScale);

  // The banner-removal offer (HomeBannerRemoval.cpp); UnlockProcess pays for it with stars
  // after Yes.
  void ShowNoAdsInformation();
  void UnlockProcess();

  // The scene the start object leads to with the current level counts.
  static std::string StartTargetScene();

 private:
  void FindObjectsAndComponents();
  void InitialData();
  void InitialView();
  void CheckXmasAndNewYear();
  void PlayMusic();
  void SetHomeIconText();
  void SetMusicText();
  void SetVoiceText();
  void SetIconLabel(const char* path, const std::string& text);
  engine::Sequence ShowTitleWords();
  bool PanelDialogOpen() const;
  bool AnyDialogOpen() const;
  void ShowRemoveAdsMessage(const std::string& message, int pButtonShowStatus);
  void HideRemoveAdsIcon();

  // Tuning values: the build's settings, set when the controller is created.
  bool gIsDisplayTitleWordObjs = true;
  int gTitleWordObjsNum = 5;
  std::vector<std::vector<std::string>> gTitleWordPicName;
  int gTargetFrameRate = -1;

  std::array<engine::GameObject*, 5> gTitleWordObj{};
  engine::GameObject* gVoiceImage = nullptr;
  engine::Text* gVoiceTextComp = nullptr;
  engine::GameObject* gMusicImage = nullptr;
  engine::Text* gMusicTextComp = nullptr;
  HomeAlertDialogProgram* gDialogProgram = nullptr;
  engine::AudioSource* gButtonClickAudio = nullptr;
  int gRePlayMusicType = 1;
  // Objects that a touch shrank and whose release has not come yet.
  std::vector<engine::ObjectHandle> gPressedObjects;
};
