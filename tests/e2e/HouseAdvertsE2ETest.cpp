// The game's own advertising service as the real binary shows it: a rewarded video on the
// result screen stops the game's clock while it plays and pays its stars when it ends.

#include <algorithm>
#include <string>

#include "tests/support/GameProcess.h"

namespace {

using e2etest::GameProcess;
using sqtest::json;

TEST(HouseAdvertsE2E, AWatchedVideoStopsTheClockAndPaysItsStars) {
  sqtest::TempDir dir;
  GameProcess game({"--automation", "--headless", "--data-dir", dir.Path(), "--scene", "ScoreboardScene", "--seed",
                    "3", "--system-language", "English", "--ad-seconds", "1"});
  auto ok = [&](const json& command) { return e2etest::Ok(game, command); };
  ok({{"cmd", "step"}, {"frames", 2}});
  ok({{"cmd", "wait"}, {"seconds", 1}});
  const int before = ok({{"cmd", "inspect"}, {"component", "CommonLib"}})["fields"]["gStarNum"];
  const int reward = ok({{"cmd", "inspect"}, {"component", "ScoreboardSceneProgram"}})["fields"]["gRewardAddStars"];
  ok({{"cmd", "tap"}, {"name", "RewardImage"}});
  ok({{"cmd", "tap"}, {"name", "Button_Yes"}});
  const double playing = ok({{"cmd", "wait"}, {"seconds", 0.3}})["time"];
  EXPECT_EQ(ok({{"cmd", "wait"}, {"seconds", 0.3}})["time"], playing) << "the game's clock stands still";
  ok({{"cmd", "screenshot"}, {"file", dir.File("video.png")}});
  ok({{"cmd", "wait"}, {"seconds", 1.5}});
  json events = ok({{"cmd", "platform"}})["adEvents"];
  EXPECT_NE(std::find(events.begin(), events.end(), "completed"), events.end());
  EXPECT_EQ(ok({{"cmd", "inspect"}, {"component", "CommonLib"}})["fields"]["gStarNum"], before + reward);
  EXPECT_FALSE(ok({{"cmd", "dialog"}})["open"].get<bool>());
  EXPECT_EQ(ok({{"cmd", "quit"}})["ok"], true);
  EXPECT_EQ(game.Wait(), 0);
}

}  // namespace
