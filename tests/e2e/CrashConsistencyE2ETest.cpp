// The game killed (SIGKILL) at random moments of a scripted session: a reference run
// records what the database holds after each action; each killed run must leave either the
// state before or the state after the action it was killed in, and the next start must
// succeed on an intact file.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "src/data/SQLiteHelper.h"
#include "tests/support/DataTestSupport.h"
#include "tests/support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using e2etest::GameProcess;
using sqtest::json;

// Two sessions: a game of level 0, and the settings changed and saved twice.
enum class Session { kGame, kSettings };

std::vector<std::string> GameArgs(const std::string& dataDir, Session session) {
  std::vector<std::string> args{"--automation", "--headless", "--data-dir", dataDir, "--seed", "21", "--now",
                                "2026-12-24 20:00:00", "--system-language", "English"};
  const std::vector<std::string> start = session == Session::kGame
                                             ? std::vector<std::string>{"--scene", "MainScene001", "--level", "0"}
                                             : std::vector<std::string>{"--scene", "SetupScene"};
  args.insert(args.end(), start.begin(), start.end());
  return args;
}

// What the next start would find: the file and its journal copied aside and opened there,
// so that SQLite rolls back a half-written transaction as it would at a real start.
std::string Snapshot(const std::string& dataDir, std::string* integrity = nullptr) {
  const std::string name(kDatabaseFileName);
  if (!fs::exists(fs::path(dataDir) / name)) {
    if (integrity) *integrity = "ok";  // nothing written yet is nothing damaged
    return "(no database)";
  }
  datatest::TempFolder copy;
  for (const std::string suffix : {"", "-journal", "-wal"}) {
    std::error_code ec;
    fs::copy_file(fs::path(dataDir) / (name + suffix), fs::path(copy.Path()) / (name + suffix), ec);
  }
  SQLiteHelper db(datatest::ConfigFor(copy.Path()));
  if (integrity) *integrity = db.IntegrityCheck();
  std::vector<std::string> tables;
  {
    db::DataReader reader = db.SelectData("sqlite_master", {"name"}, "type = 'table'");
    while (reader.Read()) tables.push_back(reader.GetText("name"));
  }
  std::sort(tables.begin(), tables.end());
  std::string dump;
  for (const std::string& table : tables) {
    std::vector<std::string> rows;
    db::DataReader reader = db.SelectFullData(table, "");
    while (reader.Read()) {
      std::string row;
      for (const std::string& column : reader.Columns()) row += column + "=" + reader.GetText(column) + " ";
      rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    dump += "[" + table + "]\n";
    for (const std::string& row : rows) dump += row + "\n";
  }
  db.CloseDatabase();
  return dump;
}

// A scripted session, as commands; the database after each, and how long each took.
struct Reference {
  std::vector<json> actions;
  std::vector<std::string> after;     // the database after each action
  std::vector<double> seconds;        // how long each action took
};

// The game session: three right answers (each collects a picture into the book), a prompt
// bought with stars, a wrong answer, and waits in between. The settings session: choices in
// the drop-downs and the sound switch, saved with OK, twice.
Reference RecordReference(Session session) {
  Reference r;
  datatest::TempFolder dir;
  const std::string data = dir.File("data");
  GameProcess game(GameArgs(data, session));
  auto act = [&](const json& command) {
    const auto start = std::chrono::steady_clock::now();
    json reply = e2etest::Ok(game, command);
    r.seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    r.actions.push_back(command);
    r.after.push_back(Snapshot(data));
    return reply;
  };
  act({{"cmd", "step"}, {"frames", 1}});  // the start-up
  if (session == Session::kSettings) {
    for (int round = 0; round < 2; ++round) {
      act({{"cmd", "select"}, {"name", "BackgroundDropdown"}, {"index", 3 + round}});
      act({{"cmd", "select"}, {"name", "TopEffectDropdown"}, {"index", 1 + round}});
      act({{"cmd", "toggle"}, {"name", "SoundToggle"}, {"on", round == 1}});
      act({{"cmd", "tap"}, {"name", "OkButton"}});
      act({{"cmd", "wait_for"}, {"scene", "HomeScene"}});
      act({{"cmd", "step"}, {"frames", 10}});
      if (round == 0) {
        // Back into the settings from home, through its settings entry.
        act({{"cmd", "tap"}, {"onClick", "HomeSceneProgram.SetupProcess"}});
        act({{"cmd", "wait_for"}, {"scene", "SetupScene"}});
        act({{"cmd", "step"}, {"frames", 10}});
      }
    }
    e2etest::Ok(game, {{"cmd", "quit"}});
    EXPECT_EQ(game.Wait(), 0);
    return r;
  }
  for (int picture = 0; picture < 3; ++picture) {
    json fields = e2etest::Ok(game, {{"cmd", "inspect"}, {"component", "MainSceneProgram"}})["fields"];
    for (const json& tap : e2etest::AnswerTaps(fields)) act(tap);
    act({{"cmd", "tap"}, {"onClick", "MainSceneProgram.AnswerInputOk"}});
    act({{"cmd", "step"}, {"frames", 20}});
  }
  act({{"cmd", "tap"}, {"name", "PromptButton"}});
  act({{"cmd", "tap"}, {"name", "Button_Yes"}});
  act({{"cmd", "step"}, {"frames", 40}});
  act({{"cmd", "tap"}, {"onClick", "MainSceneProgram.AnswerInputOk"}});
  act({{"cmd", "step"}, {"frames", 40}});
  e2etest::Ok(game, {{"cmd", "quit"}});
  EXPECT_EQ(game.Wait(), 0);
  return r;
}

const Reference& SharedReference(Session session) {
  static const Reference game = RecordReference(Session::kGame);
  static const Reference settings = RecordReference(Session::kSettings);
  return session == Session::kGame ? game : settings;
}

// Shards 1 to 4 kill the game session, 5 and 6 the settings session.
class CrashConsistencyE2E : public ::testing::TestWithParam<int> {};

TEST_P(CrashConsistencyE2E, AKillLeavesTheStateBeforeOrAfterTheInterruptedAction) {
  const Session session = GetParam() <= 4 ? Session::kGame : Session::kSettings;
  const Reference& ref = SharedReference(session);
  ASSERT_GT(ref.actions.size(), 8u);
  ASSERT_NE(ref.after.front(), ref.after.back()) << "the session writes what the kills interrupt";
  // SQ_KILL_SEED moves the shards to other kill points, for long runs (gtest_repeat).
  const char* offset = std::getenv("SQ_KILL_SEED");
  std::mt19937 random(static_cast<unsigned>(GetParam() + (offset ? std::atoi(offset) : 0)));
  constexpr int kRuns = 50;
  for (int run = 0; run < kRuns; ++run) {
    datatest::TempFolder dir;
    const std::string data = dir.File("data");
    const std::size_t action = std::uniform_int_distribution<std::size_t>(0, ref.actions.size() - 1)(random);
    const double limit = ref.seconds[action] * 1.5 + 0.002;
    const auto delay = std::chrono::duration<double>(std::uniform_real_distribution<double>(0, limit)(random));
    SCOPED_TRACE("run " + std::to_string(run) + ": killed " + std::to_string(delay.count() * 1000) +
                 " ms into action " + std::to_string(action) + " " + ref.actions[action].dump());
    {
      GameProcess game(GameArgs(data, session));
      for (std::size_t i = 0; i < action; ++i) game.Send(ref.actions[i]);
      const std::string line = ref.actions[action].dump() + "\n";
      game.SendWithoutReply(line);
      std::this_thread::sleep_for(delay);
      game.Kill();
    }
    std::string integrity;
    const std::string state = Snapshot(data, &integrity);
    EXPECT_EQ(integrity, "ok");
    // The start-up writes in several steps of its own; past it, every action is one step.
    if (action > 0) {
      const std::string& before = ref.after[action - 1];
      const std::string& after = ref.after[action];
      EXPECT_TRUE(state == before || state == after) << "neither before nor after:\n"
                                                      << state << "\nbefore:\n"
                                                      << before << "\nafter:\n"
                                                      << after;
    }
    GameProcess next(GameArgs(data, session));
    EXPECT_EQ(next.Send({{"cmd", "step"}, {"frames", 2}}).value("ok", false), true) << "the next start plays";
    EXPECT_EQ(next.Send({{"cmd", "quit"}}).value("ok", false), true);
    EXPECT_EQ(next.Wait(), 0);
    if (HasFailure()) return;
  }
}

// Six shards of fifty kills, so that they run side by side.
INSTANTIATE_TEST_SUITE_P(Shards, CrashConsistencyE2E, ::testing::Values(1, 2, 3, 4, 5, 6));

}  // namespace
