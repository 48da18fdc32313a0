#pragma once
// What the level scene's and the level-type scene's controllers have in common: the start
// in its steps, the tuning values of the list, the item filling, the total, the kept scroll
// position, the back key and the leaderboard reports (no leaderboard service is
// configured, so these only tell of a zero score).

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

class DialogBaseProgram;

class LevelListSceneProgram : public engine::Component {
 public:
  // Frame rate, the stored preferences when started without the home scene (so that a
  // purchase is paid from the stored balance), then the three steps.
  void Start() override;
  // The back key: an open dialog's No without sound, else ReturnToPreviousScene.
  void Update() override;

  // The on-screen back button with its click sound; the back key with none.
  virtual void ReturnToPreviousScene(engine::AudioSource* pAudioSound) = 0;
  virtual void InitialData() = 0;
  virtual void InitialView() = 0;

  void SubmitScoreAndShowLeaderboard();
  void SubmitDetailScoreAndShowDetailLeaderboard(int pIndex);
  void ShowLeaderboard(int pSubmitScore, const std::string& pLeaderboardId);

 protected:
  LevelListSceneProgram() = default;
  LevelListSceneProgram(const LevelListSceneProgram&) = default;

  virtual void FindObjectsAndComponents() = 0;
  // The open entries (levels or level types) and the dialog of the scene.
  virtual const std::vector<int>& UnlockList() const = 0;
  virtual DialogBaseProgram* ListDialog() const = 0;

  // The background theme on "Main Camera" and the grid of "Scroll View" fitted to the width.
  void PrepareList() const;
  bool WantsTotal() const { return !gLeaderboardId.empty() || gIsShowTotalBestScore; }
  // Clones `original` under the content as `name` and gives it picture, name, lock and
  // best score; its leaderboard button is hidden unless a per-entry board is configured.
  engine::GameObject& AddItem(const engine::GameObject& original, const std::string& name, std::size_t index,
                              const std::vector<std::string>& imagePaths,
                              const std::vector<std::vector<std::string>>& names, const std::string& fallbackName,
                              bool open, int id);
  // The total button, from gTotalScore.
  void ShowTotal() const;
  // Sets the list to a kept normalised position (above 0), once the new items are laid out.
  void RestoreScrollPosition(float position) const;
  void InspectListFields(engine::FieldWriter& out) const;

  // Tuning values: the build's settings, set when the controller is created.
  std::string gLeaderboardId;
  std::vector<std::string> gLeaderboardDetailId;
  bool gIsShowTotalBestScore = true;
  bool gIsShowLevelBestScore = true;
  std::string gScrollViewItemAutoAdjust = "ColumnCnt";
  bool gScrollViewItemSpaceWidthAufoAdjust = true;
  int gScrollViewSpaceBetweenMin = 30;
  int gScrollViewSpaceLeftRight = 20;
  int gTargetFrameRate = -1;

  engine::GameObject* gScrollViewContent = nullptr;  // "Content"
  std::vector<int> gScore;  // the best score (sum) of each entry of UnlockList()
  int gTotalScore = -1;     // -1 until read
};
