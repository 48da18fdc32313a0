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

// Each answer is worked out from the live fields, so the test depends on the level having five
// pictures, not on which ones the seed draws. The screen is checked first, then the stored rows
// once the game has exited.
TEST(QuizGameE2E, PlaysLevelThreeToAPassAndRecordsIt) {
  sqtest::TempDir dir;
  // The fixed --now makes the record time checked at the end predictable.
  GameProcess game({"--automation", "--headless", "--data-dir", dir.Path(), "--scene", "MainScene001", "--level",
                    "3", "--seed", "11", "--system-language", "ChineseTraditional", "--now", "2026-12-23 10:00:00"});
  auto ok = [&](const json& command) { return e2etest::Ok(game, command); };
  ok({{"cmd", "step"}, {"frames", 2}});
  std::vector<std::string> answered;
  for (int picture = 0; picture < 5; ++picture) {
    json fields = ok({{"cmd", "inspect"}, {"component", "MainSceneProgram"}})["fields"];
    // gTopicNum counts from 1 and the loop from 0, so the third round (picture 2) expects 3. A
    // mismatch means the previous answer did not move the game on.
    ASSERT_EQ(fields["gTopicNum"], picture + 1);
    std::string answer = e2etest::AnswerShownPicture(game);
    ASSERT_FALSE(answer.empty());
    answered.push_back(answer);
    ok({{"cmd", "step"}, {"frames", 12}});
    EXPECT_EQ(ok({{"cmd", "dialog"}})["open"], false);
  }
  // The pass flag and the image are read before the wait below, because by its end the result
  // scene has replaced this one.
  json shared = ok({{"cmd", "inspect"}, {"component", "CommonLib"}})["fields"];
  EXPECT_EQ(shared["gCustomConditionPassFlag"], true);
  EXPECT_EQ(ok({{"cmd", "get"}, {"name", "AllRightImage"}})["object"]["active"], true);
  ok({{"cmd", "screenshot"}, {"file", dir.File("pass.png")}});
  // After the 2-second celebration the result follows.
  ok({{"cmd", "wait"}, {"seconds", 2.2}});
  EXPECT_EQ(ok({{"cmd", "scene"}})["scene"], "ScoreboardScene");
  EXPECT_EQ(ok({{"cmd", "quit"}})["ok"], true);
  EXPECT_EQ(game.Wait(), 0);

  // The database is opened only after Wait has returned, so the game has finished writing.
  SQLiteHelper db(datatest::ConfigFor(dir.Path()));
  {
    // The readers live in this block so that they are gone before CloseDatabase; SQLite does not
    // fully close a connection that still has open statements.
    auto level = db.SelectFullData("levelRecord", "game_level_id = 3");
    ASSERT_TRUE(level.Read());
    EXPECT_GT(level.GetInt("level_best_score"), 0);
    auto next = db.SelectFullData("levelRecord", "game_level_id = 4");
    EXPECT_TRUE(next.Read()) << "the next level is open";
    auto score = db.SelectFullData("scoreRecord", "game_level_id = 3");
    ASSERT_TRUE(score.Read());
    // The folder was fresh, so this is the level's only game and its score must also be the best
    // one.
    EXPECT_EQ(score.GetInt("score"), level.GetInt("level_best_score"));
    // The first 14 characters end after the hour. Minutes and seconds are left out because the
    // game's clock runs on from --now.
    EXPECT_EQ(score.GetText("record_time").substr(0, 14), "2026/12/23 10:");
    auto book = db.SelectFullData("BookRecord", "");
    int collected = 0;
    while (book.Read()) ++collected;
    // Five right answers, each for a different picture, give five rows in the book.
    EXPECT_EQ(collected, 5);
    auto plays = db.SelectFullData("gameTimesRecord", "game_level_id = 3");
    ASSERT_TRUE(plays.Read());
    EXPECT_EQ(plays.GetInt("game_play_times"), 1);
  }
  db.CloseDatabase();
}

// Returns -1 when there is no star row, which keeps a missing record apart from a stored balance
// of 0. Call it after the game has exited.
int StoredStars(const std::string& dataDir) {
  SQLiteHelper db(datatest::ConfigFor(dataDir));
  int stars = -1;
  {
    auto asset = db.SelectFullData("assetRecord", "asset_type = 0");
    if (asset.Read()) stars = asset.GetInt("asset_num");
  }
  db.CloseDatabase();
  return stars;
}

TEST(QuizGameE2E, LevelZeroEndsOnTheResultWithTheStarsItShows) {
  sqtest::TempDir dir;
  GameProcess game({"--automation", "--headless", "--data-dir", dir.Path(), "--scene", "MainScene001", "--level",
                    "0", "--seed", "5", "--system-language", "English"});
  auto ok = [&](const json& command) { return e2etest::Ok(game, command); };
  ok({{"cmd", "step"}, {"frames", 2}});
  // The balance before the first answer is the base for the sum checked on the result screen.
  const int starsBefore = ok({{"cmd", "inspect"}, {"component", "CommonLib"}})["fields"]["gStarNum"];
  // The count has to match the number of pictures level 0 asks, since the result scene is expected
  // right after the last one.
  for (int picture = 0; picture < 18; ++picture) {
    ASSERT_FALSE(e2etest::AnswerShownPicture(game).empty()) << "picture " << picture;
    ok({{"cmd", "step"}, {"frames", 12}});
  }
  ok({{"cmd", "wait_for"}, {"scene", "ScoreboardScene"}, {"timeout", 5}});
  // The star bar counts up 0.75 s after the view, one step a frame.
  ok({{"cmd", "wait"}, {"seconds", 1.5}});
  const int score = ok({{"cmd", "inspect"}, {"component", "CommonLib"}})["fields"]["gLevelCurrentScore"];
  EXPECT_GT(score, 0);
  EXPECT_EQ(ok({{"cmd", "get"}, {"name", "CurrentScore"}})["object"]["text"], std::to_string(score));
  const std::string shown = ok({{"cmd", "get"}, {"name", "star_num"}})["object"]["text"];
  // The division drops the remainder: a score of 1250 adds 12 stars, so a balance of 20 would be
  // shown as 32.
  EXPECT_EQ(shown, std::to_string(starsBefore + score / 100));
  EXPECT_EQ(ok({{"cmd", "get"}, {"name", "NextImage"}})["object"]["active"], true) << "a pass opens the next level";
  EXPECT_EQ(ok({{"cmd", "quit"}})["ok"], true);
  EXPECT_EQ(game.Wait(), 0);
  // The same number must be on disk after the exit, so the count shown was not just an animation
  // on the screen.
  EXPECT_EQ(std::to_string(StoredStars(dir.Path())), shown);
}

}  // namespace
