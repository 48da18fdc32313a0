// Opening the collection book: the time from the scene load to the end of its first
// complete frame (every one of the 84 tiles built, what is on screen drawn), headless at
// 1080 x 1920 with the software renderer. Half the pictures are collected, so the book
// shows names as well as dimmed pictures. Prints, each with its target:
//   - cold: the first visit of the process (the thumbnails are decoded then);
//   - warm: later visits, median and best;
//   - for reference, the quiz scene's frame time measured in the same run.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/app/Application.h"
#include "engine/app/ApplicationImpl.h"
#include "engine/core/Scene.h"
#include "src/common/CommonLib.h"
#include "src/data/PictureCatalog.h"
#include "src/data/SQLiteHelper.h"
#include "src/scenes/AllScenes.h"

using namespace engine;

namespace {

constexpr int kWidth = 1080, kHeight = 1920;
constexpr int kWarmVisits = 15;
constexpr int kQuizFrames = 240;
constexpr const char* kIdleScene = "BookBenchIdle";

using bench::Clock;
using bench::MillisSince;
using bench::Percentile;


void SeedCollection(const std::string& dataDir) {
  DatabaseConfig config;
  config.dataFolder = dataDir;
  SQLiteHelper db(config);
  const std::vector<std::string> files = PictureCatalog::FileNames();
  for (std::size_t row = 0; row < files.size(); row += 2) db.WriteBookRecord(files[row]);
  db.CloseDatabase();
}

void Frame(Application& app) {
  app.Step();
  app.GetImpl().RenderFrame(false);
}

// All 84 tiles are built once the template is gone and the last tile exists.
bool BookComplete() {
  Scene& scene = SceneManager::Current();
  return scene.Name() == "BookScene" && !scene.FindIncludingInactive("PictureGroupOriginal") &&
         scene.FindIncludingInactive("PictureGroup083");
}

// Loads the book from the idle scene and runs frames until the first complete one.
double OpenBook(Application& app) {
  SceneManager::LoadScene(kIdleScene);
  Frame(app);
  auto start = Clock::now();
  SceneManager::LoadScene("BookScene");
  for (int frames = 0; frames < 30; ++frames) {
    Frame(app);
    if (BookComplete()) return MillisSince(start);
  }
  std::fprintf(stderr, "book_open: the book never completed\n");
  std::exit(1);
}

}  // namespace

int main() {
  const bench::TempFolder data("book_open");
  const std::string& dataDir = data.Path();
  SeedCollection(dataDir);
  // As after the home scene: preferences read, a language chosen.
  CommonLib::gOpenGameIntoHomeSceneFlag = false;
  CommonLib::gIsChineseLanguage = 2;
  RegisterAllScenes();
  SceneManager::Register(kIdleScene, [](Scene& scene) { scene.CreateRoot("Idle"); });
  {
    Application app(bench::InProcessOptions(dataDir, kIdleScene, kWidth, kHeight, 1));
    Frame(app);

    const double cold = OpenBook(app);
    std::vector<double> warm;
    for (int i = 0; i < kWarmVisits; ++i) warm.push_back(OpenBook(app));

    SceneManager::LoadScene("MainScene001");
    for (int i = 0; i < 30; ++i) Frame(app);
    std::vector<double> quiz;
    for (int i = 0; i < kQuizFrames; ++i) {
      auto start = Clock::now();
      Frame(app);
      quiz.push_back(MillisSince(start));
    }

    std::printf("book_open: collection book, 84 tiles (42 collected), %dx%d headless (software)\n", kWidth, kHeight);
    std::printf("  cold, first visit of the process: %.1f ms (target <= 150 ms)\n", cold);
    std::printf("  warm, %d later visits: median %.1f ms, best %.1f ms (target <= 50 ms)\n", kWarmVisits,
                Percentile(warm, 0.5), Percentile(warm, 0.0));
    std::printf("  reference, quiz scene frame: median %.1f ms, p99 %.1f ms\n", Percentile(quiz, 0.5),
                Percentile(quiz, 0.99));
  }
  return 0;
}
