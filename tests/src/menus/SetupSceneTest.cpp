// The settings scene: choices take effect at once, the language relabels everything at
// once, and OK or the back key store every preference before returning home.

#include "engine/audio/AudioSource.h"
#include "tests/src/menus/MenuSceneFixture.h"
#include "src/common/MainSceneLib.h"

namespace {

using nlohmann::json;

// Adds short readers for the music and the dropdowns to the menu fixture. Each call asks the
// running scene anew, so a result shows the state at that moment and does not follow later
// changes.
class SetupScene : public MenuScene {
 protected:
  // The language must be set before Start, because the scene is labelled while it is built and the
  // fixture does not have the preferences read from the database.
  void StartSettings(int language = 0) {
    CommonLib::gIsChineseLanguage = language;
    Start("SetupScene");
  }
  json Music() { return Platform()["music"]; }
  std::vector<std::string> Options(const std::string& dropdown) {
    return Object(dropdown)["dropdown"]["options"].get<std::vector<std::string>>();
  }
  int Value(const std::string& dropdown) { return Object(dropdown)["dropdown"]["value"]; }
};

TEST_F(SetupScene, MusicChangesAtOnceAndStopsForNone) {
  CommonLib::gMusicType = 1;
  StartSettings();
  // The player is created inside the running scene and starts the current music type, so it can
  // come neither before Start nor before the type is set.
  GiveMusicPlayer();
  ASSERT_EQ(Music()["clip"], "Music/get_outside");

  // The dropdown index is the music type itself, with 0 for none.
  Select("BackgroundMusicDropdown", 2);
  EXPECT_EQ(CommonLib::gMusicType, 2);
  EXPECT_EQ(Music()["clip"], "Music/xmas");
  EXPECT_TRUE(Music()["playing"]);

  Select("BackgroundMusicDropdown", 0);
  EXPECT_EQ(CommonLib::gMusicType, 0);
  EXPECT_FALSE(Music()["playing"]);

  // Choosing a piece after none must start the same player again, not just exchange its clip.
  Select("BackgroundMusicDropdown", 3);
  EXPECT_EQ(Music()["clip"], "Music/chinese_new_year");
  EXPECT_TRUE(Music()["playing"]);
}

// Type 1 brings a picture object, types 4 and 7 have none. The deep flag has to follow each
// choice: off for 1, on for 7.
TEST_F(SetupScene, BackgroundShowsAtOnce) {
  CommonLib::gBackgroundType = 4;
  StartSettings();
  EXPECT_EQ(Harness().Find("backgroundImage"), nullptr);

  Select("BackgroundDropdown", 1);
  EXPECT_EQ(CommonLib::gBackgroundType, 1);
  ASSERT_NE(Harness().Scene().Find("backgroundImage"), nullptr);
  EXPECT_FALSE(CommonLib::gIsBackgroundDeep);

  Select("BackgroundDropdown", 7);
  // The removed picture is looked for one frame later, whereas the new one above had to exist at
  // once.
  Step(1);
  EXPECT_EQ(Harness().Scene().Find("backgroundImage"), nullptr);
  EXPECT_TRUE(CommonLib::gIsBackgroundDeep);
}

TEST_F(SetupScene, LanguageChangeRelabelsEverythingAndKeepsTheChoices) {
  struct Case {
    int language;
    std::vector<std::string> captions;  // Title, sound, music, background, score effect, language, picture effect
    std::string musicOption, backgroundOption, ok;
  };
  const Case cases[] = {
      {0, {"Setup", "Sound", "Music", "Bkgd", "Score\nEffect", "Lang", "Image\nEffect"}, "Xmas", "L-Green", "OK"},
      {1, {"设 定", "音 效", "音 乐", "背 景", "最高分\n特效", "语 系", "图特效"}, "圣诞快乐", "绿白渐层", "确 定"},
      {2, {"設 定", "音 效", "音 樂", "背 景", "最高分\n特效", "語 系", "圖特效"}, "聖誕快樂", "綠白漸層", "確 定"},
  };
  const char* captionObjects[] = {"Title", "SoundToggleLabel", "BackgroundMusicTitle", "BackgroundTitle",
                                  "TopEffectTitle", "LanguageTitle", "PicEffectTitle"};
  CommonLib::gBackgroundType = 4;
  CommonLib::gMusicType = 2;
  MainSceneLib::gPicEffectType = 1;
  // Starts in the language of the last case, so each of the three selections is a real change and
  // the loop ends where it started.
  StartSettings(2);
  GiveMusicPlayer();
  // Rebuilding a dropdown could fire its change handler, which would restart the music; any such
  // play would raise this count.
  const std::size_t playsBefore = engine::Audio::PlayedClips().size();

  // From Traditional Chinese to each language in turn, ending where it began.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    Select("LanguageDropdown", c.language);
    EXPECT_EQ(CommonLib::gIsChineseLanguage, c.language);
    // Relabelled in the frame of the choice, before anything else runs.
    for (std::size_t i = 0; i < c.captions.size(); ++i) EXPECT_EQ(TextOf(captionObjects[i]), c.captions[i]);
    // Entry 2 belongs to the chosen music type 2, so the list and the caption below must both show
    // its new name.
    EXPECT_EQ(Options("BackgroundMusicDropdown")[2], c.musicOption);
    EXPECT_EQ(TextOf("BackgroundMusicDropdown"), c.musicOption);
    EXPECT_EQ(TextOf("BackgroundDropdown"), c.backgroundOption);
    EXPECT_EQ(Value("PicEffectDropdown"), 1);
    // The language names stay in their own languages whichever one is chosen.
    EXPECT_EQ(Options("LanguageDropdown"), (std::vector<std::string>{"English", "简体中文", "繁體中文"}));
    Step(1);
    EXPECT_EQ(TextOf("OkButton"), c.ok);
  }
  // Rebuilding the lists neither restarts the music nor changes a choice.
  EXPECT_EQ(engine::Audio::PlayedClips().size(), playsBefore);
  EXPECT_EQ(CommonLib::gMusicType, 2);
  EXPECT_EQ(CommonLib::gBackgroundType, 4);
  EXPECT_EQ(MainSceneLib::gPicEffectType, 1);
}

// OK and the back key store the same; only OK clicks (when sounds are now on) and waits.
TEST_F(SetupScene, OkAndBackStoreEveryPreferenceAndGoHome) {
  struct Case {
    const char* how;
    bool soundOn;
    bool clicks;
    bool waits;
  };
  const Case cases[] = {
      {"ok", true, true, true},
      {"ok", false, false, true},
      {"back", true, false, false},
  };
  // The cases run without a TearDown between them: Start replaces the harness, and every shared
  // value that the previous case changed is set again here.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.how) + (c.soundOn ? " sound on" : " sound off"));
    CommonLib::gSoundEnableFlag = true;
    // The two years and the word rectangle type have no control that this test touches; they must
    // reach the database unchanged as 2025, 2024 and 5.
    CommonLib::gSnowAutostartYear = 2025;
    CommonLib::gChNewYearAutostartYear = 2024;
    MainSceneLib::gChooseWordRectType = 5;
    CommonLib::gMusicType = 1;
    StartSettings(0);
    GiveMusicPlayer();
    Select("BackgroundMusicDropdown", 3);
    Select("BackgroundDropdown", 8);
    Select("TopEffectDropdown", 2);
    Select("PicEffectDropdown", 1);
    Select("LanguageDropdown", 2);
    Toggle("SoundToggle", c.soundOn);
    // The switch counts only when the player confirms.
    EXPECT_TRUE(CommonLib::gSoundEnableFlag);

    // Taken after all the choices, so that only a sound played by confirming can count as the
    // click.
    const std::size_t playsBefore = engine::Audio::PlayedClips().size();
    if (std::string(c.how) == "ok") Tap("OkButton");
    else Back();
    // Checked without another frame in between: storing happens in the confirming step itself,
    // before the scene changes.
    EXPECT_EQ(CommonLib::gSoundEnableFlag, c.soundOn);
    EXPECT_EQ(Rows("dbPreferenceBasic", {"is_chinese_language", "sound_enable", "music_type", "background_type",
                                         "score_effect_type", "snow_autostart_year", "ch_new_year_autostart_year"}),
              (std::vector<std::vector<std::string>>{{"2", c.soundOn ? "1" : "0", "3", "8", "2", "2025", "2024"}}));
    EXPECT_EQ(Rows("dbPreference", {"pic_effect_type", "choose_word_rect"}),
              (std::vector<std::vector<std::string>>{{"1", "5"}}));
    const auto clips = engine::Audio::PlayedClips();
    // The size is compared first, so back() is never called on an empty list and an older click
    // cannot pass for a new one.
    EXPECT_EQ(clips.size() > playsBefore && clips.back() == "Audio/button_click", c.clicks);

    Step(1);
    // One frame is enough for the back key, while OK still holds the scene for its click and
    // leaves within the next 0.2 seconds.
    EXPECT_EQ(SceneName(), c.waits ? "SetupScene" : "HomeScene");
    Wait(0.2);
    EXPECT_EQ(SceneName(), "HomeScene");
  }
}

}  // namespace
