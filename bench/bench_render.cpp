// Frame time of the UI renderer: a 1080 x 1920 headless frame (software renderer) with
// about 100 UI objects, half of them text labels, one of which counts down every second.
// Prints the median and 99th-percentile frame time and how many labels were rasterised.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/gui/Gui.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameRenderer.h"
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

// Hands back the countdown label so that main can rewrite it between frames. The label belongs to
// the scene, so the pointer is good only while that Scene lives.
Text* BuildScene(Scene& scene) {
  GameObject& cam = scene.CreateRoot("Main Camera");
  cam.AddComponent<Camera>();
  cam.AddComponent<GradientBackdrop>().keys = {{Color::Hex(0xF6D365), 0}, {Color::Hex(0x2F7DD1), 1}};
  GameObject& canvas = AddCanvas(scene);
  Text* timer = &AddLabel(AddUi(canvas, "TimerText", {400, 100}, {0, 850}), "60", 72, Color::Black());

  GameObject& view = AddUi(canvas, "Scroll View", {1000, 1400}, {0, -100});
  GameObject& content = AddScrollGrid(view, {150, 150}, {12, 12}, 6).Owner();
  const char* chars = "北京天壇长城故宫黄山桂林西湖泰山九寨沟张家界丽江乌镇敦煌拉萨莫高窟布达拉宫兵马俑";
  std::string all(chars);
  std::size_t pos = 0;
  for (int i = 0; i < 48; ++i) {
    GameObject& tile = content.AddChild("Tile" + std::to_string(i));
    AddPanel(tile, i % 7 == 0 ? Color::Hex(0xE8503A) : Color::White(), 24, true);
    // The 40 characters take 3 bytes each in UTF-8, 120 in all, so pos reaches the end exactly at
    // tile 40 and tiles 40 to 47 repeat the first eight. A character of another byte length would
    // make substr cut through one.
    if (pos >= all.size()) pos = 0;
    AddLabel(AddStretched(tile, "Text"), all.substr(pos, 3), 80, Color::Hex(0x2B2B2B));  // one CJK character
    pos += 3;
  }
  return timer;
}

// Sorts its own copy, so the caller's samples keep their order. The index is rounded down: for 300
// samples the median is v[149] and p99 is v[296], the fourth slowest. Needs at least one sample.
double Percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(q * (v.size() - 1))];
}

}  // namespace

int main() {
  constexpr int kWidth = 1080, kHeight = 1920, kFrames = 300;
  // Declared before the renderer that draws into it, so it is destroyed after it.
  SurfacePtr surface = MakeRenderSurface(kWidth, kHeight);
  RendererPtr renderer(SdlCheck(SDL_CreateSoftwareRenderer(surface.get()), "SDL_CreateSoftwareRenderer"));
  Screen::SetSize(kWidth, kHeight);
  int objects = 0;
  {
    // The inner block ends the scene and the FrameRenderer before the SDL renderer they were drawn
    // with goes.
    Scene scene("Bench");
    Text* timer = BuildScene(scene);
    scene.ForEachObject([&](GameObject&) { ++objects; });
    FrameRenderer frames(renderer.get());
    frames.Render(scene, kWidth, kHeight, 0);  // warm the caches
    // The count runs on from the warm-up, so only the difference from here belongs to the measured
    // frames.
    std::uint64_t rasterBefore = LabelRasterCount();
    std::vector<double> times;
    for (int i = 0; i < kFrames; ++i) {
      FrameLoop::BeginFrame((i + 1) / 60.0, 1.0f / 60, false);
      // Frame 59 writes "59", frame 119 "58", and so on to "55" at frame 299. The text is set
      // before the clock starts, so only what Render does about it is timed.
      if (i % 60 == 59) timer->text = std::to_string(59 - i / 60);
      auto start = std::chrono::steady_clock::now();
      frames.Render(scene, kWidth, kHeight, i / 60.0);
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::printf("bench_render: %d objects, %d frames at %dx%d (software)\n", objects, kFrames, kWidth, kHeight);
    std::printf("  full frame: median %.2f ms, p99 %.2f ms\n", Percentile(times, 0.5), Percentile(times, 0.99));
    std::printf("  labels rasterised after warm-up: %llu (the timer changed %d times)\n",
                static_cast<unsigned long long>(LabelRasterCount() - rasterBefore), kFrames / 60);
  }
  return 0;
}
