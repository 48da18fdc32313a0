// Frame cost of the picture effects: the quiz scene at 1080 x 1920 headless, drawn in full
// by the software renderer, under each effect type 0 to 9 (no prompts bought). Prints the
// median and 99th-percentile frame time of each type, their ratio to type 0 measured in
// the same run, the slowest frame and the first (which pays for the still effects),
// against the targets: every type at most 1.5 times type 0 at p99, and no frame over
// 16.7 ms. The banner comes in a few frames after the scene starts, into the strip that the
// scene left it from its start: those frames are measured and shown on their own line, with
// the scene's height before and after (the same unless the strip moved), and they count for
// the 16.7 ms target too.
//
//   effects_frame [--frames N] [--type T] [--first N] [--shots DIR]
// --type measures type 0 and type T only.
// --first prints the first N frames of each type, logic (step) and drawing apart.
// --shots also saves one picture under each type at 0, 1 and 2 prompts, for a look.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/app/Application.h"
#include "engine/app/ApplicationImpl.h"
#include "engine/app/Driver.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/resources/ImageFile.h"
#include "src/common/CommonLib.h"
#include "src/common/MainSceneLib.h"
#include "src/game/MainSceneProgram.h"
#include "src/scenes/AllScenes.h"
#include "src/scenes/GameStart.h"

using namespace engine;

namespace {

constexpr int kWidth = 1080, kHeight = 1920;
constexpr int kWarmUpFrames = 30;

using bench::Percentile;
using Clock = std::chrono::steady_clock;

// The floor of every animated effect: one that changes no pixel but whose picture is made
// again every frame (copied back from the picture as drawn, uploaded and drawn).
class NothingAnimated : public PostProcessEffect {
  ENGINE_COMPONENT(NothingAnimated)
 public:
  void Apply(RenderTarget&, double) override {}
};

MainSceneProgram& Program() {
  return *SceneManager::Current().FindIncludingInactive("MainProgramObj")->GetComponent<MainSceneProgram>();
}

struct Figures {
  double median = 0, p99 = 0, worst = 0, first = 0;
  double cpuMedian = 0;  // the process's CPU time (every thread), steadier on a busy machine
};

struct FrameTime {
  double step = 0, render = 0, cpu = 0;
  double Total() const { return step + render; }
};

// One frame as the game runs it: the logic, then the drawing.
FrameTime TimedFrame(Application& app, Application::Impl& impl) {
  const double cpuStart = bench::CpuMillis();
  auto start = Clock::now();
  app.Step();
  auto stepped = Clock::now();
  impl.RenderFrame(false);
  SDL_RenderFlush(impl.renderer.get());
  auto end = Clock::now();
  return {std::chrono::duration<double, std::milli>(stepped - start).count(),
          std::chrono::duration<double, std::milli>(end - stepped).count(), bench::CpuMillis() - cpuStart};
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 600;
  int onlyType = -1;
  int firstFrames = 0;
  std::string shots;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string option = argv[i];
    if (option == "--frames") frames = std::max(1, std::atoi(argv[i + 1]));
    else if (option == "--shots") shots = argv[i + 1];
    else if (option == "--type") onlyType = std::atoi(argv[i + 1]);
    else if (option == "--first") firstFrames = std::max(0, std::atoi(argv[i + 1]));
  }
  Log::SetStderrEnabled(false);
  RegisterAllScenes();
  const bench::TempFolder data("effects_frame");
  {
    AppOptions options = bench::InProcessOptions(data.Path(), "MainScene001", kWidth, kHeight, 7);
    PrepareGameStart(options, 1, true);
    options.adverts = HouseAdverts();  // the banner draws what it draws in the game
    Application app(options);
    Application::Impl& impl = app.GetImpl();
    Driver driver(app);
    for (int i = 0; i < 5; ++i) app.Step();
    // The clock stands still, so one game lasts through every type.
    Program().gTimeRunFlag = false;

    if (!shots.empty()) {
      std::filesystem::create_directories(shots);
      // And a contact sheet of the picture's area: a row per type, a column per prompt count.
      constexpr int kTop = 150, kAreaHeight = 740, kScale = 3;
      constexpr int kCellW = kWidth / kScale, kCellH = kAreaHeight / kScale;
      ImagePixels sheet{3 * kCellW, 10 * kCellH, std::vector<std::uint32_t>(30u * kCellW * kCellH)};
      for (int type = 0; type <= 9; ++type)
        for (int prompts = 0; prompts <= 2; ++prompts) {
          Program().Effect_Auto_Process(type, prompts);
          // Drawn every frame as in play, so what the effects keep between frames is used.
          for (int i = 0; i < 180; ++i) TimedFrame(app, impl);  // drops spread, frost grown
          std::string file = shots + "/type" + std::to_string(type) + "-p" + std::to_string(prompts) + ".png";
          driver.Execute({{"cmd", "screenshot"}, {"file", file}});
          std::optional<ImagePixels> shot = LoadImageFile(file);
          if (!shot) continue;
          for (int y = 0; y < kCellH; ++y)
            for (int x = 0; x < kCellW; ++x)
              sheet.argb[static_cast<std::size_t>(type * kCellH + y) * sheet.width + prompts * kCellW + x] =
                  shot->At(x * kScale, kTop + y * kScale);
        }
      SaveImageFile(shots + "/sheet.png", sheet);
    }

    impl.RenderFrame(false);  // the scene's first frame: its caches are made (a start-up cost)
    // Until the banner shows (for two seconds at most), and the two frames after it.
    double bannerWorst = 0;
    std::vector<double> bannerFrames;
    const int startHeight = impl.SceneHeight();
    for (int i = 0; i < 120 && bannerFrames.size() < 3; ++i) {
      FrameTime t = TimedFrame(app, impl);
      if (impl.ads->BannerVisible() || !bannerFrames.empty()) bannerFrames.push_back(t.Total());
    }
    for (double ms : bannerFrames) bannerWorst = std::max(bannerWorst, ms);
    for (int i = 0; i < kWarmUpFrames; ++i) TimedFrame(app, impl);
    std::vector<Figures> figures(10);
    for (int type = 0; type <= 9; ++type) {
      if (onlyType >= 0 && type != 0 && type != onlyType) continue;
      Program().Effect_Auto_Process(type, 0);
      std::vector<double> ms, cpu;
      ms.reserve(static_cast<std::size_t>(frames));
      for (int i = 0; i < kWarmUpFrames + frames; ++i) {
        FrameTime t = TimedFrame(app, impl);
        double took = t.Total();
        if (i < firstFrames) std::printf("type %d frame %d: %6.2fms (step %.2fms, render %.2fms)\n", type, i, took, t.step, t.render);
        // The first frame of a type is measured too: it pays for the still effects.
        if (i == 0 || i >= kWarmUpFrames) ms.push_back(took);
        if (i >= kWarmUpFrames) cpu.push_back(t.cpu);
      }
      figures[static_cast<std::size_t>(type)] = {Percentile(ms, 0.5), Percentile(ms, 0.99),
                                                 *std::max_element(ms.begin(), ms.end()), ms.front(), Percentile(cpu, 0.5)};
    }

    // The floor, measured after the types under type 0's settings.
    Program().Effect_Auto_Process(0, 0);
    GameObject* pictureCamera = SceneManager::Current().Find("Camera for Post Process");
    Figures floor;
    if (pictureCamera) {
      NothingAnimated& nothing = pictureCamera->AddComponent<NothingAnimated>();
      std::vector<double> ms, cpu;
      for (int i = 0; i < kWarmUpFrames + frames; ++i) {
        FrameTime t = TimedFrame(app, impl);
        if (i >= kWarmUpFrames) {
          ms.push_back(t.Total());
          cpu.push_back(t.cpu);
        }
      }
      nothing.SetEnabled(false);
      floor = {Percentile(ms, 0.5), Percentile(ms, 0.99), *std::max_element(ms.begin(), ms.end()), ms.front(),
               Percentile(cpu, 0.5)};
    }

    std::printf("effects_frame: quiz scene %dx%d headless, software renderer, %d frames per type (plus its first)\n",
                kWidth, kHeight, frames);
    static const char* const kNames[] = {"Normal", "Blue",  "Yellow",     "Noise", "Fuzzy",
                                         "Rain",   "Wave",  "Frozen",     "Distortion", "Mix"};
    bool met = bannerWorst <= 16.7;
    std::printf("banner shows (scene %d px high, then %d): frames", startHeight, impl.SceneHeight());
    if (bannerFrames.empty()) std::printf(" none (no banner came)");
    for (double ms : bannerFrames) std::printf(" %.2fms", ms);
    std::printf("\n");
    std::printf("%-4s %-11s %9s %9s %9s %9s %9s %9s %9s %9s\n", "type", "name", "median", "p99", "worst", "first", "p99/t0",
                "med/t0", "cpu med", "cpu/t0");
    for (int type = 0; type <= 9; ++type) {
      if (onlyType >= 0 && type != 0 && type != onlyType) continue;
      const Figures& f = figures[static_cast<std::size_t>(type)];
      double ratio = f.p99 / figures[0].p99;
      met = met && ratio <= 1.5 && f.worst <= 16.7;
      std::printf("%-4d %-11s %7.2fms %7.2fms %7.2fms %7.2fms %8.2fx %8.2fx %7.2fms %8.2fx\n", type, kNames[type], f.median,
                  f.p99, f.worst, f.first, ratio, f.median / figures[0].median, f.cpuMedian,
                  f.cpuMedian / figures[0].cpuMedian);
    }
    if (pictureCamera)
      std::printf("floor: an animated effect that changes no pixel: median %.2fms, p99 %.2fms (%.2fx type 0), cpu median %.2fms (%.2fx)\n",
                  floor.median, floor.p99, floor.p99 / figures[0].p99, floor.cpuMedian, floor.cpuMedian / figures[0].cpuMedian);
    std::printf("target: p99 at most 1.50x type 0 and no frame over 16.7 ms: %s\n", met ? "met" : "NOT MET");
  }
  return 0;
}
