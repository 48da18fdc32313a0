// The real binary, run the way a player's shell or a QA script runs it.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/TestHarness.h"

// POSIX leaves it to the program to declare this variable. RunGame only reads it and builds a
// changed copy for the child, so the test's own environment stays as it was.
extern char** environ;

namespace {

using sqtest::json;
using sqtest::TempDir;

// A status of -1 means the game was not started. A normal exit gives its exit code, and death by a
// signal gives 128 plus the signal number, as in a shell: SIGSEGV (11) becomes 139.
struct RunResult {
  int status = -1;
  std::vector<std::string> out;  // stdout lines
  std::string err;
};

// Reads bytes unchanged, which the screenshot comparison needs. A missing file gives an empty
// string.
std::string ReadFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs sights-quiz with `args`, the given standard input and the environment changed by
// `set` (name=value) and `unset` (names).
RunResult RunGame(const TempDir& dir, std::vector<std::string> args, const std::string& input,
              const std::vector<std::string>& set = {}, const std::vector<std::string>& unset = {}) {
  // Files in place of pipes let the game write as much as it likes without blocking, so the output
  // can be read after the exit. The end of the input file is also the end of the session.
  std::string in = dir.File("stdin.txt"), out = dir.File("stdout.txt"), err = dir.File("stderr.txt");
  // The temporary stream is closed at the end of this statement, so the input is complete on disk
  // before the game starts.
  std::ofstream(in) << input;
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('='));
    // Variables in `set` are dropped here too, so that the new value replaces the inherited one
    // and does not stand beside it. A name given in both lists ends up set, because `set` is
    // appended afterwards.
    bool drop = std::find(unset.begin(), unset.end(), name) != unset.end();
    for (auto& s : set) drop |= s.substr(0, s.find('=')) == name;
    if (!drop) env.push_back(entry);
  }
  env.insert(env.end(), set.begin(), set.end());
  args.insert(args.begin(), SQ_BINARY_DIR "/sights-quiz");
  // These arrays point into the strings of `args` and `env`, so neither vector may change until
  // the spawn is done. The closing null pointers mark the end of each array.
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  // O_TRUNC matters when a test runs the game twice in one folder: without it, the end of a longer
  // earlier output could remain behind the new one.
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  RunResult result;
  // posix_spawn returns its error code directly and does not go through errno. On failure there is
  // no child to wait for, and the result keeps its status of -1.
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return result;
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::istringstream lines(ReadFile(out));
  for (std::string line; std::getline(lines, line);) result.out.push_back(line);
  result.err = ReadFile(err);
  return result;
}

// The protocol takes one command a line, so the last command gets its line break too.
std::string Lines(std::initializer_list<std::string> commands) {
  std::string s;
  for (auto& c : commands) s += c + "\n";
  return s;
}

// Removing these from the environment shows that a run does not lean on the display of the machine
// that runs the test.
const std::vector<std::string> kNoDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};

// Replies are matched to commands by position, so a command added in the middle shifts each index
// after it. The broken line and the unknown object sit in the middle to show that an error gets
// its own reply and the session goes on.
TEST(SightsQuizE2ETest, AutomationSessionOnTheDemoScene) {
  TempDir dir;
  std::string data = dir.File("data"), shot = dir.File("demo.png");
  RunResult r = RunGame(dir, {"--automation", "--headless", "--data-dir", data, "--seed", "7", "--scene", "EngineDemoScene"},
                    Lines({R"({"cmd":"scene"})",
                           R"({"cmd":"wait","seconds":1.5})",
                           R"({"cmd":"get","name":"TitleZh"})",
                           "this is not json",
                           R"({"cmd":"get","name":"NoSuchObject"})",
                           R"({"cmd":"tap","name":"ClickButton"})",
                           R"({"cmd":"inspect","component":"EngineDemoProgram"})",
                           R"({"cmd":"toggle","name":"SoundToggle","on":false})",
                           R"({"cmd":"find","prefix":"Cell","text":"故宮"})",
                           R"({"cmd":"screenshot","file":")" + shot + R"("})",
                           R"({"cmd":"back"})",
                           R"({"cmd":"platform"})",
                           R"({"cmd":"quit"})",
                           R"({"cmd":"scene"})"}),
                    {}, kNoDisplay);
  EXPECT_EQ(r.status, 0) << r.err;
  // One reply per command up to quit, each a JSON object; nothing else on standard output.
  ASSERT_EQ(r.out.size(), 13u) << r.err;
  std::vector<json> replies;
  for (auto& line : r.out) replies.push_back(json::parse(line));
  EXPECT_EQ(replies[0]["scene"], "EngineDemoScene");
  EXPECT_DOUBLE_EQ(replies[1]["time"].get<double>(), 1.5);
  // 1.5 seconds make 90 frames, so the game's clock advances by a sixtieth of a second per frame.
  EXPECT_EQ(replies[1]["frame"], 90);
  EXPECT_EQ(replies[2]["object"]["text"], "中国名胜猜");
  EXPECT_EQ(replies[3]["ok"], false);
  EXPECT_NE(replies[3]["error"].get<std::string>().find("invalid JSON"), std::string::npos);
  EXPECT_NE(replies[4]["error"].get<std::string>().find("unknown object"), std::string::npos);
  EXPECT_EQ(replies[5]["hit"], "ClickButton");
  // The count is 1 because of the single tap sent just before, so the tap reached the button's
  // handler and did not merely hit its area.
  EXPECT_EQ(replies[6]["fields"]["gClickCount"], 1);
  EXPECT_EQ(replies[7]["ok"], true);
  ASSERT_EQ(replies[8]["objects"].size(), 1u);
  EXPECT_EQ(replies[8]["objects"][0]["name"], "Cell08");
  EXPECT_EQ(replies[9]["size"], json::parse("[1080,1920]"));
  EXPECT_TRUE(std::filesystem::exists(shot));
  // Going back only raises the request here: the game still answers this command and leaves on
  // quit.
  EXPECT_EQ(replies[11]["quitRequested"], true);
  EXPECT_EQ(replies[12], json::parse(R"({"ok":true})"));
  EXPECT_TRUE(std::filesystem::exists(data + "/game.log"));
}

// Both runs share seed, scene, size and commands, and differ only in --headless. They step a fixed
// number of frames, so the two pictures can be compared byte for byte.
TEST(SightsQuizE2ETest, HeadlessScreenshotIsWhatTheWindowShows) {
  // SDL's dummy video driver opens a real window path (frame texture, letterboxed present)
  // without a display.
  TempDir dir;
  std::string shots[2];
  for (int windowed = 0; windowed < 2; ++windowed) {
    shots[windowed] = dir.File(windowed ? "window.png" : "headless.png");
    std::vector<std::string> args = {"--automation", "--data-dir", dir.File("data"), "--seed", "3",
                                     "--scene", "EngineDemoScene", "--screen", "540x960"};
    if (!windowed) args.push_back("--headless");
    RunResult r = RunGame(dir, args,
                          Lines({R"({"cmd":"step","frames":20})", R"({"cmd":"tap","name":"LanguageDropdown"})",
                                 R"({"cmd":"screenshot","file":")" + shots[windowed] + R"("})"}),
                          {"SDL_VIDEODRIVER=dummy"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.out.size(), 3u) << r.err;
    EXPECT_EQ(json::parse(r.out[1])["hit"], "LanguageDropdown");
    EXPECT_EQ(json::parse(r.out[2])["size"], json::parse("[540,960]"));
  }
  std::string headless = ReadFile(shots[0]);
  // Two missing files would both read as empty and compare equal, so this check has to come with
  // the next.
  EXPECT_FALSE(headless.empty());
  // EXPECT_TRUE is used in place of EXPECT_EQ so that a failure does not print two whole PNG
  // files.
  EXPECT_TRUE(headless == ReadFile(shots[1])) << "the two screenshots differ";
}

// No quit is sent: the input ends after one command, and the game must still answer it and leave
// with status 0.
TEST(SightsQuizE2ETest, EndOfInputQuits) {
  TempDir dir;
  RunResult r = RunGame(dir, {"--automation", "--headless", "--data-dir", dir.File("data")}, Lines({R"({"cmd":"step","frames":2})"}));
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.out.size(), 1u);
  EXPECT_EQ(json::parse(r.out[0])["frame"], 2);
}

TEST(SightsQuizE2ETest, BadOptionsExitWithUsageAndTouchNothing) {
  // `args` is appended to a valid command line, and `named` is the text the first line of the
  // error must contain.
  struct Case {
    std::vector<std::string> args;
    const char* named;
  };
  // Some values are not of the right form at all, such as "wide". Others are well formed but out
  // of range or impossible, such as 30 February, so a check of the form alone would not pass.
  const Case cases[] = {
      {{"--screen", "wide"}, "--screen"},
      {{"--screen", "0x100"}, "--screen"},
      {{"--screen", "99999x99999"}, "--screen"},
      {{"--now", "2026-02-30 10:00:00"}, "--now"},
      {{"--now", "1969-12-31 23:59:59"}, "--now"},
      {{"--now", "0000-01-01 00:00:00"}, "--now"},
      {{"--ad-seconds", "1e308"}, "--ad-seconds"},
      {{"--ad-seconds", "601"}, "--ad-seconds"},
      {{"--ad-seconds", "nan"}, "--ad-seconds"},
      {{"--data-dir", ""}, "--data-dir"},
      {{"--automation=false"}, "automation"},
      {{"--headless=0"}, "headless"},
      {{"--resources", std::string(5000, 'r')}, "--resources"},
      {{"--network", "maybe"}, "--network"},
      {{"--effects", "yes"}, "--effects"},
      {{"--ads", "sometimes"}, "--ads"},
      {{"--seed", "seven"}, "--seed"},
      {{"--ad-seconds", "-1"}, "--ad-seconds"},
      {{"--bogus"}, "--bogus"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    // A fresh folder for each case keeps a data folder made by one from showing up in the check of
    // another.
    TempDir dir;
    std::string data = dir.File("data");
    std::vector<std::string> args = {"--headless", "--automation", "--data-dir", data};
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunResult r = RunGame(dir, args, "");
    // Status 2 stands for a bad command line; a missing display gives 1 in a later test.
    EXPECT_EQ(r.status, 2);
    std::string firstLine = r.err.substr(0, r.err.find('\n'));
    EXPECT_NE(firstLine.find(c.named), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Usage"), std::string::npos);
    EXPECT_TRUE(r.out.empty());
    EXPECT_FALSE(std::filesystem::exists(data));
  }
}

// A data folder that cannot be made is no reason to refuse the game: it plays, and says
// that nothing is kept.
TEST(SightsQuizE2ETest, ADataFolderThatCannotBeMadeStillPlays) {
  for (std::vector<std::string> start : {std::vector<std::string>{}, {"--scene", "MainScene001"}}) {
    SCOPED_TRACE(start.empty() ? "home scene" : "quiz scene");
    TempDir dir;
    const std::string notAFolder = dir.File("file");
    // A plain file where the folder should be makes its creation fail for any user, even root,
    // which removed write permission would not.
    std::ofstream(notAFolder) << "x";
    std::vector<std::string> args = {"--automation", "--headless", "--data-dir", notAFolder};
    args.insert(args.end(), start.begin(), start.end());
    RunResult r = RunGame(dir, args, Lines({R"({"cmd":"step","frames":2})", R"({"cmd":"dialog"})"}));
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.out.size(), 2u) << r.err;
    // The default makes a reply without a message fail this check with its text printed, where
    // plain access would not.
    EXPECT_NE(json::parse(r.out[1]).value("message", "").find("cannot be saved"), std::string::npos) << r.out[1];
  }
}

TEST(SightsQuizE2ETest, UnknownSceneListsTheRegisteredOnes) {
  TempDir dir;
  RunResult r = RunGame(dir, {"--headless", "--automation", "--data-dir", dir.File("data"), "--scene", "NoScene"}, "");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("NoScene"), std::string::npos);
  EXPECT_NE(r.err.find("EngineDemoScene"), std::string::npos);
  // Exactly one line break means that the bad name and the list of scenes share one line, with no
  // usage text after it.
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir.File("data")));
}

// The display variables are removed, so the window cannot open. The one-line message must name
// both ways out: --headless, and xvfb-run, which supplies a virtual X display.
TEST(SightsQuizE2ETest, NoDisplayWithoutHeadlessSaysHowToRun) {
  TempDir dir;
  RunResult r = RunGame(dir, {"--data-dir", dir.File("data")}, "", {}, kNoDisplay);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("xvfb-run"), std::string::npos);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  // The failed start must not leave a data folder behind.
  EXPECT_FALSE(std::filesystem::exists(dir.File("data")));
}

}  // namespace
