// The home scene: first start, the seasonal music, the switches, the start object, the
// settings and book icons and the back key.

#include <algorithm>

#include "src/menus/HomeSceneProgram.h"
#include "tests/src/menus/HomeLevelSceneFixture.h"

namespace {

using HomeScene = HomeLevelScene;

// The hour is fixed at noon, so the cases of a test differ only in their calendar day.
engine::LocalDateTime Date(int year, int month, int day) { return {year, month, day, 12, 0, 0}; }

// Each case is a separate first start with its own device language. Only the three Chinese names
// lead to 1 or 2; Japanese falls back to 0 just as English does, and language 0 still gets the zh
// title pictures.
TEST_F(HomeScene, FirstStartTakesTheDeviceLanguageWithAnEmptyDatabase) {
  const struct {
    const char* device;
    int language;
    const char* secondWord;  // Traditional keeps the scene's own pictures
    const char* music;
    const char* setup;
  } cases[] = {
      {"ChineseTraditional", 2, "HomeScene/title_word_tw2", "音樂: 開", "設定"},
      {"ChineseSimplified", 1, "HomeScene/title_word_zh2", "音乐: 开", "设定"},
      {"Chinese", 1, "HomeScene/title_word_zh2", "音乐: 开", "设定"},
      {"English", 0, "HomeScene/title_word_zh2", "Music: On", "Setup"},
      {"Japanese", 0, "HomeScene/title_word_zh2", "Music: On", "Setup"},
  };
  // gtest has already called SetUp once before the body and calls TearDown once after it, so the
  // explicit pair in the loop means both must stand being run twice in a row.
  for (const auto& c : cases) {
    SetUp();
    // The languages are 0 to 2, so a value of -1 shows that the number checked below was chosen
    // during the start.
    CommonLib::gIsChineseLanguage = -1;
    CommonLib::gOpenGameIntoHomeSceneFlag = true;
    Start("HomeScene", {.language = c.device});
    EXPECT_EQ(CommonLib::gIsChineseLanguage, c.language) << c.device;
    EXPECT_EQ(Object("TitleWord2")["sprite"], c.secondWord) << c.device;
    EXPECT_EQ(Object("TitleWord4")["sprite"], c.language == 2 ? "HomeScene/title_word_tw4" : "HomeScene/title_word_zh4");
    EXPECT_EQ(Text("MusicImage"), c.music) << c.device;
    EXPECT_EQ(Text("SetupImage"), c.setup) << c.device;
    EXPECT_EQ(Platform()["music"]["clip"], "Music/get_outside");
    // No row at all may exist: a stored row would fix the language, and a later change of the
    // device language would then go unnoticed.
    EXPECT_TRUE(Rows("dbPreferenceBasic", "", {"is_chinese_language"}).empty()) << "the device's choice is not stored";
    TearDown();
  }
}

// The waits add up to 0.25, 0.65 and 1.05 seconds. Words appearing every 0.2 seconds would give 1,
// 3 and 5 by then, with 0.05 seconds to spare at each check.
TEST_F(HomeScene, TitleWordsAppearOneAfterAnother) {
  Start("HomeScene");
  auto shown = [&] {
    int n = 0;
    for (int i = 1; i <= 5; ++i) n += Active("TitleWord" + std::to_string(i)) ? 1 : 0;
    return n;
  };
  EXPECT_EQ(shown(), 0);
  Wait(0.25);
  EXPECT_EQ(shown(), 1);
  Wait(0.4);
  EXPECT_EQ(shown(), 3);
  Wait(0.4);
  EXPECT_EQ(shown(), 5);
}

// The cases sit on both edges of each season. Christmas runs from 1 to 25 December; for 2024, with
// New Year's day on 10 February, the other season runs from 21 January (20 days before) to 14
// February (4 days after). A switch also stores the current year, which stops a second switch in
// the same season.
TEST_F(HomeScene, SeasonalMusicSwitchesOncePerSeasonAndYear) {
  const struct {
    engine::LocalDateTime now;
    // The year stored by the last Christmas switch. 2012 lies before every tested date and so
    // allows a switch, while 2026 on 2 December 2026 blocks it and leaves music type 1 alone.
    int snowYearBefore;
    int musicType;
    const char* clip;
    int snowYear, newYearYear;
  } cases[] = {
      {Date(2026, 12, 1), 2012, 2, "Music/xmas", 2026, 2012},
      {Date(2026, 12, 2), 2026, 1, "Music/get_outside", 2026, 2012},  // switched on the 1st already
      {Date(2026, 12, 25), 2012, 2, "Music/xmas", 2026, 2012},
      {Date(2026, 12, 26), 2012, 1, "Music/get_outside", 2012, 2012},
      {Date(2026, 11, 30), 2012, 1, "Music/get_outside", 2012, 2012},
      {Date(2024, 1, 20), 2012, 1, "Music/get_outside", 2012, 2012},
      {Date(2024, 1, 21), 2012, 3, "Music/chinese_new_year", 2012, 2024},
      {Date(2024, 2, 14), 2012, 3, "Music/chinese_new_year", 2012, 2024},
      {Date(2024, 2, 15), 2012, 1, "Music/get_outside", 2012, 2012},
      {Date(2060, 2, 1), 2012, 1, "Music/get_outside", 2012, 2012},  // no New Year's day known
  };
  for (const auto& c : cases) {
    SetUp();
    Start("HomeScene", {.now = c.now, .stored = [&](SQLiteHelper& db) {
                          // The third argument is the music type and the last two are the years of
                          // the Christmas and New Year switches. Music must be on here, because a
                          // stored type of 0 prevents the seasonal switch.
                          db.WriteDbPreferenceBasic(0, 1, 1, 2, 0, c.snowYearBefore, 2012);
                        }});
    const std::string when = std::to_string(c.now.year) + "-" + std::to_string(c.now.month) + "-" + std::to_string(c.now.day);
    EXPECT_EQ(CommonLib::gMusicType, c.musicType) << when;
    EXPECT_EQ(Platform()["music"]["clip"], c.clip) << when;
    auto stored = Rows("dbPreferenceBasic", "", {"music_type", "snow_autostart_year", "ch_new_year_autostart_year"});
    // Stops the test before stored[0] is read from an empty result.
    ASSERT_EQ(stored.size(), 1u) << when;
    EXPECT_EQ(stored[0], (std::vector<std::string>{std::to_string(c.musicType),
                                                   std::to_string(c.snowYear), std::to_string(c.newYearYear)}))
        << when;
    TearDown();
  }
}

// Two starts in one test: the first has no earlier piece to return to, the second has one that the
// season chose.
TEST_F(HomeScene, MusicSwitchTurnsTheLastPieceBackOn) {
  // Off at the start: no seasonal switch, and switching on plays the brisk piece.
  Start("HomeScene", {.now = Date(2026, 12, 1), .stored = [](SQLiteHelper& db) {
                        db.WriteDbPreferenceBasic(0, 1, 0, 2, 0, 2012, 2012);
                      }});
  EXPECT_EQ(CommonLib::gMusicType, 0);
  EXPECT_FALSE(Platform()["music"]["playing"]);
  EXPECT_EQ(Object("MusicImage")["sprite"], "HomeScene/music_off");
  EXPECT_EQ(Text("MusicImage"), "Music: Off");
  Tap("MusicImage");
  // Nothing was playing before, so type 1 is the fallback even though the date lies in the
  // Christmas season.
  EXPECT_EQ(CommonLib::gMusicType, 1);
  EXPECT_EQ(Platform()["music"]["clip"], "Music/get_outside");
  EXPECT_EQ(Object("MusicImage")["sprite"], "HomeScene/music_on");
  EXPECT_EQ(Rows("dbPreferenceBasic", "", {"music_type"})[0][0], "1");
  // Ends the first start by hand so that the second gets a new fixture state; gtest's own TearDown
  // closes the second one.
  TearDown();

  // After the Christmas switch, off and on again plays the Christmas piece.
  SetUp();
  Start("HomeScene", {.now = Date(2026, 12, 1)});
  ASSERT_EQ(Platform()["music"]["clip"], "Music/xmas");
  Tap("MusicImage");
  EXPECT_FALSE(Platform()["music"]["playing"]);
  EXPECT_EQ(Rows("dbPreferenceBasic", "", {"music_type"})[0][0], "0");
  Tap("MusicImage");
  // Switching off set the stored type to 0, so the 2 has to come from a memory of the last piece
  // kept apart from the current type.
  EXPECT_EQ(CommonLib::gMusicType, 2);
  EXPECT_TRUE(Platform()["music"]["playing"]);
  EXPECT_EQ(Platform()["music"]["clip"], "Music/xmas");
}

// Whether a tap clicks depends on the switch as it was before the tap: on to off gives a click,
// off to on gives none.
TEST_F(HomeScene, SoundSwitchClicksOnlyWhileSoundsAreOn) {
  Start("HomeScene");
  auto clicks = [&] {
    // The array is kept in a local so that both iterators belong to the same object. It lists the
    // sounds played so far, so an unchanged count of 1 means that no new click was added.
    const nlohmann::json sounds = Platform()["sounds"];
    return std::count(sounds.begin(), sounds.end(), "Audio/button_click");
  };
  Tap("VoiceImage");
  EXPECT_FALSE(CommonLib::gSoundEnableFlag);
  EXPECT_EQ(clicks(), 1) << "switching off still clicks";
  EXPECT_EQ(Object("VoiceImage")["sprite"], "HomeScene/bell_off");
  EXPECT_EQ(Text("VoiceImage"), "Sound: Off");
  EXPECT_EQ(Rows("dbPreferenceBasic", "", {"sound_enable"})[0][0], "0");
  Tap("VoiceImage");
  EXPECT_TRUE(CommonLib::gSoundEnableFlag);
  EXPECT_EQ(clicks(), 1) << "switching on is silent";
  EXPECT_EQ(Text("VoiceImage"), "Sound: On");
}

TEST_F(HomeScene, StartObjectLeadsToTheLevelsUnlessThePanelDialogIsOpen) {
  Start("HomeScene");
  auto* start = Find("StartButton");
  ASSERT_NE(start, nullptr);
  // A copy, not a reference, since the live scale is compared with it after each tap.
  const engine::Vec2 scale = start->GetTransform().localScale;

  // A question with the dialog over it: the start object does nothing and keeps its size.
  CommonLib::gStarNum = 5;
  // With 5 stars the dialog offers only OK; with the 1000 of the back key test the same icon asks
  // Yes or No.
  Tap("RemoveAdsImage");
  ASSERT_TRUE(Dialog()["open"]);
  Tap("StartButton");
  // Longer than the delay a working tap needs, so a scene change that was merely late would show
  // here.
  Wait(0.5);
  EXPECT_EQ(SceneName(), "HomeScene");
  EXPECT_FLOAT_EQ(start->GetTransform().localScale.x, scale.x);
  // The dialog has to be closed first, or the next tap would be ignored like the one before.
  Tap("Button_OK");

  Tap("StartButton");
  EXPECT_FLOAT_EQ(start->GetTransform().localScale.x, scale.x) << "back to its size on release";
  Step(6);
  EXPECT_EQ(SceneName(), "HomeScene") << "0.2 seconds for the click";
  // 18 frames since the tap in all: the change must not have come after 6 but must be done by now.
  Step(12);
  EXPECT_EQ(SceneName(), "LevelScene");
}

// The target depends on the shared level counts alone, so no scene is started. One type with
// several levels opens the level list, a single level skips the lists and starts the game, and two
// types open the type list.
TEST_F(HomeScene, StartTargetFollowsTheLevelCounts) {
  const struct {
    std::vector<int> counts;
    const char* scene;
  } cases[] = {{{7}, "LevelScene"}, {{1}, "MainScene001"}, {{3, 4}, "LevelTypeScene"}};
  for (const auto& c : cases) {
    CommonLib::gLevelCount = c.counts;
    EXPECT_EQ(HomeSceneProgram::StartTargetScene(), c.scene);
  }
}

TEST_F(HomeScene, SettingsAndBookIconsLeaveAfterTheClick) {
  for (const auto& [icon, scene] : {std::pair{"SetupImage", "SetupScene"}, std::pair{"BookImage", "BookScene"}}) {
    SetUp();
    Start("HomeScene");
    Tap(icon);
    // The tap itself must not change the scene; the change comes within the next quarter of a
    // second.
    EXPECT_EQ(SceneName(), "HomeScene");
    Wait(0.25);
    EXPECT_EQ(SceneName(), scene);
    TearDown();
  }
}

// Each press undoes one layer: the question, then the options dialog, and only with nothing open
// does it ask to quit.
TEST_F(HomeScene, BackKeyClosesTheDialogsFirstThenQuits) {
  // Enough stars to get the Yes and No buttons; the unchanged number afterwards proves that back
  // did not buy.
  CommonLib::gStarNum = 1000;
  Start("HomeScene");
  Tap("RemoveAdsImage");
  ASSERT_EQ(Dialog()["buttons"], nlohmann::json({"Yes", "No"}));
  Back();
  EXPECT_FALSE(Dialog()["open"]);
  EXPECT_EQ(CommonLib::gStarNum, 1000) << "back is No";
  Tap("AppOptionImage");
  EXPECT_TRUE(Dialog()["guiOpen"]);
  Back();
  EXPECT_FALSE(Dialog()["guiOpen"]);
  EXPECT_FALSE(Platform()["quitRequested"]);
  Back();
  EXPECT_TRUE(Platform()["quitRequested"]);
}

// The player outlives scene changes, so coming home must find the existing one. The same pointer
// shows that it was kept, and the count shows that no second one plays beside it.
TEST_F(HomeScene, ReturningHomeKeepsTheOneMusicPlayer) {
  Start("HomeScene");
  engine::GameObject* player = CommonLib::gMusicObj;
  ASSERT_NE(player, nullptr);
  Tap("StartButton");
  Run({{"cmd", "wait_for"}, {"scene", "LevelScene"}});
  EXPECT_EQ(CommonLib::gMusicObj, player);
  Back();
  Step(2);
  ASSERT_EQ(SceneName(), "HomeScene");
  EXPECT_EQ(CommonLib::gMusicObj, player);
  int players = 0;
  // Objects already marked as destroyed are left out, so a surplus player that was removed at once
  // does not count.
  Harness().Scene().ForEachObject([&](engine::GameObject& o) { players += o.Name() == "BackgroundMusic" && !o.IsDestroyed(); });
  EXPECT_EQ(players, 1);
  EXPECT_TRUE(Platform()["music"]["playing"]);
}

}  // namespace
