#pragma once
// The items of the unlock chooser: each cloned "ThingGroup<nnn>" carries an
// UnlockThingClickProgram. A press on an unlocked thing chooses it; on a locked one it asks
// to unlock it with stars or, for the things of the advert table, with a rewarded video.

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

class DialogBaseProgram;
class ScoreboardSceneProgram;

class UnlockClickBaseProgram : public engine::Component {
  ENGINE_COMPONENT(UnlockClickBaseProgram)

 public:
  engine::AudioSource* gLockThingClickAudio = nullptr;
  engine::AudioSource* gUnlockingYesAudio = nullptr;  // kept for the scene data; nothing plays it
  engine::AudioSource* gUnlockThingClickAudio = nullptr;

  // Not virtual: the thing's name is final by now, so its index can be read from it.
  void Start() final;
  virtual void ChooseSomeThing();

 protected:
  virtual void FindObjectsAndComponents() {}
  virtual void InitialData();
  virtual void ShowAdmobRewardAds() {}
  // The number after the name's first digit ("ThingGroup012" gives 12); -1 without one.
  int GetChooseThingIndex() const;

  int gUnlockStarNum = 0;
  std::vector<int> gWatchAdsUnlockArray;
  bool gIsChooseThingUnlock = false;
  DialogBaseProgram* gDialogProgram = nullptr;

 private:
  int gObjectNameDigitalStartIndex = -1;
};

class UnlockThingClickProgram : public UnlockClickBaseProgram {
  ENGINE_COMPONENT(UnlockThingClickProgram)

 public:
  void ChooseSomeThing() override;

 protected:
  void FindObjectsAndComponents() override;
  void InitialData() override;
  void ShowAdmobRewardAds() override;

 private:
  ScoreboardSceneProgram* gMainProgram = nullptr;
};
