#pragma once
// ScoreboardSceneLib: the star economy of the result scene. A static holder like
// CommonLib; all but gRewardCurrentTimesForUnlock are build settings.

#include <vector>

class DialogBaseProgram;
namespace engine {
class AudioSource;
}

struct ScoreboardSceneLib {
  ScoreboardSceneLib() = delete;

  // Points per star (integer division); 0 or less earns no stars.
  static inline int gAddOneStarScore = 100;
  // Possible star gifts of one rewarded video; one is drawn per result-scene visit.
  static inline std::vector<int> gRewardAddStarNum{10, 13, 15, 18, 20};
  // Stars to unlock one tile frame style.
  static inline int gUnlockStarNum = 20;
  // Styles that rewarded videos may unlock per result-scene visit.
  static inline int gRewardMaxTimesForUnlock = 2;
  // Styles unlocked by video instead of stars: every element but the last names a style;
  // the last starts a range running to the last style (default: 6 to 17).
  static inline std::vector<int> gWatchAdsUnlockArrayForChooseWordRect{6};
  // Styles unlocked by videos in the current visit; reset when the result scene starts.
  static inline int gRewardCurrentTimesForUnlock = 0;

  // Opens the star help (how scores and videos earn stars) in the dialog with its click
  // sound; ignored while the dialog is open. Defined with the result scene.
  static void StarInfoBarHelp(DialogBaseProgram* pDialogProgram, bool pDialogIsShow, engine::AudioSource* pButtonClickAudio);
};
