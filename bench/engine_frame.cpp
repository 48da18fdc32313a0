// Frame cost of the engine on a busy UI: 300 UI objects (150 picture tiles, each with a
// Chinese or English caption) in a scroll view with a grid layout, headless at 1080 x 1920.
// Prints, each with its target:
//   - an update-only frame (frame steps and layout, nothing drawn), median and p99;
//   - a full frame drawn by the software renderer, median and p99, one caption changing
//     every 60 frames;
//   - cloning 100 objects (an Image with a Text child), median of several runs;
//   - how many labels were rasterised while drawing (unchanged text must not be).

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
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteData.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"

using namespace engine;
using namespace engine::UiBuild;

namespace {

constexpr int kWidth = 1080, kHeight = 1920;
constexpr int kTiles = 150;  // each an Image plus a Text child: 300 UI objects
constexpr int kUpdateFrames = 2000;
constexpr int kRenderFrames = 300;
constexpr int kCloneCount = 100;
constexpr int kCloneRuns = 15;
constexpr const char* kSceneName = "EngineFrameBench";

using Clock = std::chrono::steady_clock;

double MicrosSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

double Percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(q * (v.size() - 1))];
}

// A tile picture: a diagonal two-colour gradient with a lighter band, so the sprite has
// real texture content rather than a flat colour.
Sprite MakeTileSprite(std::uint32_t from, std::uint32_t to) {
  constexpr int kSize = 128;
  SurfacePtr pixels = MakeRgbaSurface(kSize, kSize);
  auto* row = static_cast<std::uint8_t*>(pixels->pixels);
  Color a = Color::Hex(from), b = Color::Hex(to);
  for (int y = 0; y < kSize; ++y, row += pixels->pitch) {
    for (int x = 0; x < kSize; ++x) {
      float t = (x + y) / (2.0f * (kSize - 1));
      float band = std::abs(x - y) < 10 ? 0.25f : 0.0f;
      auto mix = [&](float p, float q) { return static_cast<std::uint8_t>(std::min(1.0f, p + (q - p) * t + band) * 255); };
      std::uint8_t* px = row + x * 4;
      px[0] = mix(a.r, b.r);
      px[1] = mix(a.g, b.g);
      px[2] = mix(a.b, b.b);
      px[3] = 255;
    }
  }
  return MakeSprite("generated/bench-tile", std::move(pixels));
}

// Fills a tile (an Image) with its caption child, laid along the tile's lower edge.
Text& AddCaption(GameObject& tile, const std::string& caption) {
  GameObject& label = tile.AddChild("Caption");
  label.Rect().anchorMin = {0, 0};
  label.Rect().anchorMax = {1, 0};
  label.Rect().pivot = {0.5f, 0};
  label.Rect().sizeDelta = {-16, 90};
  label.Rect().anchoredPosition = {0, 8};
  return AddLabel(label, caption, 34, Color::Hex(0x2B2B2B));
}

void BuildBenchScene(Scene& scene) {
  static const char* const kNames[] = {
      "故宫",           "The Great Wall", "天坛",         "West Lake",      "黄山",        "Guilin Li River",
      "泰山",           "Jiuzhaigou",     "张家界",       "Potala Palace",  "丽江古城",    "Mogao Caves",
      "兵马俑",         "Wuzhen",         "布达拉宫",     "Huangshan",      "桂林山水",    "Terracotta Army",
      "九寨沟",         "Temple of Heaven", "西湖十景",   "Lijiang Old Town", "莫高窟",    "Zhangjiajie",
      "颐和园 Summer Palace", "鼓浪屿 Gulangyu", "乐山大佛",  "Yellow Crane Tower", "平遥古城", "Mount Emei"};
  constexpr int kNameCount = sizeof(kNames) / sizeof(kNames[0]);
  const Sprite pictures[] = {MakeTileSprite(0xF6D365, 0xE8503A), MakeTileSprite(0x2F7DD1, 0x8FD3F4),
                             MakeTileSprite(0x3A7D44, 0xC9E4A5)};

  GameObject& cam = scene.CreateRoot("Main Camera");
  cam.AddComponent<Camera>();
  cam.AddComponent<GradientBackdrop>().keys = {{Color::Hex(0xF6D365), 0}, {Color::Hex(0x2F7DD1), 1}};
  GameObject& canvas = AddCanvas(scene);
  GameObject& view = AddUi(canvas, "ScrollView", {1000, 1500}, {0, -100});
  GameObject& content = AddScrollGrid(view, {230, 230}, {16, 16}, 4).Owner();

  for (int i = 0; i < kTiles; ++i) {
    GameObject& tile = content.AddChild("Tile" + std::to_string(i));
    Image& image = tile.AddComponent<Image>();
    if (i % 2 == 0) {
      image.sprite = pictures[(i / 2) % 3];
    } else {
      image.color = i % 7 == 0 ? Color::Hex(0xE8503A) : Color::Hex(0xFFF8EC);
      image.cornerRadius = 24;
    }
    AddCaption(tile, std::string(kNames[i % kNameCount]) + " " + std::to_string(i + 1));
  }

  // Off to the side: the template the clone run copies, and where its copies go.
  GameObject& templates = canvas.AddChild("Templates");
  GameObject& card = templates.AddChild("Card");
  card.Rect().sizeDelta = {230, 230};
  card.AddComponent<Image>().sprite = pictures[0];
  AddCaption(card, "长城 The Great Wall");
  templates.SetActive(false);
  canvas.AddChild("CloneHost").SetActive(false);
}

// Time of each step of an update-only frame, microseconds.
struct UpdateSections {
  std::vector<double> begin, startAndUpdate, dueCalls, layout, end;
};

// One update-only frame: every frame step but drawing, and the layout pass.
void UpdateOnlyFrame(Scene& scene, double now, UpdateSections& sections) {
  auto t0 = Clock::now();
  FrameLoop::BeginFrame(now, 1.0f / 60, false);
  auto t1 = Clock::now();
  FrameLoop::RunStartAndUpdate(scene);
  auto t2 = Clock::now();
  FrameLoop::RunDueCalls(scene);
  auto t3 = Clock::now();
  Ui::LayoutAll(scene);
  auto t4 = Clock::now();
  FrameLoop::EndFrame();
  auto t5 = Clock::now();
  auto us = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::micro>(b - a).count(); };
  sections.begin.push_back(us(t0, t1));
  sections.startAndUpdate.push_back(us(t1, t2));
  sections.dueCalls.push_back(us(t2, t3));
  sections.layout.push_back(us(t3, t4));
  sections.end.push_back(us(t4, t5));
}


}  // namespace

int main() {
  SceneManager::Register(kSceneName, BuildBenchScene);
  const bench::TempFolder data("engine_frame");
  const std::string& dataDir = data.Path();
  {
    Application app(bench::InProcessOptions(dataDir, kSceneName, kWidth, kHeight, 1));
    Application::Impl& impl = app.GetImpl();

    Scene& scene = SceneManager::Current();
    int objects = 0, images = 0, texts = 0;
    GameObject* content = scene.FindIncludingInactive("Canvas/ScrollView/Viewport/Content");
    for (GameObject* tile : content->Children()) {
      ++objects;
      images += tile->GetComponent<Image>() != nullptr;
      for (GameObject* child : tile->Children()) {
        ++objects;
        texts += child->GetComponent<Text>() != nullptr;
      }
    }
    Text* changing = content->Child(0).FindChild("Caption")->GetComponent<Text>();

    // 1. Update-only frames. Warm-up runs every Start and settles the layout.
    for (int i = 0; i < 10; ++i) app.Step();
    double now = Time::Now();
    std::vector<double> updateUs;
    UpdateSections sections;
    updateUs.reserve(kUpdateFrames);
    for (int i = 0; i < kUpdateFrames; ++i) {
      now += 1.0 / 60;
      auto start = Clock::now();
      UpdateOnlyFrame(scene, now, sections);
      updateUs.push_back(MicrosSince(start));
    }

    // 2. Full frames: a headless Step (frame steps, GUI pass, layout), then the frame drawn
    // in full as a screenshot would draw it.
    impl.RenderFrame(false);  // warms the label and texture caches
    std::uint64_t rasterBefore = LabelRasterCount();
    int textChanges = 0;
    std::vector<double> frameMs;
    frameMs.reserve(kRenderFrames);
    for (int i = 0; i < kRenderFrames; ++i) {
      if (i % 60 == 59) {
        changing->text = "倒计时 " + std::to_string(kRenderFrames / 60 - i / 60);
        ++textChanges;
      }
      auto start = Clock::now();
      app.Step();
      impl.RenderFrame(false);
      SDL_RenderFlush(impl.renderer.get());
      frameMs.push_back(MicrosSince(start) / 1000);
    }
    std::uint64_t rasterised = LabelRasterCount() - rasterBefore;

    // 3. Cloning: 100 copies of a card, destroyed again between runs.
    GameObject* card = scene.FindIncludingInactive("Canvas/Templates/Card");
    GameObject* host = scene.FindIncludingInactive("Canvas/CloneHost");
    std::vector<double> cloneMs;
    for (int run = 0; run < kCloneRuns; ++run) {
      auto start = Clock::now();
      for (int i = 0; i < kCloneCount; ++i) Instantiate(*card, host).SetName("Card" + std::to_string(i));
      cloneMs.push_back(MicrosSince(start) / 1000);
      std::size_t made = host->ChildCount();
      for (GameObject* clone : host->Children()) Destroy(*clone);
      FrameLoop::EndFrame();
      if (made != static_cast<std::size_t>(kCloneCount) || host->ChildCount() != 0) {
        std::fprintf(stderr, "clone run %d made %zu objects, %zu left after destroy\n", run, made, host->ChildCount());
        return 1;
      }
    }

    std::printf("engine_frame: %d UI objects (%d images, %d text labels) in ScrollView/Viewport/Content, %dx%d headless\n",
                objects, images, texts, kWidth, kHeight);
    std::printf("update-only frame: median %.1f us, p99 %.1f us over %d frames   (target: median <= 50 us)\n",
                Percentile(updateUs, 0.5), Percentile(updateUs, 0.99), kUpdateFrames);
    std::printf("  of which (median us): begin %.1f, start+update %.1f, due calls %.1f, layout %.1f, end %.1f\n",
                Percentile(sections.begin, 0.5), Percentile(sections.startAndUpdate, 0.5),
                Percentile(sections.dueCalls, 0.5), Percentile(sections.layout, 0.5), Percentile(sections.end, 0.5));
    std::printf("full rendered frame: median %.2f ms, p99 %.2f ms over %d frames   (target: p99 <= 8 ms)\n",
                Percentile(frameMs, 0.5), Percentile(frameMs, 0.99), kRenderFrames);
    std::printf("clone %d objects (Image + Text child): median %.3f ms over %d runs\n", kCloneCount,
                Percentile(cloneMs, 0.5), kCloneRuns);
    std::printf("labels rasterised during the full frames: %llu   (target: %d, one per text change; unchanged text never)\n",
                static_cast<unsigned long long>(rasterised), textChanges);
  }
  return 0;
}
