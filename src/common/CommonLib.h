#pragma once
// CommonLib: the settings, progress and tuning values every scene shares, the level
// numbering, the delayed scene change, the background themes and the scroll-view layout.
//
// A static holder: never instantiated, one copy per process. Every field gets its default
// before first use and is never reset, so a value set in one scene is what every later
// scene sees. Persisted fields are loaded once per process by Preferences::ReadPreferences
// and written by whoever changes them. Main thread only; no locks.
//
// Fields that no game code assigns (gPaymentApp, gLevelCount, prices...) are build
// settings; BuildSettings::ApplySettingsFile may override them at start-up.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Sequence.h"
#include "engine/gui/Gui.h"
#include "src/settings/Version.h"

namespace engine {
class AudioSource;
class Camera;
class Component;
class GameObject;
}  // namespace engine

struct CommonLib {
  CommonLib() = delete;

  static inline bool gPaymentApp = false;
  static inline int gAppVersion = GameVersion::kCode;
  static inline int gRemoveBannerAdsStarNum = 1000;
  static inline std::vector<int> gLevelCount{7};
  static inline bool gLevelOneByOne = true;
  static inline bool gLevelTypeOneByOne = true;
  static inline int gOpenNextLevelMiniScore = -1;
  static inline int gUnlockLevelStarNum = 1;
  static inline int gUnlockLevelStarAddNum = 0;
  static inline int gStarNum = 20;
  static inline int gBackgroundType = 2;
  static inline int gTargetFrameRate = -1;
  static inline int gLevelId = 0;
  static inline int gLevelType = 0;
  static inline int gLevelCurrentScore = 0;
  static inline int gLevelBestScore = 0;
  static inline bool gCustomConditionPassFlag = false;
  static inline bool gOpenGameIntoHomeSceneFlag = true;
  static inline int gCurrentVersion = 0;
  // 0 until read in this process; opening the database then also creates its tables.
  static inline int gGamePlayTimes = 0;
  static inline bool gRemoveBannerAds = false;
  static inline int gWillUnlockIndex = 0;
  // -1 not chosen yet, 0 English, 1 Simplified Chinese, 2 Traditional Chinese.
  static inline int gIsChineseLanguage = -1;
  // 0 none, 1 brisk, 2 Christmas, 3 New Year: an index into gMusicTypeString.
  static inline int gMusicType = 1;
  static inline std::vector<std::string> gMusicTypeString{"none", "get_outside", "xmas", "chinese_new_year"};
  // The background music player. Non-owning: the object is kept alive across scene loads
  // by the engine (DontDestroyOnLoad) once the home scene found it.
  static inline engine::GameObject* gMusicObj = nullptr;
  static inline bool gSoundEnableFlag = true;
  static inline bool gIsBackgroundDeep = false;
  // 0 random, 1 light, 2 fireworks.
  static inline int gTopScoreEffectType = 0;
  static inline int gSnowAutostartYear = 2012;
  static inline int gChNewYearAutostartYear = 2012;
  static inline float gLevelTypeSceneScrollbarPosition = 0;
  // Above 0: a normalised position to restore; -1 or less: minus the level id to show.
  static inline float gLevelSceneScrollbarPosition = 0;
  static inline std::optional<engine::GuiStyle> gGuiDialogCustomTitleStyle;
  static inline std::optional<engine::GuiStyle> gGuiDialogCustomContentTextStyle;
  static inline std::optional<engine::GuiStyle> gGuiDialogCustomButtonTextStyle;
  // Fractions of the screen height.
  static inline float gGuiDialogTitleHeightScale = 0.08f;
  static inline float gGuiDialogButtonHeightScale = 0.075f;

  // Level numbering. Level ids run from 0 over all levels of all level types in order;
  // element t of gLevelCount is the number of levels of type t. A type past the last
  // counts as empty, a negative type as type -1 (before everything).

  // "MainScene001" for every level.
  static std::string GetMainSceneName(int pLevelId);
  static int GetLevelTotalNum();
  // Id of the first level of the type; with gLevelType + 1 the id after the current type.
  static int GetLevelTypePreviousTotalNum(int pLevelType);
  // Id of the last level of the type.
  static int GetLevelTypeEndLevelId(int pLevelType);

  // The delayed scene change: a timed sequence that waits pDelayTime seconds of game time
  // (at least one frame), then loads pSceneName. Start it on the calling component
  // (StartSequence); it ends unfinished, loading nothing, when that component goes away.
  static engine::Sequence LoadSceneAsync(std::string pSceneName, float pDelayTime);
  // The same, started on `host` at once.
  static void LoadSceneAsync(engine::Component& host, std::string pSceneName, float pDelayTime);

  // A scene's frame rate at its start: its own when above 0, else gTargetFrameRate when above
  // 0, else the engine's default stays.
  static void RequestSceneFrameRate(int pSceneFrameRate);

  // Plays a one-shot effect when sounds are on and there is a source; says whether it did,
  // so callers can give the sound time before a scene change.
  static bool PlaySoundEffect(engine::AudioSource* source);

  // Applies the theme of gBackgroundType to the scene of pMainCamera: the gradient
  // backdrop on the camera, the paper object "backgroundImage", the camera colour for the
  // stored-only types 10 and 11. Sets gIsBackgroundDeep (not for 10 and 11). Type 0 draws
  // one of 1 to 9 for this call only.
  static void ChangeBackground(engine::Camera& pMainCamera);

  // Stretches the scroll view pScrollViewName to the canvas width and fits the grid layout
  // of pScrollViewName + "/Viewport/Content" to it: "ColumnCnt" counts the columns that
  // fit, any other mode keeps them; pScrollViewItemSpaceWidthAufoAdjust spreads the spare
  // width as horizontal spacing. Throws std::runtime_error when an object is missing.
  static void ScrollViewItemsAutoAdjust(std::string_view pScrollViewName, std::string_view pScrollViewItemAutoAdjust,
                                        bool pScrollViewItemSpaceWidthAufoAdjust, int pScrollViewSpaceBetweenMin,
                                        int pScrollViewSpaceLeftRight);
};
