// The game's start as a process: its first frame is answered before anything is committed,
// a quit right after it still leaves the start's records in one commit, and a start without
// an audio device loads no library it does not use.

#include <fstream>
#include <sstream>

#include "tests/support/DataTestSupport.h"
#include "tests/support/GameProcess.h"

namespace {

TEST(StartUpE2E, AQuitRightAfterTheFirstFrameLeavesTheStartsRecordsInOneCommit) {
  datatest::TempFolder dir;
  const std::string data = dir.File("data");
  e2etest::GameProcess game({"--automation", "--headless", "--data-dir", data, "--seed", "3", "--now",
                             "2026-12-25 09:00:00", "--system-language", "English"});
  e2etest::Ok(game, {{"cmd", "step"}, {"frames", 1}});
  EXPECT_EQ(e2etest::Ok(game, {{"cmd", "scene"}})["scene"], "HomeScene");
  EXPECT_EQ(datatest::Commits(data), 0u);
  e2etest::Ok(game, {{"cmd", "quit"}});
  ASSERT_EQ(game.Wait(), 0);
  EXPECT_EQ(datatest::Commits(data), 1u);
  const DatabaseConfig config = datatest::ConfigFor(data);
  EXPECT_EQ(datatest::Rows(config, "gameTimesRecord", "game_level_id = -1", {"game_play_times"}),
            (std::vector<std::vector<std::string>>{{"1"}}));
  EXPECT_EQ(datatest::Rows(config, "dbPreferenceBasic", "", {"music_type"}), (std::vector<std::vector<std::string>>{{"2"}}));
}

TEST(StartUpE2E, AStartWithoutAnAudioDeviceLoadsNeitherTheMixerNorThePictureLibrary) {
  datatest::TempFolder dir;
  e2etest::GameProcess game({"--automation", "--headless", "--data-dir", dir.File("data"), "--seed", "3"});
  e2etest::Ok(game, {{"cmd", "step"}, {"frames", 2}});
  std::ifstream maps("/proc/" + std::to_string(game.Pid()) + "/maps");
  std::stringstream mapped;
  mapped << maps.rdbuf();
  ASSERT_NE(mapped.str().find("libSDL2-2.0"), std::string::npos) << "the process's libraries are listed";
  // Each costs every start its loading; the mixer brings a dozen codec libraries with it.
  for (const char* library : {"libSDL2_mixer", "libfluidsynth", "libSDL2_image", "libtiff"})
    EXPECT_EQ(mapped.str().find(library), std::string::npos) << library;
  e2etest::Ok(game, {{"cmd", "quit"}});
  EXPECT_EQ(game.Wait(), 0);
}

}  // namespace
