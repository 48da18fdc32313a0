/*
 * Makes the game's shared static state readable by the inspect command. One writer function per
 * holder passes its statics, name and value, to the engine's FieldWriter, and the registration at
 * the end ties each writer to its holder's name. The writers only read the statics, so inspecting
 * changes nothing in them.
 */
#include "src/common/SharedStateInspect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Inspect.h"
#include "src/common/CommonLib.h"
#include "src/common/MainSceneLib.h"
#include "src/common/ScoreboardSceneLib.h"

namespace {

// A GUI style shows whether it has been made yet; its details are the dialog's business.
std::string_view StyleState(const std::optional<engine::GuiStyle>& style) { return style ? "set" : "none"; }

// The names are plain strings, typed apart from the members they describe. Renaming a member
// breaks the build at its value but not at its string, so change both; a new static stays out of
// the output until it gets a line here.
void WriteCommonLib(engine::FieldWriter& out) {
  using C = CommonLib;
  out.Field("gPaymentApp", C::gPaymentApp);
  out.Field("gAppVersion", C::gAppVersion);
  out.Field("gRemoveBannerAdsStarNum", C::gRemoveBannerAdsStarNum);
  out.Field("gLevelCount", C::gLevelCount);
  out.Field("gLevelOneByOne", C::gLevelOneByOne);
  out.Field("gLevelTypeOneByOne", C::gLevelTypeOneByOne);
  out.Field("gOpenNextLevelMiniScore", C::gOpenNextLevelMiniScore);
  out.Field("gUnlockLevelStarNum", C::gUnlockLevelStarNum);
  out.Field("gUnlockLevelStarAddNum", C::gUnlockLevelStarAddNum);
  out.Field("gStarNum", C::gStarNum);
  out.Field("gBackgroundType", C::gBackgroundType);
  out.Field("gTargetFrameRate", C::gTargetFrameRate);
  out.Field("gLevelId", C::gLevelId);
  out.Field("gLevelType", C::gLevelType);
  out.Field("gLevelCurrentScore", C::gLevelCurrentScore);
  out.Field("gLevelBestScore", C::gLevelBestScore);
  out.Field("gCustomConditionPassFlag", C::gCustomConditionPassFlag);
  out.Field("gOpenGameIntoHomeSceneFlag", C::gOpenGameIntoHomeSceneFlag);
  out.Field("gCurrentVersion", C::gCurrentVersion);
  out.Field("gGamePlayTimes", C::gGamePlayTimes);
  out.Field("gRemoveBannerAds", C::gRemoveBannerAds);
  out.Field("gWillUnlockIndex", C::gWillUnlockIndex);
  out.Field("gIsChineseLanguage", C::gIsChineseLanguage);
  out.Field("gMusicType", C::gMusicType);
  out.Field("gMusicTypeString", C::gMusicTypeString);
  // A null music object is written as an empty name instead of being dereferenced. Both branches
  // are string views so that the conditional has one type.
  out.Field("gMusicObj", C::gMusicObj ? std::string_view(C::gMusicObj->Name()) : std::string_view());
  out.Field("gSoundEnableFlag", C::gSoundEnableFlag);
  out.Field("gIsBackgroundDeep", C::gIsBackgroundDeep);
  out.Field("gTopScoreEffectType", C::gTopScoreEffectType);
  out.Field("gSnowAutostartYear", C::gSnowAutostartYear);
  out.Field("gChNewYearAutostartYear", C::gChNewYearAutostartYear);
  out.Field("gLevelTypeSceneScrollbarPosition", C::gLevelTypeSceneScrollbarPosition);
  out.Field("gLevelSceneScrollbarPosition", C::gLevelSceneScrollbarPosition);
  // The three styles are optionals, and only whether they hold a value is written: "set" or
  // "none".
  out.Field("gGuiDialogCustomTitleStyle", StyleState(C::gGuiDialogCustomTitleStyle));
  out.Field("gGuiDialogCustomContentTextStyle", StyleState(C::gGuiDialogCustomContentTextStyle));
  out.Field("gGuiDialogCustomButtonTextStyle", StyleState(C::gGuiDialogCustomButtonTextStyle));
  out.Field("gGuiDialogTitleHeightScale", C::gGuiDialogTitleHeightScale);
  out.Field("gGuiDialogButtonHeightScale", C::gGuiDialogButtonHeightScale);
}

// Follows the same pattern as WriteCommonLib: one line per static, in the order written here.
void WriteMainSceneLib(engine::FieldWriter& out) {
  using M = MainSceneLib;
  out.Field("gPicEffectType", M::gPicEffectType);
  out.Field("gChooseWordRectType", M::gChooseWordRectType);
  out.Field("gChooseWordRectTypeFileName", M::gChooseWordRectTypeFileName);
  out.Field("gOldLanguage", M::gOldLanguage);
  // gPicList may be null, and an empty grid then stands in for it, so the output does not tell a
  // missing grid from an empty one. The conditional yields a temporary grid, a copy when the
  // pointer is set.
  out.Field("gPicList", M::gPicList ? *M::gPicList : PictureGrid{});
  out.Field("gCurrentLevelHasTopicNum", M::gCurrentLevelHasTopicNum);
  out.Field("gCurrentLevelPassTopicNum", M::gCurrentLevelPassTopicNum);
  out.Field("gErrorPicNameList", M::gErrorPicNameList);
  out.Field("gErrorPlayerAnswerList", M::gErrorPlayerAnswerList);
  out.Field("gErrorRightAnswerList", M::gErrorRightAnswerList);
  out.Field("gErrorInfoUrlList", M::gErrorInfoUrlList);
}

// Reading gRewardCurrentTimesForUnlock against gRewardMaxTimesForUnlock shows what the visit has
// left: 1 against the default 2 leaves one unlock by video.
void WriteScoreboardSceneLib(engine::FieldWriter& out) {
  using S = ScoreboardSceneLib;
  out.Field("gAddOneStarScore", S::gAddOneStarScore);
  out.Field("gRewardAddStarNum", S::gRewardAddStarNum);
  out.Field("gUnlockStarNum", S::gUnlockStarNum);
  out.Field("gRewardMaxTimesForUnlock", S::gRewardMaxTimesForUnlock);
  out.Field("gWatchAdsUnlockArrayForChooseWordRect", S::gWatchAdsUnlockArrayForChooseWordRect);
  out.Field("gRewardCurrentTimesForUnlock", S::gRewardCurrentTimesForUnlock);
}

}  // namespace

// Hands over the writer functions, not values, so a writer reads the statics as they stand when it
// is called.
void RegisterSharedStateForInspect() {
  engine::Inspect::RegisterHolder("CommonLib", WriteCommonLib);
  engine::Inspect::RegisterHolder("MainSceneLib", WriteMainSceneLib);
  engine::Inspect::RegisterHolder("ScoreboardSceneLib", WriteScoreboardSceneLib);
}
