// Peak memory (the kernel's peak resident size) of a game played through level 6, every
// picture answered, headless and, with a display, in a window; beside it the floor
// program's peak in the same mode. Each measurement runs in a fresh process: this program
// starts itself with --play.
//   memory             the figures
//   memory --play MODE one session in this process (MODE: headless or window)

#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchSupport.h"
#include "QuizPlayer.h"
#include "engine/app/Application.h"
#include "src/scenes/AllScenes.h"
#include "src/scenes/GameStart.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLastLevel = 6;

int Play(bool headless) {
  fs::path dir = fs::temp_directory_path() / ("sq-bench-memory-" + std::to_string(getpid()));
  fs::remove_all(dir);
  RegisterAllScenes();
  engine::AppOptions options;
  options.automation = true;
  options.headless = headless;
  options.dataDir = dir.string();
  options.seed = 1;
  options.startScene = "MainScene001";
  PrepareGameStart(options, 0);
  {
    engine::Application app(options);
    bench::QuizPlayer player(app);
    int pictures = 0;
    for (int level = 0; level <= kLastLevel; ++level) {
      pictures += player.PlayLevel(level);
      std::printf("level %d pictures %d rss_kb %ld\n", level, pictures, bench::StatusKb(0, "VmRSS"));
      std::fflush(stdout);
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
    if (echo && line.rfind("level ", 0) == 0) std::printf("  %s\n", line.c_str());
  }
  child.Finish();
  return peak;
}

void Measure(const char* self, bool headless) {
  const char* mode = headless ? "headless" : "window";
  std::vector<std::string> floorArgs{SQ_BINARY_DIR "/bench/floor"};
  if (headless) floorArgs.push_back("--headless");
  long floor = PeakOf(floorArgs, false);
  std::printf("memory %s, through level %d:\n", mode, kLastLevel);
  long game = PeakOf({self, "--play", mode}, true);
  std::printf("peak memory %-8s  game %6.1f MB  floor %5.1f MB  (target <= %d MB)\n", mode, game / 1024.0,
              floor / 1024.0, headless ? 80 : 150);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--play") return Play(std::string(argv[2]) != "window");
  std::string self = fs::canonical("/proc/self/exe").string();
  Measure(self.c_str(), true);
  if (bench::HaveDisplay()) {
    Measure(self.c_str(), false);
  } else {
    std::printf("memory window: skipped (no DISPLAY; run under xvfb-run)\n");
  }
  return 0;
}
