#pragma once
// The components of a level item ("LevelGroup" + the level id in three digits): the tap
// on the item and the tap on its leaderboard button.

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

class LevelAlertDialogProgram;
class LevelSceneProgram;

class LevelGroupClickProgram : public engine::Component {
  ENGINE_COMPONENT(LevelGroupClickProgram)

 public:
  engine::AudioSource* gButtonClickAudio = nullptr;  // an open level
  engine::AudioSource* gLockClickAudio = nullptr;    // a locked one

  void Start() override;
  // Opens the game of an open level; explains a locked one, or offers it for stars.
  void OpenLevel();

 private:
  LevelAlertDialogProgram* gDialogProgram = nullptr;
};

class LevelLeaderboardDetailClickProgram : public engine::Component {
  ENGINE_COMPONENT(LevelLeaderboardDetailClickProgram)

 public:
  void Start() override;
  void SubmitDetailScoreAndShowDetailLeaderboard();

 private:
  LevelSceneProgram* gMainProgram = nullptr;
};
