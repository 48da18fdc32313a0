// The renderer draws a frame again only where it changed since the last one. Through
// scenes that move in every way the game does (picture effects, taps, dialogs, particles,
// scrolling, scene changes), each frame so drawn must equal the same frame drawn whole.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>

#include "engine/app/ApplicationImpl.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/ScrollRect.h"
#include "src/common/CommonLib.h"
#include "src/common/MainSceneLib.h"
#include "src/game/MainSceneProgram.h"
#include "src/scenes/AllScenes.h"
#include "src/scenes/GameStart.h"
#include "tests/support/TestHarness.h"

namespace {

// One run of the test: the scene to start in, the picture effect to switch on and a callback for
// the player's input.
struct Scenario {
  const char* name;
  const char* scene;
  int effectType;  // -1: effects off
  // What the player does before frame `frame` is stepped and drawn.
  std::function<void(sqtest::SceneHarness&, int frame)> act;
};

std::string Tile(int i) {
  char name[16];
  // The number is padded to three digits, as in ChooseWord007. snprintf keeps within the buffer,
  // which has room for ten letters, up to five digits and the closing zero.
  std::snprintf(name, sizeof name, "ChooseWord%03d", i);
  return name;
}

// Taps a tile now and then and checks the answer, so cells fill, answers are judged and
// pictures change.
void PlayQuiz(sqtest::SceneHarness& h, int frame) {
  // Taps in frames 4, 13, 22 and so on; the remainder by 7 picks tiles 4, 6, 1 and so on, so the
  // taps wander over the first seven.
  if (frame % 9 == 4) h.Command({{"cmd", "tap"}, {"name", Tile(frame % 7)}});
  // Within the 90 frames this checks the answer twice, in frames 44 and 89.
  if (frame % 45 == 44) h.Command({{"cmd", "tap"}, {"onClick", "MainSceneProgram.AnswerInputOk"}});
}

void SetEffect(int type) {
  // Looks through the whole scene for the component, so it does not depend on the name of the
  // object that holds it.
  engine::SceneManager::Current().ForEachObject([&](engine::GameObject& o) {
    if (auto* program = o.GetComponent<MainSceneProgram>()) program->Effect_Auto_Process(type, 0);
  });
}

const Scenario kScenarios[] = {
    {"QuizPlayed", "MainScene001", -1, PlayQuiz},
    {"QuizNormal", "MainScene001", 0, PlayQuiz},
    {"QuizBlue", "MainScene001", 1, PlayQuiz},
    {"QuizNoise", "MainScene001", 3, PlayQuiz},
    {"QuizFuzzy", "MainScene001", 4, PlayQuiz},
    {"QuizRain", "MainScene001", 5, PlayQuiz},
    {"QuizBubbles", "MainScene001", 6, PlayQuiz},
    {"QuizFrozen", "MainScene001", 7, PlayQuiz},
    {"QuizWave", "MainScene001", 8, PlayQuiz},
    {"QuizMix", "MainScene001", 9, PlayQuiz},
    {"QuizPaused", "MainScene001", 9,
     [](sqtest::SceneHarness& h, int frame) {
       // The same key is pressed again in frame 60, so the comparison covers the scene before,
       // between and after the two presses.
       if (frame == 20) h.Command({{"cmd", "back"}});
       if (frame == 60) h.Command({{"cmd", "back"}});
     }},
    {"ResultCelebrates", "ScoreboardScene", -1, [](sqtest::SceneHarness&, int) {}},
    {"BookScrolled", "BookScene", -1,
     [](sqtest::SceneHarness& h, int frame) {
       auto* scroll = h.Component<engine::ScrollRect>("Scroll View");
       // Scrolls from 1 at frame 0 to 0 at frame 59, then jumps back to 1 at frame 60, so both
       // small moves and one full jump are compared.
       if (scroll) scroll->SetVerticalNormalizedPosition(1.0f - static_cast<float>(frame % 60) / 59.0f);
     }},
    {"HomeToLevels", "HomeScene", -1,
     [](sqtest::SceneHarness&, int frame) {
       // Leaves 40 of the 90 frames for the new scene, so the change itself and what follows are
       // both checked.
       if (frame == 50) engine::SceneManager::LoadScene("LevelScene");
     }},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Scenario. Without it a failing case would be printed as raw bytes.
void PrintTo(const Scenario& s, std::ostream* out) { *out << s.name; }

class FrameDamage : public ::testing::TestWithParam<Scenario> {
 protected:
  // The setting is a global that outlives the harness, so it is put back for the tests that
  // follow.
  void TearDown() override { MainSceneLib::gPicEffectType = 0; }
};

TEST_P(FrameDamage, EachFrameEqualsTheFrameDrawnWhole) {
  const Scenario& s = GetParam();
  engine::Log::SetStderrEnabled(false);
  RegisterAllScenes();
  CommonLib::gLevelId = 3;
  CommonLib::gStarNum = 40;
  // Set before the harness is built, so the scene starts with effects on or off as the scenario
  // wants; which effect runs is chosen later by SetEffect.
  MainSceneLib::gPicEffectType = s.effectType >= 0 ? 1 : 0;
  sqtest::SceneHarness h(s.scene, [](engine::AppOptions& options) {
    options.resourceDir = SQ_BINARY_DIR "/resources";
    options.screenWidth = 540;
    options.screenHeight = 960;
    options.seed = 5;
    PrepareGameStart(options, std::nullopt);
  });
  // SetEffect searches the current scene, so its objects have to exist first.
  h.Step(2);
  if (s.effectType >= 0) SetEffect(s.effectType);
  engine::Application::Impl& impl = h.Impl();
  constexpr int kFrames = 90;
  for (int frame = 0; frame < kFrames; ++frame) {
    s.act(h, frame);
    h.App().Step();
    // Each frame is drawn, though only some are compared: partial drawing builds on the picture
    // before it, so a patch left stale in an earlier frame is still there when the comparison
    // comes.
    impl.RenderFrame(false);
    // Compares frames 5, 11 and so on up to 89, fifteen in all; capturing each frame twice would
    // be much slower.
    if (frame % 6 != 5) continue;
    engine::Application::FrameImage drawn = h.App().CaptureFrame();
    // Makes the device forget the last picture, so the next call draws everything. There is no
    // Step in between, so both images show the same state of the scene.
    impl.frameRenderer->Device().Invalidate();
    impl.RenderFrame(false);
    engine::Application::FrameImage whole = h.App().CaptureFrame();
    // The loop below indexes both images with one size, so they have to match before it runs.
    ASSERT_EQ(drawn.rgba.size(), whole.rgba.size());
    std::size_t differing = 0, first = drawn.rgba.size();
    // Four bytes make a pixel. Red, green and blue are compared; the fourth byte is left out.
    for (std::size_t i = 0; i < drawn.rgba.size(); i += 4)
      if (drawn.rgba[i] != whole.rgba[i] || drawn.rgba[i + 1] != whole.rgba[i + 1] || drawn.rgba[i + 2] != whole.rgba[i + 2]) {
        // Counts every differing pixel but keeps the position of the first one only, as a pixel
        // number and not a byte offset.
        if (differing++ == 0) first = i / 4;
      }
    // The pixel number is turned into column and row: at a width of 540, pixel 1090 lies at (10,
    // 2).
    ASSERT_EQ(differing, 0u) << "frame " << frame << " in " << engine::SceneManager::Current().Name() << ": first at ("
                             << first % static_cast<std::size_t>(drawn.width) << ", "
                             << first / static_cast<std::size_t>(drawn.width) << ")";
  }
}

// GoogleTest makes this part of the test's name, so scenario names must be unique and hold only
// letters, digits or underscores.
std::string ScenarioName(const ::testing::TestParamInfo<Scenario>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Scenes, FrameDamage, ::testing::ValuesIn(kScenarios), ScenarioName);

}  // namespace
