// Start-up: from exec to the first interactive frame of the start scene, against the floor
// program in the same run. Cold is a first start: no data folder yet (the database is
// created) and an empty shader cache (the software GL driver compiles every shader the
// first frame needs, for the floor too); warm starts again on the data folder and the
// shader cache a first start left. Runs alternate between the game and the floor; figures
// are medians. Headless always; in a window too when there is a display (`make bench`
// runs under Xvfb).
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
  floor.Wait();
  return ms;
}

// The reply to a one-frame step is the first frame of the start scene, ready for input.
double TimeGame(bool headless, const fs::path& dataDir) {
  std::vector<std::string> argv{kGame, "--automation", "--data-dir", dataDir.string(), "--seed", "1"};
  if (headless) argv.push_back("--headless");
  bench::Child game(argv);
  game.WriteLine(R"({"cmd":"step","frames":1})");
  std::string reply = game.ReadLine();
  double ms = bench::MillisSince(game.Started());
  if (reply.find("\"ok\":true") == std::string::npos) throw std::runtime_error("the game did not start: " + reply);
  game.WriteLine(R"({"cmd":"quit"})");
  game.Wait();
  return ms;
}

// The shader cache the children use (the driver reads the variable at start).
void UseShaderCache(const fs::path& dir) { setenv("MESA_SHADER_CACHE_DIR", dir.c_str(), 1); }

void Measure(bool headless, int runs, const fs::path& scratch) {
  std::vector<double> floorCold, floorWarm, cold, warm;
  const fs::path warmData = scratch / "warm", warmShaders = scratch / "warm-shaders";
  fs::remove_all(warmData);
  fs::remove_all(warmShaders);
  UseShaderCache(warmShaders);
  TimeGame(headless, warmData);  // the first starts that warm starts follow
  TimeFloor(headless);
  for (int i = 0; i < runs; ++i) {
    const fs::path coldData = scratch / "cold", coldShaders = scratch / "cold-shaders";
    fs::remove_all(coldData);
    fs::remove_all(coldShaders);
    UseShaderCache(coldShaders);
    floorCold.push_back(TimeFloor(headless));
    fs::remove_all(coldShaders);
    cold.push_back(TimeGame(headless, coldData));
    UseShaderCache(warmShaders);
    floorWarm.push_back(TimeFloor(headless));
    warm.push_back(TimeGame(headless, warmData));
  }
  const char* mode = headless ? "headless" : "window";
  auto line = [&](const char* what, const std::vector<double>& game, const std::vector<double>& floor, double target) {
    double g = bench::Median(game), f = bench::Median(floor);
    std::printf("start-up %-8s %-4s game %7.1f ms  floor %7.1f ms  %.2fx floor (target <= %.1fx)\n", mode, what, g, f,
                g / f, target);
  };
  line("cold", cold, floorCold, 1.3);
  line("warm", warm, floorWarm, 1.2);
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
