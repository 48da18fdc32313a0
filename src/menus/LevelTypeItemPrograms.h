#pragma once
// The components of a level-type item ("LevelTypeGroup" + the type in two digits): the tap
// on the item and the tap on its leaderboard button.

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

class LevelTypeAlertDialogProgram;
class LevelTypeSceneProgram;

class LevelTypeGroupClickProgram : public engine::Component {
  ENGINE_COMPONENT(LevelTypeGroupClickProgram)

 public:
  engine::AudioSource* gButtonClickAudio = nullptr;  // an open type
  engine::AudioSource* gLockClickAudio = nullptr;    // a locked one

  void Start() override;
  // Enters the level scene for an open type; a locked one is explained.
  void OpenLevelType();

 private:
  LevelTypeAlertDialogProgram* gDialogProgram = nullptr;
};

class LevelTypeLeaderboardDetailClickProgram : public engine::Component {
  ENGINE_COMPONENT(LevelTypeLeaderboardDetailClickProgram)

 public:
  void Start() override;
  void SubmitDetailScoreAndShowDetailLeaderboard();

 private:
  LevelTypeSceneProgram* gMainProgram = nullptr;
};
