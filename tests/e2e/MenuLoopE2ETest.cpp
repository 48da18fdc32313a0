// The whole loop of the game through the real binary, as a player goes it: home, the
// levels, a game of level 0 played to its end, the result, the next level, back home, the
// collection book, the settings with another language, home again and out; then the
// database the run left behind.

#include <string>

#include "src/data/SQLiteHelper.h"
#include "tests/support/DataTestSupport.h"
#include "tests/support/GameProcess.h"

namespace {

using e2etest::GameProcess;
using sqtest::json;

TEST(MenuLoopE2E, HomeLevelsGameResultNextLevelBookSettingsAndOut) {
  sqtest::TempDir dir;
  GameProcess game({"--automation", "--headless", "--data-dir", dir.Path(), "--seed", "5", "--system-language",
                    "English", "--now", "2026-06-01 10:00:00"});
  auto ok = [&](const json& command) { return e2etest::Ok(game, command); };
  auto scene = [&] { return ok({{"cmd", "scene"}})["scene"].get<std::string>(); };
  // The new scene, once its controllers have started.
  auto waitFor = [&](const char* name) {
    ok({{"cmd", "wait_for"}, {"scene", name}, {"timeout", 5}});
    ok({{"cmd", "step"}, {"frames", 2}});
  };

  ok({{"cmd", "wait"}, {"seconds", 1.2}});
  ASSERT_EQ(scene(), "HomeScene");
  EXPECT_EQ(ok({{"cmd", "get"}, {"name", "MusicImage"}})["object"]["text"], "Music: On");
  ok({{"cmd", "tap"}, {"name", "StartButton"}});
  waitFor("LevelScene");
  ok({{"cmd", "tap"}, {"name", "LevelGroup000"}});
  waitFor("MainScene001");

  // Every picture of level 0 answered right, until the game hands over to the result.
  int answered = 0;
  while (scene() == "MainScene001" && answered < 40) {
    json fields = ok({{"cmd", "inspect"}, {"component", "MainSceneProgram"}})["fields"];
    if (fields["gGameRunFlag"].get<bool>() && ok({{"cmd", "dialog"}})["open"] == false) {
      ASSERT_FALSE(e2etest::AnswerShownPicture(game).empty());
      ++answered;
    }
    ok({{"cmd", "step"}, {"frames", 15}});
  }
  waitFor("ScoreboardScene");
  EXPECT_GE(answered, 14);

  ok({{"cmd", "wait"}, {"seconds", 3}});
  ok({{"cmd", "tap"}, {"name", "NextImage"}});
  waitFor("MainScene001");
  EXPECT_EQ(ok({{"cmd", "inspect"}, {"component", "CommonLib"}})["fields"]["gLevelId"], 1);

  // No score yet: back leads to the levels at once, where level 1 is open now.
  ok({{"cmd", "back"}});
  waitFor("LevelScene");
  EXPECT_EQ(ok({{"cmd", "get"}, {"path", "Canvas/Scroll View/Viewport/Content/LevelGroup001/Lock"}})["object"]["active"],
            false);
  ok({{"cmd", "back"}});
  waitFor("HomeScene");

  ok({{"cmd", "wait"}, {"seconds", 1.2}});
  ok({{"cmd", "tap"}, {"name", "BookImage"}});
  waitFor("BookScene");
  ok({{"cmd", "back"}});
  waitFor("HomeScene");

  ok({{"cmd", "wait"}, {"seconds", 1.2}});
  ok({{"cmd", "tap"}, {"name", "SetupImage"}});
  waitFor("SetupScene");
  ok({{"cmd", "select"}, {"name", "LanguageDropdown"}, {"index", 2}});
  ok({{"cmd", "tap"}, {"name", "OkButton"}});
  waitFor("HomeScene");
  ok({{"cmd", "wait"}, {"seconds", 1.2}});
  EXPECT_EQ(ok({{"cmd", "get"}, {"name", "MusicImage"}})["object"]["text"], "音樂: 開");
  EXPECT_EQ(ok({{"cmd", "get"}, {"name", "TitleWord2"}})["object"]["sprite"], "HomeScene/title_word_tw2");

  ok({{"cmd", "back"}});
  EXPECT_EQ(ok({{"cmd", "platform"}})["quitRequested"], true);
  ok({{"cmd", "quit"}});
  EXPECT_EQ(game.Wait(), 0);

  SQLiteHelper db(datatest::ConfigFor(dir.Path()));
  {
    auto level0 = db.SelectFullData("levelRecord", "game_level_id = 0");
    ASSERT_TRUE(level0.Read());
    EXPECT_GT(level0.GetInt("level_best_score"), 0);
    auto level1 = db.SelectFullData("levelRecord", "game_level_id = 1");
    ASSERT_TRUE(level1.Read());
    EXPECT_EQ(level1.GetInt("level_unlock"), 1);
    auto preferences = db.SelectFullData("dbPreferenceBasic", "");
    ASSERT_TRUE(preferences.Read());
    EXPECT_EQ(preferences.GetInt("is_chinese_language"), 2);
    auto book = db.SelectFullData("BookRecord", "");
    int collected = 0;
    while (book.Read()) ++collected;
    EXPECT_EQ(collected, answered);
    auto stars = db.SelectFullData("assetRecord", "asset_type = 0");
    ASSERT_TRUE(stars.Read());
    EXPECT_GT(stars.GetInt("asset_num"), 20) << "the result added the game's stars";
  }
  db.CloseDatabase();
}

}  // namespace
