#pragma once
// The application: owns SDL, the window or the headless surface, the renderer, audio,
// resources, the scene manager, the device and the advertising service, created in order
// and torn down in reverse. One Application runs per process at a time; while it runs the
// engine's static facades (Time, Random, SceneManager, Resources, Screen, Device::Get...)
// reach its services, and their state lives in the application's Context.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Math.h"
#include "engine/platform/Device.h"
#include "engine/platform/HouseAdService.h"

namespace engine {

struct AppOptions {
  bool headless = false;
  bool automation = false;          // virtual time; frames run only when asked
  bool virtualTime = false;         // 1/60 s per frame (implied by automation)
  int screenWidth = 0;              // 0: default (1080x1920 headless; fits the desktop)
  int screenHeight = 0;
  std::string dataDir;              // the data folder (the game picks it); tests: a temporary one
  std::string resourceDir;          // empty: the built resource folder
  std::string overrideResourceDir;  // searched before resourceDir when set
  std::optional<std::uint64_t> seed;
  std::optional<LocalDateTime> now;
  std::string systemLanguage;       // empty: from the locale
  std::optional<bool> network;      // empty: detected
  std::string adsMode = "fill";     // fill, no-fill, network-error, broken
  double adSeconds = 5;
  std::string startScene;           // the game's first scene, by its registered name
  std::string windowTitle;
  bool useRecordingDevice = false;  // tests: RecordingDevice
  // The house adverts the service shows; with houseAdverts false the service is the
  // scriptable fake that shows nothing (unit tests).
  bool houseAdverts = true;
  std::vector<HouseAdvert> adverts;
};

// No display to open a window on (and no --headless).
struct NoDisplayError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Application {
 public:
  explicit Application(AppOptions options);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Runs the interactive frame loop until quit (window mode, or headless without
  // automation). Returns the exit status.
  int Run();
  // Runs exactly one frame (automation and tests).
  void Step();
  bool QuitRequested() const;
  void RequestQuit();
  // While suspended (window minimised, hidden or without focus, app in the background)
  // game time and sound stand still: the interactive loop runs no frames, and a Step
  // advances no time.
  void SetSuspended(bool suspended);
  bool Suspended() const;

  // Sets the frame-rate cap; 0 or less leaves the default of 60.
  static void SetTargetFrameRate(int fps);
  static Application& Current();
  // Null when no application runs.
  static Application* CurrentOrNull();

  // The current frame as the screenshot command saves it: RGBA bytes, rows from the top.
  // Empty when the frame cannot be read.
  struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
  };
  FrameImage CaptureFrame();

  const AppOptions& Options() const;
  struct Impl;
  Impl& GetImpl();

 private:
  // Frees the run's parts and puts back what was current before it (the scene is gone).
  void EndRun();

  // The run's engine state: made and installed before anything else of the run, gone
  // after everything else (so one run never sees another's caches or clocks).
  std::unique_ptr<Context> context_;
  Context* outerContext_ = nullptr;  // current before this run, current again after it
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
