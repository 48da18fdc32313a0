#pragma once
// Names of the resources the game loads by path: "<Folder>/<name>" is <Folder>/<name>.png
// (sprites) or .wav (under Audio/ and Music/) in the resource folder. Sprites are drawn in
// assets/ui and assets/pictures, sounds scored in assets/audio; the build makes the files.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace ResourceNames {

// Game scene.
inline constexpr std::string_view kPictureFolder = "MainScene/";
inline constexpr std::string_view kCoverFolder = "MainScene/Covers/";
inline constexpr std::string_view kThumbnailFolder = "MainScene/Thumbs/";
inline constexpr std::string_view kOutline004 = "MainScene/Outline004";
inline constexpr std::string_view kOutline004Red = "MainScene/Outline004_Red";
inline constexpr std::string_view kAllRightTextZh = "MainScene/all_right_text_zh";
inline constexpr std::string_view kAllRightTextTw = "MainScene/all_right_text_tw";
inline constexpr std::string_view kAllRightTextEn = "MainScene/all_right_text_en";

// Shared sprites.
inline constexpr std::string_view kPaperBackground = "Sprite/background02";
inline constexpr std::string_view kOutline003 = "Sprite/Outline003";
inline constexpr std::string_view kOutline003Selected = "Sprite/Outline003_Selected";

// Home scene.
inline constexpr std::string_view kHomeFolder = "HomeScene/";
inline constexpr std::string_view kBellOn = "HomeScene/bell_on";
inline constexpr std::string_view kBellOff = "HomeScene/bell_off";
inline constexpr std::string_view kMusicOn = "HomeScene/music_on";
inline constexpr std::string_view kMusicOff = "HomeScene/music_off";
// Title words, loaded as kHomeFolder + name: 中 国 名 胜 猜, with 國 and 勝 for Traditional.
inline constexpr std::array<std::string_view, 7> kTitleWords{
    "title_word_zh1", "title_word_zh2", "title_word_zh3", "title_word_zh4",
    "title_word_zh5", "title_word_tw2", "title_word_tw4"};

// Result and level scenes.
inline constexpr std::string_view kHomeButton = "ScoreboardScene/home_button";
inline constexpr std::string_view kLevelButton = "ScoreboardScene/level_button";
inline constexpr std::string_view kFilmClapper = "ScoreboardScene/filmklappe";
inline constexpr std::string_view kAquaGood = "LevelScene/Aqua_Good";

// Buttons and pieces the scene layouts use.
inline constexpr std::string_view kButtonReturn = "UI/button_return";
inline constexpr std::string_view kButtonPause = "UI/button_pause";
inline constexpr std::string_view kButtonPlay = "UI/button_play";
inline constexpr std::string_view kButtonPrompt = "UI/button_prompt";
inline constexpr std::string_view kButtonLeft = "UI/button_left";
inline constexpr std::string_view kButtonRight = "UI/button_right";
inline constexpr std::string_view kButtonClear = "UI/button_clear";
inline constexpr std::string_view kButtonOk = "UI/button_ok";
inline constexpr std::string_view kButtonRetry = "UI/button_retry";
inline constexpr std::string_view kButtonNext = "UI/button_next";
inline constexpr std::string_view kButtonReward = "UI/button_reward";
inline constexpr std::string_view kButtonLeaderboard = "UI/button_leaderboard";
inline constexpr std::string_view kButtonReview = "UI/button_review";
inline constexpr std::string_view kButtonFrames = "UI/button_frames";
inline constexpr std::string_view kButtonSettings = "UI/button_settings";
inline constexpr std::string_view kButtonBook = "UI/button_book";
inline constexpr std::string_view kButtonAppOptions = "UI/button_app_options";
inline constexpr std::string_view kButtonRemoveAds = "UI/button_remove_ads";
inline constexpr std::string_view kButtonStart = "UI/button_start";
inline constexpr std::string_view kButtonHome = "UI/button_home";
inline constexpr std::string_view kButtonClose = "UI/button_close";
inline constexpr std::string_view kLock = "UI/lock";
inline constexpr std::string_view kUnlock = "UI/unlock";
inline constexpr std::string_view kStar = "UI/star";
inline constexpr std::string_view kStarEmpty = "UI/star_empty";
inline constexpr std::string_view kPoints = "UI/points";
inline constexpr std::string_view kStarBarBack = "UI/star_bar_back";
inline constexpr std::string_view kStarBarFill = "UI/star_bar_fill";
inline constexpr std::string_view kPanel = "UI/panel";
inline constexpr std::string_view kPanelRibbon = "UI/panel_ribbon";
inline constexpr std::string_view kLoading = "UI/loading";
inline constexpr std::string_view kClock = "UI/clock";
inline constexpr std::string_view kWrongMark = "UI/wrong_mark";
inline constexpr std::string_view kAllRightGlow = "UI/all_right_glow";
inline constexpr std::string_view kSunRays = "UI/sun_rays";
inline constexpr std::string_view kCellInput = "UI/cell_input";
inline constexpr std::string_view kCellBack = "UI/cell_back";
inline constexpr std::string_view kLevelTile = "UI/level_tile";
inline constexpr std::string_view kParticleSparkle = "UI/particle_sparkle";
inline constexpr std::string_view kParticleFirework = "UI/particle_firework";
inline constexpr std::string_view kParticleRaindrop = "UI/particle_raindrop";
inline constexpr std::string_view kParticleBubble = "UI/particle_bubble";
inline constexpr std::string_view kFrost = "UI/frost";

// Sound effects.
inline constexpr std::string_view kButtonClickSound = "Audio/button_click";
inline constexpr std::string_view kFunctionClickSound = "Audio/function_click";
inline constexpr std::string_view kTileTapSound = "Audio/tile_tap";
inline constexpr std::string_view kRightAnswerSound = "Audio/right_answer";
inline constexpr std::string_view kWrongAnswerSound = "Audio/wrong_answer";
inline constexpr std::string_view kReturnSound = "Audio/return";
inline constexpr std::string_view kLaserSound = "Audio/laser";
inline constexpr std::string_view kAllRightSound = "Audio/all_right";
inline constexpr std::string_view kDialogHideSound = "Audio/dialog_hide";
inline constexpr std::string_view kLockClickSound = "Audio/lock_click";
inline constexpr std::string_view kUnlockClickSound = "Audio/unlock_click";
inline constexpr std::string_view kClockTickSound = "Audio/clock_tick";

// Music, by the name the music type selects (CommonLib::gMusicTypeString).
inline constexpr std::string_view kMusicFolder = "Music/";
inline constexpr std::string_view kMusicGetOutside = "Music/get_outside";
inline constexpr std::string_view kMusicXmas = "Music/xmas";
inline constexpr std::string_view kMusicChineseNewYear = "Music/chinese_new_year";

// "MainScene/" + a catalog file name, its 424 x 318 cover (the level lists) and its
// 300 x 225 thumbnail (the book).
std::string Picture(std::string_view fileName);
std::string Cover(std::string_view fileName);
std::string Thumbnail(std::string_view fileName);
// "MainScene/" + a tile frame style name (an element of gChooseWordRectTypeFileName).
std::string TileFrame(std::string_view styleName);
// "HomeScene/" + a title word or switch name.
std::string Home(std::string_view name);
// "Music/" + a music type's name (an element of gMusicTypeString).
std::string Music(std::string_view name);

// True for clips (Audio/, Music/), which are .wav files; every other resource is a .png.
bool IsClip(std::string_view name);

// Every sprite and clip the game loads, each once: the fixed names above, the catalog's
// pictures, covers and thumbnails in row order, and the tile frame styles in style order.
std::vector<std::string> AllResourceNames();

}  // namespace ResourceNames
