// What a start writes (a first start's tables and version record, the start count, the
// seasonal music switch) stays off the first frame: one commit once that frame has been
// shown, or as soon as anything opens the database before.

#include "tests/src/menus/HomeLevelSceneFixture.h"

namespace {

using datatest::Commits;
using Rows = std::vector<std::vector<std::string>>;

TEST_F(HomeLevelScene, AFirstStartCommitsItsRecordsOnceAfterTheFirstFrame) {
  // On Christmas day the start also switches the music to the Christmas piece.
  Start("HomeScene", {.now = engine::LocalDateTime{2026, 12, 25, 12, 0, 0}});
  EXPECT_EQ(CommonLib::gGamePlayTimes, 1);
  EXPECT_EQ(Commits(DataDir()), 0u) << "nothing committed on the way to the first frame";
  Step(1);
  EXPECT_EQ(Commits(DataDir()), 1u);
  EXPECT_EQ(Rows("gameTimesRecord", "", {"game_level_id", "game_play_times"}),
            (::Rows{{"-2", std::to_string(CommonLib::gAppVersion)}, {"-1", "1"}}));
  EXPECT_EQ(Rows("dbPreferenceBasic", "", {"music_type", "snow_autostart_year"}), (::Rows{{"2", "2026"}}));
}

TEST_F(HomeLevelScene, WhatOpensTheDatabaseBeforeTheNextFrameFindsTheStartsRecords) {
  Start("HomeScene", {.stored = [](SQLiteHelper& db) { db.WriteGamePlayTimesRecord(-1, 4); }});
  const std::uint32_t before = Commits(DataDir());
  EXPECT_EQ(Rows("gameTimesRecord", "game_level_id = -1", {"game_play_times"}), (::Rows{{"5"}}));
  EXPECT_EQ(Commits(DataDir()), before + 1);
  Step(2);
  EXPECT_EQ(Commits(DataDir()), before + 1) << "written once";
  EXPECT_EQ(CommonLib::gGamePlayTimes, 5);
}

}  // namespace
