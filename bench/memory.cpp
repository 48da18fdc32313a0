// Peak memory (the kernel's peak resident size), headless and, with a display, in a window,
// beside the floor program's peak in the same mode:
//   - through level 6: games of levels 0 to 6 in the quiz scene, every picture answered
//     after the quiz has had time to hold the next one;
//   - a whole session: home, the level list, every level played, the book scrolled through;
//   - the same session with the book visited first, so what it leaves behind meets the games.
// Each measurement runs in a fresh process: this program starts itself with --play.
//   memory                     the figures
//   memory --play MODE RUN     one run in this process (MODE: headless or window; RUN:
//                              levels, session or book-first)

#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchSupport.h"
#include "QuizPlayer.h"
#include "engine/app/Application.h"
#include "engine/ui/ScrollRect.h"
#include "src/game/PicturePrefetch.h"
#include "src/scenes/AllScenes.h"
#include "src/scenes/GameStart.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLastLevel = 6;
// Each picture stays long enough for the quiz to hold the next one, as a player's would.
constexpr int kLookFrames = static_cast<int>(PicturePrefetch::kSettleSeconds * 60) + 10;

enum class Run { Levels, Session, BookFirst };

void VisitBook(bench::QuizPlayer& player) {
  player.Open("BookScene");
  engine::GameObject* view = engine::SceneManager::Current().Find("Scroll View");
  auto* scroll = view ? view->GetComponent<engine::ScrollRect>() : nullptr;
  for (int frame = 0; scroll && frame <= 600; ++frame) {
    scroll->SetVerticalNormalizedPosition(1 - frame / 600.0f);
    player.Frames(1);
  }
}

int Play(bool headless, Run run) {
  const bool session = run != Run::Levels;
  fs::path dir = fs::temp_directory_path() / ("sq-bench-memory-" + std::to_string(getpid()));
  fs::remove_all(dir);
  RegisterAllScenes();
  engine::AppOptions options;
  options.automation = true;
  options.headless = headless;
  options.dataDir = dir.string();
  options.seed = 1;
  options.startScene = session ? DefaultStartScene() : "MainScene001";
  PrepareGameStart(options, std::nullopt);
  {
    engine::Application app(options);
    bench::QuizPlayer player(app);
    auto report = [&](const std::string& what) {
      std::printf("at %s rss_kb %ld\n", what.c_str(), bench::StatusKb(0, "VmRSS"));
      std::fflush(stdout);
    };
    if (session) {
      player.Frames(60);
      report("home");
      if (run == Run::BookFirst) {
        VisitBook(player);
        report("book");
      }
      player.Open("LevelScene");
      player.Frames(60);
      report("levels");
    }
    int pictures = 0;
    const int last = session ? CommonLib::GetLevelTotalNum() - 1 : kLastLevel;
    for (int level = 0; level <= last; ++level) {
      pictures += player.PlayLevel(level, kLookFrames);
      report("level " + std::to_string(level) + " (" + std::to_string(pictures) + " pictures)");
    }
    if (run == Run::Session) {
      VisitBook(player);
      report("book");
    }
  }
  std::printf("peak_kb %ld\n", bench::StatusKb(0, "VmHWM"));
  fs::remove_all(dir);
  return 0;
}

long PeakOf(std::vector<std::string> argv, bool echo) {
  bench::Child child(std::move(argv));
  long peak = 0;
  for (std::string line; !(line = child.ReadLine()).empty();) {
    if (line.rfind("peak_kb ", 0) == 0) peak = std::atol(line.c_str() + 8);
    if (echo && line.rfind("at ", 0) == 0) std::printf("  %s\n", line.c_str());
  }
  child.Wait();
  return peak;
}

void Measure(const char* self, bool headless) {
  const char* mode = headless ? "headless" : "window";
  std::vector<std::string> floorArgs{SQ_BINARY_DIR "/bench/floor"};
  if (headless) floorArgs.push_back("--headless");
  long floor = PeakOf(floorArgs, false);
  const struct {
    const char* name;
    const char* title;
  } runs[] = {{"levels", "through level 6"}, {"session", "a whole session"}, {"book-first", "a whole session, the book first"}};
  for (const auto& [run, title] : runs) {
    std::printf("memory %s, %s:\n", mode, title);
    long game = PeakOf({self, "--play", mode, run}, true);
    std::printf("peak memory %-8s %-10s game %6.1f MB  floor %5.1f MB  (target <= %d MB)\n", mode, run, game / 1024.0,
                floor / 1024.0, headless ? 80 : 150);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--play") {
    const std::string run = argv[3];
    return Play(std::string(argv[2]) != "window",
                run == "session" ? Run::Session : run == "book-first" ? Run::BookFirst : Run::Levels);
  }
  std::string self = fs::canonical("/proc/self/exe").string();
  Measure(self.c_str(), true);
  if (bench::HaveDisplay()) {
    Measure(self.c_str(), false);
  } else {
    std::printf("memory window: skipped (no DISPLAY; run under xvfb-run)\n");
  }
  return 0;
}
