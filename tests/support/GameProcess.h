#pragma once
// The real game binary as a child process driven through the automation protocol.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "src/common/Utf8.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestHarness.h"

extern char** environ;

namespace e2etest {

using sqtest::json;

// The game as a child process with a pipe each way: one command line in, one reply out.
class GameProcess {
 public:
  // `errorFile`, when given, receives the game's standard error (its log lines).
  explicit GameProcess(std::vector<std::string> args, std::string binary = SQ_BINARY_DIR "/sights-quiz",
                       const std::string& errorFile = "")
      : child_(WithProgram(std::move(args), std::move(binary)), errorFile) {}

  // Writes a line and returns at once: the game may still be working on it.
  void SendWithoutReply(const std::string& line) { child_.Write(line); }
  json Send(const json& command) {
    child_.WriteLine(command.dump());
    std::string reply = child_.ReadLine();
    json parsed = json::parse(reply, nullptr, false);
    if (parsed.is_discarded()) return {{"ok", false}, {"error", "unreadable reply: " + reply}};
    return parsed;
  }
  // Ends the game at once, as a power cut or the system's task killer would.
  void Kill() { child_.Kill(); }
  pid_t Pid() const { return child_.Pid(); }
  int Wait() { return child_.Wait(); }

 private:
  static std::vector<std::string> WithProgram(std::vector<std::string> args, std::string binary) {
    args.insert(args.begin(), std::move(binary));
    return args;
  }

  support::ChildProcess child_;
};

// Runs a program (no shell) to its end with its output appended to `logFile`; returns its
// exit status, or -1 when it could not run or did not exit normally.
inline int RunProgram(const std::vector<std::string>& args, const std::string& logFile) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Sends a command that must succeed, and returns its reply.
inline json Ok(GameProcess& game, const json& command) {
  json reply = game.Send(command);
  EXPECT_TRUE(reply.value("ok", false)) << command.dump() << " -> " << reply.dump();
  return reply;
}

// The taps that fill the open cells of the picture `fields` describe (MainSceneProgram's
// inspected fields) with their right characters, in cell order. Empty (with a test failure)
// when no tile offers a needed character.
inline std::vector<json> AnswerTaps(const json& fields) {
  std::vector<std::string> answer = Utf8::Characters(fields["gAnswerWords"].get<std::string>());
  std::vector<std::string> offered = fields["gChooseWordList"];
  std::vector<bool> used(offered.size(), false);
  std::vector<json> taps;
  for (std::size_t k = 0; k < answer.size(); ++k) {
    if (!fields["gAnswerWordCellInputFlag"][k].get<bool>()) continue;
    std::size_t tile = 0;
    while (tile < offered.size() && (used[tile] || offered[tile] != answer[k])) ++tile;
    if (tile == offered.size()) {
      ADD_FAILURE() << "no tile offers " << answer[k];
      return {};
    }
    used[tile] = true;
    char name[16];
    std::snprintf(name, sizeof name, "ChooseWord%03zu", tile);
    taps.push_back({{"cmd", "tap"}, {"name", name}});
  }
  return taps;
}

// Taps the tiles of the shown picture's open cells in answer order, then the OK button.
// Returns the answer; empty (with a test failure) when no tile offers a character.
inline std::string AnswerShownPicture(GameProcess& game) {
  json fields = Ok(game, {{"cmd", "inspect"}, {"component", "MainSceneProgram"}})["fields"];
  const std::vector<json> taps = AnswerTaps(fields);
  if (taps.empty()) return {};
  for (const json& tap : taps) EXPECT_EQ(Ok(game, tap)["hit"], tap["name"]);
  Ok(game, {{"cmd", "tap"}, {"onClick", "MainSceneProgram.AnswerInputOk"}});
  return fields["gAnswerWords"];
}

}  // namespace e2etest
