#pragma once
// Internal: the Application's parts, for the automation driver and the test harness.
// Members are declared in creation order; they are destroyed in reverse, after the scene's
// teardown hooks ran (see ~Application).

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/HouseAdView.h"
#include "engine/app/SdlLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Input.h"
#include "engine/platform/DesktopDevice.h"
#include "engine/platform/FakeAdService.h"
#include "engine/platform/HouseAdService.h"
#include "engine/platform/RecordingDevice.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/SdlHandles.h"
#include "engine/ui/PointerDispatch.h"

namespace engine {

struct Application::Impl {
  // Everything but the renderer: the window (sized), the device, audio, adverts.
  explicit Impl(AppOptions opts);
  // The renderer, the frame it draws into and the frame renderer; after the start scene is
  // built.
  void OpenRenderer();
  ~Impl();

  // One frame in the order of FrameLoop.h, with the input queued since the last one.
  void StepFrame();
  // Collects window and input events into the queues below (window mode).
  void PollEvents();
  // Draws the scene and the GUI pass into the frame target (the headless surface, or the
  // texture Present shows).
  void RenderFrame(bool guiPointerReleased);
  // Headless frames: the GUI pass and layouts without drawing the scene.
  void RunGuiPassOnly(bool guiPointerReleased);
  // Window mode: the frame target, letterboxed, on the window.
  void Present();
  // Present for a software-drawn window: the frame's changed parts copied into the window.
  void PresentSurface();
  // Copies the frame target into `into`, a surface of the screen's size, in its format.
  bool ReadFrame(SDL_Surface& into, std::string& error);
  // Writes the frame last drawn (drawing one first when none was) as a PNG.
  bool SaveScreenshot(const std::string& file, std::string& error);
  void ToggleFullscreen();
  // Game time and sound stop while away, and go on where they stopped.
  void SetSuspended(bool away);
  void KeyPressed(const SDL_KeyboardEvent& key);
  double NextFrameTime() const;
  // The scene's part of the screen: all of it but the house banner's strip.
  int SceneHeight() const { return height - (house ? house->BannerHeight(width, height) : 0); }
  bool VideoCovers() const { return house && house->VideoShowing(); }
  // Input while a house video covers the game: a release on the close control, or the back
  // key, closes it; nothing reaches the scene.
  void HandleVideoInput(std::vector<PointerEvent>& events, FrameKeys& keys);
  // Presses in the banner's strip are the banner's; the rest of the input stays in the scene.
  void KeepInputInScene(std::vector<PointerEvent>& events, int sceneHeight);

  // Input for the next frame (automation and tests go through the same queues).
  void QueuePointer(PointerEvent event) { pendingPointer.push_back(event); }
  void QueueBackKey() { pendingKeys.back = true; }
  // A key press as the keyboard gives it: Escape is also the back key, and so is Backspace
  // while no scene claims text entry.
  void QueueKey(Key key);
  void QueueText(const std::string& utf8) { pendingKeys.text += utf8; }

  Device& GetDevice() { return desktop ? static_cast<Device&>(*desktop) : static_cast<Device&>(*recording); }

  AppOptions options;
  int width = 1080;   // the game's screen in pixels
  int height = 1920;

  std::unique_ptr<SdlLibrary> sdl;
  WindowPtr window;
  SurfacePtr surface;      // headless or a software-drawn window: what the renderer draws into (outlives it)
  RendererPtr renderer;
  TexturePtr frameTarget;  // window: the frame, copied letterboxed into the window
  bool windowStale = true;  // the window shows something else than the last frame
  std::unique_ptr<RecordingDevice> recording;
  std::unique_ptr<DesktopDevice> desktop;
  std::unique_ptr<FakeAdService> ads;
  HouseAdService* house = nullptr;  // the same service when it shows itself (non-owning)
  HouseAdView houseView;
  // The advertising service's clock: it runs on while a house video stops the game's.
  double adClock = 0;
  std::unique_ptr<AudioSystem> audio;
  std::unique_ptr<FrameRenderer> frameRenderer;
  PointerDispatcher dispatcher;

  // Time: virtual (1/60 s per advancing frame) or real, capped; both stop while suspended.
  std::uint64_t frame = 0;          // frames run by this application
  std::uint64_t virtualFrames = 0;  // frames that advanced virtual time
  double now = 0;                   // seconds since this application started
  // The engine clock (Time::Now) never runs backwards within a process: an application
  // started after another one continues from where the last one stopped.
  double timeBase = 0;
  int targetFrameRate = 60;         // the cap a scene may set (Application::SetTargetFrameRate)
  bool suspended = false;
  bool quit = false;
  bool fullscreen = false;
  bool frameDrawn = false;
  std::chrono::steady_clock::time_point lastFrameClock{};
  bool haveLastFrameClock = false;

  std::vector<PointerEvent> pendingPointer;
  FrameKeys pendingKeys;
  Vec2 pressedAt{};  // where the last press began, for the GUI pass's clicks
  std::string lastHit;
};

}  // namespace engine
