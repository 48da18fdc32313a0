#include "engine/app/Application.h"

#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/app/ApplicationImpl.h"
#include "engine/app/HouseAdView.h"
#include "engine/app/Letterbox.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiPass.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderDevice.h"
#include "engine/resources/Resources.h"
#include "engine/ui/GridLayout.h"

namespace engine {
namespace {

Application* gCurrent = nullptr;  // non-owning: the one running
constexpr double kVirtualFrameSeconds = 1.0 / 60;
// A real frame never counts for more than this, so a stall does not fast-forward the game.
constexpr double kMaxRealDelta = 1.0 / 3;

void DrawNotice(const std::string& text, int width, int height) {
  if (text.empty()) return;
  GuiStyle style = Gui::Skin().box;
  style.fontSize = std::max(16, height / 40);
  float w = width * 0.8f;
  float h = style.fontSize * 2.6f;
  Gui::Box({(width - w) / 2, height * 0.82f, w, h}, text, style);
}

// X11 gives a window pixels of its own, updated a rectangle at a time.
bool NativeWindowPixels() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "x11") == 0;
}

// An OpenGL renderer whose driver rasterises on the processor (no graphics card, a virtual
// display) fills every pixel of every present through a shader; the software renderer
// draws only what changed and copies the rest into the window's own pixels, where the
// window system has them. A renderer asked for by name is kept.
bool DrawnByTheProcessor(SDL_Renderer* renderer) {
  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) || !NativeWindowPixels()) return false;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || !std::strstr(info.name, "opengl")) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
  if (!name) return false;
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer"})
    if (std::strstr(name, software)) return true;
  return false;
}

// OpenGL finds a graphics card through a kernel render node (or a vendor's own device).
// Without one its driver can only draw on the processor, and loading it just to learn that
// costs tens of megabytes of compiler and driver code that stay mapped for the session.
bool GraphicsDevicePresent() {
#ifdef __linux__
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
    if (entry.path().filename().string().starts_with("renderD")) return true;
  return std::filesystem::exists("/dev/nvidia0", error) || std::filesystem::exists("/dev/nvidiactl", error);
#else
  return true;
#endif
}

}  // namespace

Application::Impl::Impl(AppOptions opts) : options(std::move(opts)), timeBase(Time::Now()) {
#ifdef M_MMAP_THRESHOLD
  // Pictures of megabytes come and go all session. glibc would raise its mmap threshold
  // after the first is freed and put later ones on the heap, whose freed memory it keeps:
  // a fixed threshold gives each picture its own mapping, returned when it goes.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  if (options.automation) options.virtualTime = true;
  bool windowed = !options.headless;
  // A real audio device only where playback follows the real clock; its mixer loads while
  // the window opens.
  const bool realAudio = windowed && !options.virtualTime && !options.useRecordingDevice;
  if (realAudio) PreloadMixer();

  sdl = std::make_unique<SdlLibrary>(windowed);
  if (windowed) {
    int w = options.screenWidth, h = options.screenHeight;
    if (w <= 0 || h <= 0) {
      SDL_Rect usable{0, 0, 1080, 1920};
      if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
      FitWindow(usable.w, usable.h, 9, 16, w, h);
    }
    window.reset(SDL_CreateWindow(options.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) throw NoDisplayError(std::string("cannot open a window (") + SDL_GetError() + ")");
    // On a high-density display the window has more pixels than points: the frame is drawn
    // at the pixels, so nothing is scaled up.
    int pixelsW = 0, pixelsH = 0;
    SDL_GetWindowSizeInPixels(window.get(), &pixelsW, &pixelsH);
    width = pixelsW > w && pixelsH > h ? pixelsW : w;
    height = pixelsW > w && pixelsH > h ? pixelsH : h;
  } else {
    width = options.screenWidth > 0 ? options.screenWidth : 1080;
    height = options.screenHeight > 0 ? options.screenHeight : 1920;
  }
  Screen::SetSize(width, height);

  std::vector<std::string> searchPath;
  if (!options.overrideResourceDir.empty()) searchPath.push_back(options.overrideResourceDir);
  searchPath.push_back(options.resourceDir.empty() ? std::string(SQ_DEFAULT_RESOURCE_DIR) : options.resourceDir);
  Resources::SetSearchPath(std::move(searchPath));

  if (options.useRecordingDevice) {
    recording = std::make_unique<RecordingDevice>();
    recording->dataFolder = options.dataDir;
    if (options.network) recording->network = *options.network;
    if (!options.systemLanguage.empty()) recording->language = options.systemLanguage;
    if (options.now) recording->clock = LocalClock(options.now, timeBase);
  } else {
    desktop = std::make_unique<DesktopDevice>(DesktopDeviceOptions{
        options.dataDir, options.systemLanguage, options.network, options.now, !options.automation});
  }
  Device::Set(&GetDevice());
  if (!GetDevice().DataFolder().empty()) Log::OpenFile(GetDevice().DataFolder());

  auto mode = ParseAdMode(options.adsMode);
  if (!mode) throw std::invalid_argument("unknown advertising mode: " + options.adsMode);
  if (options.houseAdverts) {
    auto houseService = std::make_unique<HouseAdService>(*mode, options.adSeconds);
    houseService->SetAdverts(options.adverts);
    house = houseService.get();
    ads = std::move(houseService);
  } else {
    ads = std::make_unique<FakeAdService>(*mode, options.adSeconds);
  }
  AdService::Set(ads.get());

  audio = std::make_unique<AudioSystem>(realAudio);
  if (options.seed) SetGuidSeed(*options.seed);
}

void Application::Impl::OpenRenderer() {
  if (window) {
    if (NativeWindowPixels() && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && !GraphicsDevicePresent()) {
      Log::Info("no graphics device: using the software renderer, which draws only what changed");
    } else {
      renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE));
      if (renderer && DrawnByTheProcessor(renderer.get())) {
        Log::Info("the OpenGL driver draws on the processor: using the software renderer, which draws only what changed");
        renderer.reset();
      } else if (!renderer) {
        Log::Info(std::string("no accelerated renderer (") + SDL_GetError() + "), using the software renderer");
      }
    }
    if (renderer) {
      // The drawable's own count, should it differ from the window's pixels.
      int pixelsW = 0, pixelsH = 0;
      if (SDL_GetRendererOutputSize(renderer.get(), &pixelsW, &pixelsH) == 0 && pixelsW > width && pixelsH > height) {
        width = pixelsW;
        height = pixelsH;
        Screen::SetSize(width, height);
      }
      frameTarget.reset(SdlCheck(
          SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height),
          "SDL_CreateTexture"));
    } else {
      // The software renderer draws into a surface of our own, as without a window; a present
      // copies into the window only what the frame changed.
      surface = MakeRenderSurface(width, height);
      renderer.reset(SdlCheck(SDL_CreateSoftwareRenderer(surface.get()), "SDL_CreateSoftwareRenderer"));
      // The window's own pixels, not a texture SDL would draw them through with OpenGL.
      if (NativeWindowPixels()) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
  } else {
    surface = MakeRenderSurface(width, height);
    renderer.reset(SdlCheck(SDL_CreateSoftwareRenderer(surface.get()), "SDL_CreateSoftwareRenderer"));
  }
  SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
  frameRenderer = std::make_unique<FrameRenderer>(renderer.get());
  if (surface) frameRenderer->Device().DrawsInto(surface.get());
}

Application::Impl::~Impl() = default;

void Application::Impl::PollEvents() {
  SDL_Event e;
  Rect box{};
  int windowW = 0, windowH = 0;
  if (window) {
    SDL_GetWindowSize(window.get(), &windowW, &windowH);
    box = LetterboxRect(windowW, windowH, width, height);
  }
  auto toScreen = [&](int x, int y) { return WindowToScreen({static_cast<float>(x), static_cast<float>(y)}, box, width, height); };
  // Virtual time is driven by commands alone: a window minimised during a scripted run
  // does not stop it.
  auto background = [&](bool away) {
    if (!options.virtualTime) SetSuspended(away);
  };
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: quit = true; break;
      case SDL_APP_WILLENTERBACKGROUND: background(true); break;
      case SDL_APP_DIDENTERFOREGROUND: background(false); break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN: background(true); break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_MAXIMIZED: background(false); break;
          // Another window took the keyboard: the clock and the music wait for the player.
          case SDL_WINDOWEVENT_FOCUS_LOST: background(true); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: background(false); break;
          // While nothing runs the window still shows the last frame when uncovered.
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            windowStale = true;
            if (suspended) Present();
            break;
          default: break;
        }
        break;
      case SDL_KEYDOWN: KeyPressed(e.key); break;
      case SDL_TEXTINPUT: QueueText(e.text.text); break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) QueuePointer({PointerEvent::Type::Down, toScreen(e.button.x, e.button.y), 0});
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) QueuePointer({PointerEvent::Type::Up, toScreen(e.button.x, e.button.y), 0});
        break;
      case SDL_MOUSEMOTION: {
        PointerEvent move{PointerEvent::Type::Move, toScreen(e.motion.x, e.motion.y), 0};
        // Consecutive moves within one frame only matter by their last position.
        if (!pendingPointer.empty() && pendingPointer.back().type == PointerEvent::Type::Move)
          pendingPointer.back() = move;
        else
          QueuePointer(move);
        break;
      }
      case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        float steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
        QueuePointer({PointerEvent::Type::Wheel, toScreen(x, y), steps});
        break;
      }
      default: break;
    }
  }
}

void Application::Impl::SetSuspended(bool away) {
  suspended = away;
  if (audio) audio->SetOutputPaused(away);
}

void Application::Impl::QueueKey(Key key) {
  pendingKeys.Press(key);
  if (key == Key::Escape || (key == Key::Backspace && !Input::TextEntryClaimed())) pendingKeys.back = true;
}

void Application::Impl::KeyPressed(const SDL_KeyboardEvent& key) {
  // Keys that edit repeat while held; the back key and the others act once per press.
  const bool repeat = key.repeat != 0;
  switch (key.keysym.sym) {
    case SDLK_LEFT: QueueKey(Key::Left); break;
    case SDLK_RIGHT: QueueKey(Key::Right); break;
    case SDLK_BACKSPACE:
      if (!repeat || Input::TextEntryClaimed()) QueueKey(Key::Backspace);
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (!repeat) QueueKey(Key::Enter);
      break;
    case SDLK_ESCAPE:
      if (!repeat) QueueKey(Key::Escape);
      break;
    case SDLK_AC_BACK:
      if (!repeat) pendingKeys.back = true;
      break;
    case SDLK_F11:
      if (!repeat) ToggleFullscreen();
      break;
    default: break;
  }
}

void Application::Impl::ToggleFullscreen() {
  fullscreen = !fullscreen;
  SDL_SetWindowFullscreen(window.get(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Application::Impl::StepFrame() {
  // What waited for the last frame to be shown, when nothing ran it since (automation steps
  // frame after frame, each reply going out first).
  FrameLoop::RunAfterFrameShown();
  // A house video covers the game: the game's clock stands still, as in the background,
  // while the service's own clock plays the video.
  const bool covered = VideoCovers();
  float delta = 0;
  if (options.virtualTime) {
    if (!suspended) {
      adClock += kVirtualFrameSeconds;
      if (!covered) {
        ++virtualFrames;
        delta = static_cast<float>(kVirtualFrameSeconds);
      }
    }
    now = static_cast<double>(virtualFrames) / 60.0;
  } else {
    auto clock = std::chrono::steady_clock::now();
    float elapsed = 0;
    if (haveLastFrameClock && !suspended)
      elapsed = static_cast<float>(std::min(std::chrono::duration<double>(clock - lastFrameClock).count(), kMaxRealDelta));
    lastFrameClock = clock;
    haveLastFrameClock = !suspended;
    adClock += elapsed;
    if (!covered) delta = elapsed;
    now += delta;
  }
  if (AudioSystem* system = AudioSystem::Current()) system->SetMusicPaused(covered);
  ++frame;
  FrameKeys keys = std::exchange(pendingKeys, {});
  std::vector<PointerEvent> events = std::exchange(pendingPointer, {});
  if (covered) HandleVideoInput(events, keys);
  const int sceneHeight = SceneHeight();
  KeepInputInScene(events, sceneHeight);
  Screen::SetSize(width, sceneHeight);

  // 1. Input.
  FrameLoop::BeginFrame(timeBase + now, delta, std::move(keys));
  Scene* scene = &SceneManager::Current();
  // A tap in the first frame of a new scene finds every object of it started.
  FrameLoop::RunStarts(*scene);
  // 2. Pointer dispatch; the advertising service's events arrive with the other input.
  bool released = false;
  for (auto& event : events) {
    if (event.type == PointerEvent::Type::Down) pressedAt = event.position;
    if (event.type == PointerEvent::Type::Up) released = true;
  }
  std::string hit = dispatcher.Dispatch(*scene, events, width, sceneHeight);
  bool anyDown = std::any_of(events.begin(), events.end(), [](auto& e) { return e.type == PointerEvent::Type::Down; });
  if (anyDown) lastHit = hit;
  ads->Deliver(adClock, Time::FrameCount());
  // A banner created by a start or one that failed since changes the scene's size: the
  // updates see the size that this frame is drawn at.
  Screen::SetSize(width, SceneHeight());
  // 3. and 4.
  FrameLoop::RunStartAndUpdate(*scene);
  FrameLoop::RunDueCalls(*scene);
  // 5. Without a window nobody sees the frame: only the GUI pass runs (its hooks take
  // clicks) and layouts are brought up to date; a screenshot renders the frame in full.
  if (window) {
    RenderFrame(released);
    // A frame like the last one needs no present: the window still shows it.
    if (frameRenderer->Device().LastFrameChanged() || windowStale) Present();
  } else {
    RunGuiPassOnly(released);
  }
  // 6. The advertising handlers belong to the scene that set them: they go before it does,
  // so that no later event calls into its destroyed components.
  if (SceneManager::LoadPending()) ads->ClearEvents();
  FrameLoop::EndFrame();
  // A loaded scene is built while the old one still exists, so it never shares its address.
  if (&SceneManager::Current() != scene) dispatcher.Reset();
  if (GetDevice().quitRequested && !options.automation) quit = true;
}

void Application::Impl::HandleVideoInput(std::vector<PointerEvent>& events, FrameKeys& keys) {
  const Rect close = HouseVideoCloseRect(width, height);
  bool closeTapped = keys.back;
  for (const PointerEvent& e : events)
    if (e.type == PointerEvent::Type::Up && e.position.x >= close.x && e.position.x <= close.x + close.w &&
        e.position.y >= close.y && e.position.y <= close.y + close.h)
      closeTapped = true;
  if (closeTapped) house->CloseVideo();
  events.clear();
  keys = {};
}

void Application::Impl::KeepInputInScene(std::vector<PointerEvent>& events, int sceneHeight) {
  if (sceneHeight >= height) return;
  const float edge = static_cast<float>(sceneHeight) - 1;
  std::erase_if(events, [&](const PointerEvent& e) {
    const bool inStrip = e.position.y > edge;
    if (inStrip && e.type == PointerEvent::Type::Down && ads->BannerVisible()) ads->events.push_back("banner:tap");
    return inStrip && (e.type == PointerEvent::Type::Down || e.type == PointerEvent::Type::Wheel);
  });
  // A touch that began in the scene and ends over the banner is released at the strip's edge.
  for (PointerEvent& e : events) e.position.y = std::min(e.position.y, edge);
}

void Application::Impl::RenderFrame(bool guiPointerReleased) {
  SDL_Renderer* r = renderer.get();
  if (frameTarget) SDL_SetRenderTarget(r, frameTarget.get());
  // One recording for the scene, the GUI pass and the overlays: the frame is drawn again
  // only where it changed, when this ends.
  RenderDevice::Recording frameRecording(frameRenderer->Device());
  // FrameRenderer clears what no camera paints; clearing here too costs a full-screen fill.
  Scene& scene = SceneManager::Current();
  // The scene draws above the banner's strip: everything in it keeps its place on screen.
  const int sceneHeight = SceneHeight();
  SDL_Rect sceneArea{0, 0, width, sceneHeight};
  SDL_RenderSetViewport(r, sceneHeight < height ? &sceneArea : nullptr);
  frameRenderer->Render(scene, width, sceneHeight, timeBase + now);
  GuiPass::Begin(r, width, sceneHeight, dispatcher.Position(), dispatcher.IsDown(), guiPointerReleased, pressedAt);
  GuiPass::Run(scene);
  if (desktop) DrawNotice(desktop->ActiveNotice(), width, sceneHeight);
  GuiPass::End();
  SDL_RenderSetViewport(r, nullptr);
  if (house) houseView.Draw(r, *house, width, height);
  Screen::SetSize(width, sceneHeight);
  frameDrawn = true;
}

void Application::Impl::RunGuiPassOnly(bool guiPointerReleased) {
  SDL_Renderer* r = renderer.get();
  if (frameTarget) SDL_SetRenderTarget(r, frameTarget.get());
  // The pass answers clicks as it draws; this frame is never shown.
  RenderDevice::Recording discarded(frameRenderer->Device(), false);
  Scene& scene = SceneManager::Current();
  GuiPass::Begin(r, width, SceneHeight(), dispatcher.Position(), dispatcher.IsDown(), guiPointerReleased, pressedAt);
  GuiPass::Run(scene);
  GuiPass::End();
  Ui::LayoutAll(scene);
  frameDrawn = false;
}

void Application::Impl::PresentSurface() {
  SDL_Surface* out = SDL_GetWindowSurface(window.get());
  if (!out) return;
  Rect box = LetterboxRect(out->w, out->h, width, height);
  SDL_Rect dst{static_cast<int>(box.x), static_cast<int>(box.y), static_cast<int>(box.w + 0.5f), static_cast<int>(box.h + 0.5f)};
  SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_NONE);
  const bool oneToOne = dst.x == 0 && dst.y == 0 && dst.w == width && dst.h == height;
  if (oneToOne && !windowStale) {
    const std::vector<SDL_Rect>& changed = frameRenderer->Device().LastDamage();
    for (SDL_Rect r : changed) {
      SDL_Rect to = r;
      SDL_BlitSurface(surface.get(), &r, out, &to);
    }
    if (!changed.empty()) SDL_UpdateWindowSurfaceRects(window.get(), changed.data(), static_cast<int>(changed.size()));
    return;
  }
  if (!oneToOne) SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0));
  if (oneToOne) {
    SDL_BlitSurface(surface.get(), nullptr, out, nullptr);
  } else if (out->format->format != surface->format->format || SDL_SoftStretchLinear(surface.get(), nullptr, out, &dst) < 0) {
    SDL_BlitScaled(surface.get(), nullptr, out, &dst);  // nearest pixels, when smoothing cannot be had
  }
  SDL_UpdateWindowSurface(window.get());
  windowStale = false;
}

void Application::Impl::Present() {
  if (!frameTarget) {
    PresentSurface();
    return;
  }
  SDL_Renderer* r = renderer.get();
  SDL_SetRenderTarget(r, nullptr);
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(r, &outW, &outH);
  Rect box = LetterboxRect(outW, outH, width, height);
  SDL_Rect dst{static_cast<int>(box.x), static_cast<int>(box.y), static_cast<int>(box.w + 0.5f), static_cast<int>(box.h + 0.5f)};
  // Black bars only where the frame leaves some: a software GL driver fills every pixel.
  if (dst.x > 0 || dst.y > 0 || dst.w < outW || dst.h < outH) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
  }
  SDL_SetTextureBlendMode(frameTarget.get(), SDL_BLENDMODE_NONE);
  SDL_RenderCopy(r, frameTarget.get(), nullptr, &dst);
  SDL_RenderPresent(r);
  windowStale = false;
}

bool Application::Impl::ReadFrame(SDL_Surface& into, std::string& error) {
  SDL_Renderer* r = renderer.get();
  if (frameTarget) SDL_SetRenderTarget(r, frameTarget.get());
  bool ok = SDL_RenderReadPixels(r, nullptr, into.format->format, into.pixels, into.pitch) == 0;
  if (frameTarget) SDL_SetRenderTarget(r, nullptr);
  if (!ok) error = std::string("cannot read the frame: ") + SDL_GetError();
  return ok;
}

bool Application::Impl::SaveScreenshot(const std::string& file, std::string& error) {
  if (!frameDrawn) RenderFrame(false);
  // Read in the frame's own layout, so no conversion pass; the writer swaps red and blue.
  SurfacePtr shot = MakeRenderSurface(width, height);
  if (!ReadFrame(*shot, error)) return false;
  PngPixels image{shot->w, shot->h, static_cast<const unsigned char*>(shot->pixels), shot->pitch,
                  shot->format->format == SDL_PIXELFORMAT_BGRA32};
  return WritePng(file, image, kPngFastCompression, error);
}

Application::FrameImage Application::CaptureFrame() {
  Impl& impl = *impl_;
  if (!impl.frameDrawn) impl.RenderFrame(false);
  SurfacePtr shot = MakeRgbaSurface(impl.width, impl.height);
  std::string error;
  if (!impl.ReadFrame(*shot, error)) {
    Log::Warning(error);
    return {};
  }
  FrameImage image{impl.width, impl.height, std::vector<std::uint8_t>(static_cast<std::size_t>(impl.width) * impl.height * 4)};
  for (int y = 0; y < impl.height; ++y)
    std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * impl.width * 4,
                static_cast<const std::uint8_t*>(shot->pixels) + static_cast<std::ptrdiff_t>(y) * shot->pitch,
                static_cast<std::size_t>(impl.width) * 4);
  return image;
}

double Application::Impl::NextFrameTime() const {
  int fps = targetFrameRate > 0 ? targetFrameRate : 60;
  return 1.0 / fps;
}

Application::Application(AppOptions options) {
  if (gCurrent) throw std::logic_error("an Application is already running");
  context_ = std::make_unique<Context>();
  outerContext_ = Context::Install(context_.get());
  try {
    impl_ = std::make_unique<Impl>(std::move(options));
    gCurrent = this;
    // The scene first: its pictures decode on the background thread while the renderer
    // starts, the slow part of opening a window (the GL driver).
    FrameLoop::LoadSceneNow(impl_->options.startScene);
    impl_->OpenRenderer();
  } catch (...) {
    if (impl_) FrameLoop::Shutdown();
    EndRun();
    throw;
  }
  Log::Info("started: scene " + impl_->options.startScene + ", screen " + std::to_string(impl_->width) + "x" +
            std::to_string(impl_->height) + (impl_->options.headless ? ", headless" : ", window") +
            (Audio::DeviceOpen() ? ", audio device" : ", simulated audio"));
}

Application::~Application() {
  // A run that ends before another frame still does what waited for the last one.
  FrameLoop::RunAfterFrameShown();
  // Teardown hooks first, while the device, audio and renderer they may use still exist.
  FrameLoop::Shutdown();
  impl_->dispatcher.Reset();
  if (impl_->ads) impl_->ads->ClearEvents();
  EndRun();
}

void Application::EndRun() {
  impl_.reset();
  Device::Set(nullptr);
  AdService::Set(nullptr);
  Log::CloseFile();
  gCurrent = nullptr;
  Context::Install(outerContext_);
}

int Application::Run() {
  Impl& s = *impl_;
  using clock = std::chrono::steady_clock;
  while (!s.quit) {
    auto frameStart = clock::now();
    s.PollEvents();  // SIGINT and SIGTERM arrive as a quit event, window or not
    if (s.quit) break;
    if (s.suspended) {
      // Nothing runs in the background; wait for the window to come back.
      SDL_WaitEventTimeout(nullptr, 100);
      continue;
    }
    s.StepFrame();
    // The frame is on screen: what waited for it takes some of the time until the next.
    FrameLoop::RunAfterFrameShown();
    auto budget = std::chrono::duration<double>(s.NextFrameTime());
    auto spent = clock::now() - frameStart;
    if (spent < budget) std::this_thread::sleep_for(budget - spent);
  }
  return 0;
}

void Application::Step() {
  impl_->PollEvents();
  impl_->StepFrame();
}

bool Application::QuitRequested() const { return impl_->quit; }
void Application::RequestQuit() { impl_->quit = true; }
void Application::SetSuspended(bool suspended) { impl_->SetSuspended(suspended); }
bool Application::Suspended() const { return impl_->suspended; }

void Application::SetTargetFrameRate(int fps) {
  if (gCurrent) gCurrent->impl_->targetFrameRate = fps > 0 ? fps : 60;
}

Application& Application::Current() {
  if (!gCurrent) throw std::logic_error("no Application is running");
  return *gCurrent;
}

Application* Application::CurrentOrNull() { return gCurrent; }

const AppOptions& Application::Options() const { return impl_->options; }
Application::Impl& Application::GetImpl() { return *impl_; }

}  // namespace engine
