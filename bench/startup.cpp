// Start-up: from exec to the first interactive frame of the start scene, against the floor
// program in the same run. Cold is a first start (no data folder yet: the database is
// created); warm starts again on the data folder a first start left. Runs alternate
// between the game and the floor; figures are medians. Headless always; in a window too
// when there is a display (`make bench` runs under Xvfb).
//   startup [--runs N]

#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchSupport.h"

namespace {

namespace fs = std::filesystem;

const std::string kGame = SQ_BINARY_DIR "/sights-quiz";
const std::string kFloor = SQ_BINARY_DIR "/bench/floor";

double TimeFloor(bool headless) {
  std::vector<std::string> argv{kFloor};
  if (headless) argv.push_back("--headless");
  bench::Child floor(argv);
  std::string line = floor.ReadLine();
  double ms = bench::MillisSince(floor.Started());
  if (line != "ready") throw std::runtime_error("the floor program did not start: " + line);
  floor.Finish();
  return ms;
}

// The reply to a one-frame step is the first frame of the start scene, ready for input.
double TimeGame(bool headless, const fs::path& dataDir) {
  std::vector<std::string> argv{kGame, "--automation", "--data-dir", dataDir.string(), "--seed", "1"};
  if (headless) argv.push_back("--headless");
  bench::Child game(argv);
  game.Write(R"({"cmd":"step","frames":1})");
  std::string reply = game.ReadLine();
  double ms = bench::MillisSince(game.Started());
  if (reply.find("\"ok\":true") == std::string::npos) throw std::runtime_error("the game did not start: " + reply);
  game.Write(R"({"cmd":"quit"})");
  game.Finish();
  return ms;
}

void Measure(bool headless, int runs, const fs::path& scratch) {
  std::vector<double> floor, cold, warm;
  fs::path warmDir = scratch / "warm";
  fs::remove_all(warmDir);
  TimeGame(headless, warmDir);  // the first start that warm starts follow
  for (int i = 0; i < runs; ++i) {
    fs::path coldDir = scratch / ("cold" + std::to_string(i));
    fs::remove_all(coldDir);
    floor.push_back(TimeFloor(headless));
    cold.push_back(TimeGame(headless, coldDir));
    warm.push_back(TimeGame(headless, warmDir));
    fs::remove_all(coldDir);
  }
  double f = bench::Median(floor);
  const char* mode = headless ? "headless" : "window";
  std::printf("start-up %-8s  floor %7.1f ms\n", mode, f);
  std::printf("start-up %-8s  cold  %7.1f ms  %.2fx floor (target <= 1.3x)\n", mode, bench::Median(cold),
              bench::Median(cold) / f);
  std::printf("start-up %-8s  warm  %7.1f ms  %.2fx floor (target <= 1.2x)\n", mode, bench::Median(warm),
              bench::Median(warm) / f);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 11;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
  fs::path scratch = fs::temp_directory_path() / ("sq-bench-startup-" + std::to_string(getpid()));
  fs::create_directories(scratch);
  try {
    std::printf("start-up, medians of %d alternating runs\n", runs);
    Measure(true, runs, scratch);
    if (bench::HaveDisplay()) {
      Measure(false, runs, scratch);
    } else {
      std::printf("start-up window: skipped (no DISPLAY; run under xvfb-run)\n");
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "startup: %s\n", e.what());
    fs::remove_all(scratch);
    return 1;
  }
  fs::remove_all(scratch);
  return 0;
}
