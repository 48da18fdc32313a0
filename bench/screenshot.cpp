// A headless screenshot of the quiz at 1080x1920 (the frame drawn, read back and written as
// PNG), median of 15, and what share of it the PNG writing is; beside it the floor: the
// frame drawn and read back alone.

#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchSupport.h"
#include "QuizPlayer.h"
#include "engine/app/Application.h"
#include "engine/app/ApplicationImpl.h"
#include "engine/render/SdlHandles.h"
#include "src/scenes/AllScenes.h"
#include "src/scenes/GameStart.h"

namespace fs = std::filesystem;

int main() {
  constexpr int kShots = 15;
  fs::path dir = fs::temp_directory_path() / ("sq-bench-screenshot-" + std::to_string(getpid()));
  fs::remove_all(dir);
  RegisterAllScenes();
  engine::AppOptions options;
  options.automation = true;
  options.headless = true;
  options.dataDir = dir.string();
  options.seed = 1;
  options.startScene = "MainScene001";
  PrepareGameStart(options, 0);
  std::vector<double> shots, frames;
  std::size_t bytes = 0;
  {
    engine::Application app(options);
    auto& impl = app.GetImpl();
    bench::QuizPlayer player(app);
    player.StartLevel(3);
    player.Frames(30);
    std::string file = (dir / "shot.png").string(), error;
    engine::SurfacePtr pixels = engine::MakeRenderSurface(impl.width, impl.height);
    for (int i = 0; i < kShots; ++i) {
      player.Frames(1);
      auto start = bench::Clock::now();
      if (!impl.SaveScreenshot(file, error)) {
        std::fprintf(stderr, "screenshot: %s\n", error.c_str());
        return 1;
      }
      shots.push_back(bench::MillisSince(start));
      player.Frames(1);
      start = bench::Clock::now();
      impl.RenderFrame(false);
      impl.ReadFrame(*pixels, error);
      frames.push_back(bench::MillisSince(start));
    }
    bytes = fs::file_size(file);
  }
  fs::remove_all(dir);
  double shot = bench::Median(shots), frame = bench::Median(frames);
  std::printf("screenshot headless  %6.1f ms (target <= 50 ms), %.0f kB; floor (drawn and read back) %5.1f ms; "
              "the PNG writing %.1f ms\n",
              shot, bytes / 1024.0, frame, shot - frame);
  return 0;
}
