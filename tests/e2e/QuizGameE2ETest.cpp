// A whole game played through the automation protocol against the real binary: level 3
// (five pictures) answered from what `inspect` shows, then the database checked.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tests/support/DataTestSupport.h"
#include "src/common/Utf8.h"
#include "src/data/SQLiteHelper.h"
#include "tests/support/TestHarness.h"

extern char** environ;

namespace {

using sqtest::json;

// The game as a child process with a pipe each way: one command line in, one reply out.
class GameProcess {
 public:
  explicit GameProcess(std::vector<std::string> args) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    args.insert(args.begin(), SQ_BINARY_DIR "/sights-quiz");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    if (rc != 0) throw std::runtime_error("cannot start the game");
    in_ = fdopen(toChild[1], "w");
    out_ = fdopen(fromChild[0], "r");
  }
  ~GameProcess() {
    if (in_) fclose(in_);
    if (out_) fclose(out_);
    if (pid_ > 0) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
      }
    }
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  json Send(const json& command) {
    std::string line = command.dump() + "\n";
    fputs(line.c_str(), in_);
    fflush(in_);
    std::string reply;
    for (int c; (c = fgetc(out_)) != EOF && c != '\n';) reply += static_cast<char>(c);
    json parsed = json::parse(reply, nullptr, false);
    if (parsed.is_discarded()) return {{"ok", false}, {"error", "unreadable reply: " + reply}};
    return parsed;
  }
  int Wait() {
    fclose(in_);
    in_ = nullptr;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
};

TEST(QuizGameE2E, PlaysLevelThreeToAPassAndRecordsIt) {
  sqtest::TempDir dir;
  GameProcess game({"--automation", "--headless", "--data-dir", dir.Path(), "--scene", "MainScene001", "--level",
                    "3", "--seed", "11", "--system-language", "ChineseTraditional", "--now", "2026-12-23 10:00:00"});
  auto ok = [&](const json& command) {
    json reply = game.Send(command);
    EXPECT_TRUE(reply.value("ok", false)) << command.dump() << " -> " << reply.dump();
    return reply;
  };
  ok({{"cmd", "step"}, {"frames", 2}});
  std::vector<std::string> answered;
  for (int picture = 0; picture < 5; ++picture) {
    json fields = ok({{"cmd", "inspect"}, {"component", "MainSceneProgram"}})["fields"];
    ASSERT_EQ(fields["gTopicNum"], picture + 1);
    std::vector<std::string> answer = Utf8::Characters(fields["gAnswerWords"].get<std::string>());
    std::vector<std::string> offered = fields["gChooseWordList"];
    std::vector<bool> used(offered.size(), false);
    for (std::size_t k = 0; k < answer.size(); ++k) {
      if (!fields["gAnswerWordCellInputFlag"][k].get<bool>()) continue;
      std::size_t tile = 0;
      while (tile < offered.size() && (used[tile] || offered[tile] != answer[k])) ++tile;
      ASSERT_LT(tile, offered.size()) << "no tile offers " << answer[k];
      used[tile] = true;
      char name[16];
      std::snprintf(name, sizeof name, "ChooseWord%03zu", tile);
      EXPECT_EQ(ok({{"cmd", "tap"}, {"name", name}})["hit"], name);
    }
    answered.push_back(fields["gAnswerWords"]);
    ok({{"cmd", "tap"}, {"onClick", "MainSceneProgram.AnswerInputOk"}});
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
