// Protocol lines, as a test tool or a broken pipe might send them, to the automation driver
// of a headless game showing the engine's demo scene (buttons, toggles, drop-downs, scroll
// views). Every line must get a reply and leave the game running.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/app/Driver.h"
#include "engine/core/Log.h"
#include "src/scenes/AllScenes.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {

struct Game {
  Game() {
    engine::Log::SetStderrEnabled(false);
    RegisterAllScenes();
    Start();
  }
  // A quit ends the game; the next line meets a new one.
  void Start() {
    driver.reset();
    app.reset();  // one application at a time
    engine::AppOptions options;
    options.headless = true;
    options.automation = true;
    options.useRecordingDevice = true;
    options.dataDir = folder.Path();
    options.screenWidth = 270;
    options.screenHeight = 480;
    options.startScene = "EngineDemoScene";
    app = std::make_unique<engine::Application>(options);
    driver = std::make_unique<engine::Driver>(*app);
  }
  fuzz::ScratchFolder folder{"automation"};
  std::unique_ptr<engine::Application> app;
  std::unique_ptr<engine::Driver> driver;
};

// A wait or wait_for of more than a minute of game time, or a step of more than a minute
// that the protocol accepts (36,000 frames at most).
bool LongWait(std::string_view line) {
  const nlohmann::json c = nlohmann::json::parse(line, nullptr, false);
  if (!c.is_object()) return false;
  for (const char* key : {"seconds", "timeout"}) {
    auto it = c.find(key);
    if (it != c.end() && it->is_number() && it->get<double>() > 60) return true;
  }
  auto frames = c.find("frames");
  return frames != c.end() && frames->is_number() && frames->get<double>() > 3600 && frames->get<double>() <= 36000;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Game game;
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  // A screenshot writes where the line tells it to: not a file the fuzzer may choose.
  if (line.find("screenshot") != std::string_view::npos) return 0;
  // Long waits only cost time (the protocol bounds them, and its tests check the bounds):
  // not what this target looks for.
  if (LongWait(line)) return 0;
  const std::string reply = game.driver->ExecuteLine(line);
  if (reply.empty() || reply.front() != '{') __builtin_trap();  // every line gets a JSON reply
  if (game.driver->QuitCommanded() || game.app->QuitRequested()) game.Start();
  return 0;
}
