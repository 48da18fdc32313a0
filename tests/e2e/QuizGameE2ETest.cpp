// A whole game played through the automation protocol against the real binary: level 3
// (five pictures) answered from what `inspect` shows, then the database checked.

#include <string>
#include <vector>

#include "src/data/SQLiteHelper.h"
#include "tests/support/DataTestSupport.h"
#include "tests/support/GameProcess.h"

namespace {

using e2etest::GameProcess;
using sqtest::json;

TEST(QuizGameE2E, PlaysLevelThreeToAPassAndRecordsIt) {
  sqtest::TempDir dir;
  GameProcess game({"--automation", "--headless", "--data-dir", dir.Path(), "--scene", "MainScene001", "--level",
                    "3", "--seed", "11", "--system-language", "ChineseTraditional", "--now", "2026-12-23 10:00:00"});
  auto ok = [&](const json& command) { return e2etest::Ok(game, command); };
  ok({{"cmd", "step"}, {"frames", 2}});
  std::vector<std::string> answered;
  for (int picture = 0; picture < 5; ++picture) {
    json fields = ok({{"cmd", "inspect"}, {"component", "MainSceneProgram"}})["fields"];
    ASSERT_EQ(fields["gTopicNum"], picture + 1);
    std::string answer = e2etest::AnswerShownPicture(game);
    ASSERT_FALSE(answer.empty());
    answered.push_back(answer);
    ok({{"cmd", "step"}, {"frames", 12}});
    EXPECT_EQ(ok({{"cmd", "dialog"}})["open"], false);
  }
  json shared = ok({{"cmd", "inspect"}, {"component", "CommonLib"}})["fields"];
  EXPECT_EQ(shared["gCustomConditionPassFlag"], true);
  EXPECT_EQ(ok({{"cmd", "get"}, {"name", "AllRightImage"}})["object"]["active"], true);
  ok({{"cmd", "screenshot"}, {"file", dir.File("pass.png")}});
  // After the 2-second celebration the game leaves the scene; without a result scene in this
  // build it starts again at the start scene.
  ok({{"cmd", "wait"}, {"seconds", 2.2}});
  json after = ok({{"cmd", "inspect"}, {"component", "MainSceneProgram"}})["fields"];
  EXPECT_EQ(after["gTopicNum"], 1) << "a new game";
  EXPECT_EQ(ok({{"cmd", "quit"}})["ok"], true);
  EXPECT_EQ(game.Wait(), 0);

  SQLiteHelper db(datatest::ConfigFor(dir.Path()));
  {
    auto level = db.SelectFullData("levelRecord", "game_level_id = 3");
    ASSERT_TRUE(level.Read());
    EXPECT_GT(level.GetInt("level_best_score"), 0);
    auto next = db.SelectFullData("levelRecord", "game_level_id = 4");
    EXPECT_TRUE(next.Read()) << "the next level is open";
    auto score = db.SelectFullData("scoreRecord", "game_level_id = 3");
    ASSERT_TRUE(score.Read());
    EXPECT_EQ(score.GetInt("score"), level.GetInt("level_best_score"));
    EXPECT_EQ(score.GetText("record_time").substr(0, 14), "2026/12/23 10:");
    auto book = db.SelectFullData("BookRecord", "");
    int collected = 0;
    while (book.Read()) ++collected;
    EXPECT_EQ(collected, 5);
    auto plays = db.SelectFullData("gameTimesRecord", "game_level_id = 3");
    ASSERT_TRUE(plays.Read());
    EXPECT_EQ(plays.GetInt("game_play_times"), 2) << "this game and the one started after it";
  }
  db.CloseDatabase();
}

}  // namespace
