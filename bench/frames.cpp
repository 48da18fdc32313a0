// CPU time of the frames of scripted games, one per scene, at 1080x1920, every frame drawn:
// median, p90, p99, maximum and the share of frames over 16.7 ms, headless (software
// renderer) and, with a display, in a window (the renderer the game picks there: on Xvfb's
// processor-drawn OpenGL, its software renderer); each frame is read back whole, so it is
// finished. Beside them the floor program's frame in the same mode and size.
// Each mode runs in a fresh process: this program starts itself with --play.
// A scene is one line of Scenes(): how its game starts and what the player does on a frame.
//   frames [--frames N] [--scene NAME]
//   frames --play headless|window N SCENE    one mode's games, raw figures (for profiling)

#include <atomic>
#include <valgrind/callgrind.h>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "BenchSupport.h"
#include "QuizPlayer.h"
#include "engine/app/Application.h"
#include "engine/app/ApplicationImpl.h"
#include "engine/core/CpuTime.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SdlHandles.h"
#include "engine/ui/ScrollRect.h"
#include "src/common/MainSceneLib.h"
#include "src/game/MainSceneProgram.h"
#include "src/scenes/AllScenes.h"
#include "src/scenes/GameStart.h"

// Every allocation in this process is counted, so a frame's allocations can be printed.
// (GCC takes the malloc and free inside the replaced operators for a mismatch.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

namespace fs = std::filesystem;

// What a scene's p99 is held to: the quiz's frame, with or without a picture effect, to
// twice the floor's; with the Mix effect, the heaviest, to 4 ms; other scenes to nothing.
enum class Target { TwiceTheFloor, FourMilliseconds, None };

struct ScriptedScene {
  const char* name;
  std::function<void(bench::QuizPlayer&)> start;
  // Called before frame `frame` is stepped and timed; what it does runs untimed.
  std::function<void(bench::QuizPlayer&, int frame)> beforeFrame;
  Target target = Target::None;
};

// The book's list scrolled down and back, four seconds each way: rows of thumbnails come
// into view all the time.
void ScrollBook(bench::QuizPlayer&, int frame) {
  engine::GameObject* view = engine::SceneManager::Current().Find("Scroll View");
  auto* scroll = view ? view->GetComponent<engine::ScrollRect>() : nullptr;
  if (!scroll) return;
  float t = static_cast<float>(frame % 480) / 240;
  scroll->SetVerticalNormalizedPosition(t <= 1 ? 1 - t : t - 1);
}

// A quiz on one picture that keeps effect `type` (0 none ... 9 Mix) running.
ScriptedScene QuizWithEffect(int type) {
  static const char* kNames[] = {"fx0", "fx1", "fx2", "fx3", "fx4", "fx5", "fx6", "fx7", "fx8", "fx9-mix"};
  return {kNames[type],
          [type](bench::QuizPlayer& p) {
            MainSceneLib::gPicEffectType = 1;
            p.StartLevel(3);
            engine::SceneManager::Current().ForEachObject([&](engine::GameObject& o) {
              if (auto* program = o.GetComponent<MainSceneProgram>()) program->Effect_Auto_Process(type, 0);
            });
          },
          [](bench::QuizPlayer&, int) {},
          type == 9 ? Target::FourMilliseconds : Target::TwiceTheFloor};
}

// The quiz: a picture answered every two seconds, so the answers' feedback, the next
// picture's arrival and the clock all fall inside the timed frames; then the quiz with
// each picture effect, the result scene, and the book (last, so it has pictures to show).
std::vector<ScriptedScene> Scenes() {
  std::vector<ScriptedScene> scenes;
  scenes.push_back({"quiz", [](bench::QuizPlayer& p) { p.StartLevel(3); },
                    [](bench::QuizPlayer& p, int frame) {
                      if (frame % 120 == 119) p.AnswerPicture(0);
                    },
                    Target::TwiceTheFloor});
  for (int type = 0; type <= 9; ++type) scenes.push_back(QuizWithEffect(type));
  // The result scene as a won game leaves it: the score counting up, the celebration.
  scenes.push_back({"result",
                    [](bench::QuizPlayer& p) {
                      p.PlayLevel(3);
                      if (engine::SceneManager::Current().Name() != "ScoreboardScene") p.Open("ScoreboardScene");
                    },
                    [](bench::QuizPlayer&, int) {}});
  scenes.push_back({"book", [](bench::QuizPlayer& p) { p.Open("BookScene"); }, ScrollBook});
  return scenes;
}

// Under callgrind (--instr-atstart=no), SQ_CG=1 profiles every 120th frame and
// SQ_CG_FRAMES=1,67,119 the frames listed; each frame's figures are dumped apart.
bool Profiled(int frame) {
  if (getenv("SQ_CG")) return frame % 120 == 119;
  const char* list = getenv("SQ_CG_FRAMES");
  if (!list) return false;
  std::istringstream in(list);
  for (std::string item; std::getline(in, item, ',');)
    if (std::atoi(item.c_str()) == frame) return true;
  return false;
}

// SQ_FRAME_LOG=1: a line a frame on standard error: its number, the process's and the main
// thread's CPU milliseconds (the rest is background decoding), the rectangles drawn.
void LogFrame(int frame, double process, double mainThread, engine::Application::Impl& impl) {
  std::fprintf(stderr, "frame %d %.3f %.3f", frame, process, mainThread);
  for (const SDL_Rect& r : impl.frameRenderer->Device().LastDamage())
    std::fprintf(stderr, " %d,%d,%dx%d", r.x, r.y, r.w, r.h);
  std::fprintf(stderr, "\n");
}

// SQ_FRAME_HASH=1: a line a frame on standard error, "pixels N HASH", of the frame read
// back, so two builds can be shown to draw the same frames.
void LogPixels(int frame, const SDL_Surface& pixels) {
  std::uint64_t h = 0xCBF29CE484222325ull;
  const auto* bytes = static_cast<const unsigned char*>(pixels.pixels);
  const auto rowBytes = static_cast<std::size_t>(pixels.w) * 4;
  for (int y = 0; y < pixels.h; ++y) {
    const unsigned char* row = bytes + static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.pitch);
    for (std::size_t i = 0; i < rowBytes; ++i) h = (h ^ row[i]) * 0x100000001B3ull;
  }
  std::fprintf(stderr, "pixels %d %016llx\n", frame, static_cast<unsigned long long>(h));
}

int Play(bool headless, int frames, const std::string& only) {
  const bool frameLog = getenv("SQ_FRAME_LOG") != nullptr;
  const bool frameHash = getenv("SQ_FRAME_HASH") != nullptr;
  fs::path dir = fs::temp_directory_path() / ("sq-bench-frames-" + std::to_string(getpid()));
  fs::remove_all(dir);
  RegisterAllScenes();
  engine::AppOptions options;
  options.automation = true;
  options.headless = headless;
  options.screenWidth = 1080;
  options.screenHeight = 1920;
  options.dataDir = dir.string();
  options.seed = 1;
  options.startScene = "MainScene001";
  PrepareGameStart(options, 0);
  options.adverts = HouseAdverts();  // the banner draws what it draws in the game
  {
    engine::Application app(options);
    auto& impl = app.GetImpl();
    bench::QuizPlayer player(app);
    engine::SurfacePtr pixels = engine::MakeRenderSurface(1080, 1920);
    std::string error;
    for (const ScriptedScene& scene : Scenes()) {
      if (!only.empty() && only != scene.name) continue;
      scene.start(player);
      std::ostringstream times, allocations;
      times << "scene " << scene.name;
      allocations << "allocations " << scene.name;
      for (int i = 0; i < frames; ++i) {
        scene.beforeFrame(player, i);
        long allocated = gAllocations.load();
        bool profiled = Profiled(i);
        if (profiled) CALLGRIND_START_INSTRUMENTATION;
        double start = bench::CpuMillis();
        double mainStart = engine::ThreadCpuMillis();
        app.Step();
        // Headless, a step draws nothing until asked; in a window it has drawn and presented.
        if (headless) impl.RenderFrame(false);
        if (!impl.ReadFrame(*pixels, error)) throw std::runtime_error(error);
        if (profiled) {
          CALLGRIND_STOP_INSTRUMENTATION;
          CALLGRIND_DUMP_STATS_AT(("frame " + std::to_string(i)).c_str());
        }
        double spent = bench::CpuMillis() - start;
        if (frameLog) LogFrame(i, spent, engine::ThreadCpuMillis() - mainStart, impl);
        if (frameHash) LogPixels(i, *pixels);
        times << ' ' << spent;
        allocations << ' ' << gAllocations.load() - allocated;
      }
      std::printf("%s\n%s\n", times.str().c_str(), allocations.str().c_str());
      std::fflush(stdout);
    }
  }
  fs::remove_all(dir);
  return 0;
}

std::vector<double> Numbers(std::istringstream& in) {
  std::vector<double> v;
  for (double x; in >> x;) v.push_back(x);
  return v;
}

Target TargetOf(const std::string& scene) {
  for (const ScriptedScene& s : Scenes())
    if (scene == s.name) return s.target;
  return Target::None;
}

void Report(const char* mode, const std::string& what, const std::vector<double>& t, double floorP99) {
  int over = 0;
  for (double x : t) over += x > 16.7;
  double p99 = bench::Percentile(t, 0.99);
  std::printf("frames %-8s %-7s median %6.2f  p90 %6.2f  p99 %6.2f  max %6.2f ms  over 16.7 ms %5.1f%%", mode,
              what.c_str(), bench::Median(t), bench::Percentile(t, 0.9), p99, *std::max_element(t.begin(), t.end()),
              100.0 * over / t.size());
  if (floorP99 > 0) {
    std::printf("  p99 %.2fx floor", p99 / floorP99);
    switch (TargetOf(what)) {
      case Target::TwiceTheFloor: std::printf(" (target <= 2x)"); break;
      case Target::FourMilliseconds: std::printf(" (target p99 <= 4 ms)"); break;
      case Target::None: break;
    }
  }
  std::printf("\n");
}

void Measure(const char* self, bool headless, int frames, const std::string& only) {
  const char* mode = headless ? "headless" : "window";
  std::vector<std::string> floorArgs{SQ_BINARY_DIR "/bench/floor", "--frames", std::to_string(frames), "--size",
                                     "1080x1920"};
  if (headless) floorArgs.push_back("--headless");
  std::vector<double> floor;
  {
    bench::Child child(floorArgs);
    for (std::string line; !(line = child.ReadLine()).empty();) {
      std::istringstream in(line);
      std::string word;
      in >> word;
      if (word == "frames") floor = Numbers(in);
    }
    child.Wait();
  }
  if (floor.empty()) throw std::runtime_error("the floor program drew no frames");
  Report(mode, "floor", floor, 0);
  bench::Child game({self, "--play", mode, std::to_string(frames), only});
  for (std::string line; !(line = game.ReadLine()).empty();) {
    std::istringstream in(line);
    std::string word, name;
    in >> word >> name;
    if (word == "scene") Report(mode, name, Numbers(in), bench::Percentile(floor, 0.99));
    if (word == "allocations") {
      std::vector<double> counts = Numbers(in);
      std::printf("frames %-8s %-7s allocations per frame: median %.0f, max %.0f\n", mode, name.c_str(),
                  bench::Median(counts), *std::max_element(counts.begin(), counts.end()));
    }
  }
  if (game.Wait() != 0) throw std::runtime_error("the scripted games failed");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--play")
    return Play(std::string(argv[2]) != "window", std::atoi(argv[3]), argv[4]);
  int frames = 300;
  std::string only;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--frames") frames = std::max(10, std::atoi(argv[i + 1]));
    if (std::string(argv[i]) == "--scene") only = argv[i + 1];
  }
  std::string self = fs::canonical("/proc/self/exe").string();
  setenv("LP_NUM_THREADS", "1", 1);
  try {
    Measure(self.c_str(), true, frames, only);
    if (bench::HaveDisplay()) {
      Measure(self.c_str(), false, frames, only);
    } else {
      std::printf("frames window: skipped (no DISPLAY; run under xvfb-run)\n");
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "frames: %s\n", e.what());
    return 1;
  }
  return 0;
}
