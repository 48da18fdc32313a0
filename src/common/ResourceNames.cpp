/*
 * Builds resource paths by putting a folder in front of a bare name, and lists the paths of the
 * game's sprites and sounds without duplicates. AllResourceNames goes through the same path
 * functions that other code calls, so a changed folder constant reaches both. It reads the tile
 * styles and picture names when called, so the list follows their current contents.
 */
#include "src/common/ResourceNames.h"

#include <algorithm>

#include "src/common/MainSceneLib.h"
#include "src/data/PictureCatalog.h"

namespace ResourceNames {

namespace {

// Nothing is put between the parts, so a folder constant has to end in its own slash.
std::string Join(std::string_view folder, std::string_view name) {
  std::string out;
  out.reserve(folder.size() + name.size());
  out.append(folder).append(name);
  return out;
}

// The fixed names, in the order of the header.
constexpr std::string_view kFixed[] = {
    kPaperBackground, kOutline004, kOutline004Red, kAllRightTextZh, kAllRightTextTw, kAllRightTextEn,
    kOutline003, kOutline003Selected,
    kBellOn, kBellOff, kMusicOn, kMusicOff,
    kHomeButton, kLevelButton, kFilmClapper, kAquaGood,
    kButtonReturn, kButtonPause, kButtonPlay, kButtonPrompt, kButtonLeft, kButtonRight,
    kButtonClear, kButtonOk, kButtonRetry, kButtonNext, kButtonReward, kButtonLeaderboard,
    kButtonReview, kButtonFrames, kButtonSettings, kButtonBook, kButtonAppOptions,
    kButtonRemoveAds, kButtonStart, kButtonHome, kButtonClose,
    kLock, kUnlock, kStar, kStarEmpty, kPoints, kStarBarBack, kStarBarFill, kPanel, kPanelRibbon,
    kLoading, kClock, kWrongMark, kAllRightGlow, kSunRays, kCellInput, kCellBack, kLevelTile,
    kParticleSparkle, kParticleFirework, kParticleRaindrop, kParticleBubble, kFrost,
    kButtonClickSound, kFunctionClickSound, kTileTapSound, kRightAnswerSound,
    kWrongAnswerSound, kReturnSound, kLaserSound, kAllRightSound, kDialogHideSound,
    kLockClickSound, kUnlockClickSound, kClockTickSound,
    kMusicGetOutside, kMusicXmas, kMusicChineseNewYear,
};

// The linear search keeps names in the order they were first added, at a cost that grows with the
// square of the list's length.
void AddOnce(std::vector<std::string>& names, std::string name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
}

}  // namespace

std::string Picture(std::string_view fileName) { return Join(kPictureFolder, fileName); }

std::string Cover(std::string_view fileName) { return Join(kCoverFolder, fileName); }

std::string Thumbnail(std::string_view fileName) { return Join(kThumbnailFolder, fileName); }

// Tile frames share the pictures' folder, so a style and a picture with the same name would be one
// resource and be listed once.
std::string TileFrame(std::string_view styleName) { return Join(kPictureFolder, styleName); }

std::string Home(std::string_view name) { return Join(kHomeFolder, name); }

std::string Music(std::string_view name) { return Join(kMusicFolder, name); }

// Only the leading folder decides, with exact case: "Music/xmas" is a clip, "music/xmas" is not. A
// sound kept in another folder would not be recognised.
bool IsClip(std::string_view name) {
  return name.starts_with("Audio/") || name.starts_with("Music/");
}

std::vector<std::string> AllResourceNames() {
  std::vector<std::string> names;
  // The music paths come from this table, not from CommonLib::gMusicTypeString, so a piece added
  // there also needs an entry in kFixed to be listed.
  for (std::string_view name : kFixed) AddOnce(names, std::string(name));
  for (std::string_view word : kTitleWords) AddOnce(names, Home(word));
  for (const std::string& style : MainSceneLib::gChooseWordRectTypeFileName) {
    AddOnce(names, TileFrame(style));
  }
  // Fetched once and walked three times: each file name gives a picture, a cover and a thumbnail
  // path, grouped by kind in the result.
  const std::vector<std::string> pictures = PictureCatalog::FileNames();
  for (const std::string& file : pictures) AddOnce(names, Picture(file));
  for (const std::string& file : pictures) AddOnce(names, Cover(file));
  for (const std::string& file : pictures) AddOnce(names, Thumbnail(file));
  return names;
}

}  // namespace ResourceNames
