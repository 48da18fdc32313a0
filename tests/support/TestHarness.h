#pragma once
// Scene tests in-process: a headless Application with virtual time, the recording device and
// the fake advertising service, in a temporary data folder of its own; driven through the
// same Driver as the automation protocol.
//
//   sqtest::SceneHarness h("EngineDemoScene");
//   h.Tap("ClickButton");
//   EXPECT_EQ(h.Inspect("EngineDemoProgram")["gClickCount"], 1);

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/ApplicationImpl.h"
#include "engine/app/Driver.h"
#include "engine/core/Scene.h"
#include "engine/platform/FakeAdService.h"
#include "engine/platform/RecordingDevice.h"

namespace sqtest {

using nlohmann::json;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter{0};
    auto base = std::filesystem::temp_directory_path();
    path_ = (base / ("sq-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++))).string();
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return (std::filesystem::path(path_) / name).string(); }

 private:
  std::string path_;
};

class SceneHarness {
 public:
  // `adjust` may change the options (screen size, seed, now, ads...) before the start.
  explicit SceneHarness(std::string scene, const std::function<void(engine::AppOptions&)>& adjust = {}) {
    engine::AppOptions options;
    options.headless = true;
    options.automation = true;
    options.virtualTime = true;
    options.useRecordingDevice = true;
    options.houseAdverts = false;  // the scriptable fake; house adverts are tested on their own
    options.dataDir = data_.Path();
    options.startScene = std::move(scene);
    options.adSeconds = 0.5;
    if (adjust) adjust(options);
    app_ = std::make_unique<engine::Application>(options);
    driver_ = std::make_unique<engine::Driver>(*app_);
  }

  // Any "resource not found" line the game logged fails the test: a mistyped sprite or
  // clip name must not pass unseen. A test that misses a resource on purpose says so.
  ~SceneHarness() {
    driver_.reset();
    app_.reset();  // closes the log file
    if (!allowMissingResources_) ExpectNoMissingResource();
  }
  SceneHarness(const SceneHarness&) = delete;
  SceneHarness& operator=(const SceneHarness&) = delete;
  void AllowMissingResources() { allowMissingResources_ = true; }

  engine::Application& App() { return *app_; }
  engine::Application::Impl& Impl() { return app_->GetImpl(); }
  engine::Driver& Driver() { return *driver_; }
  engine::RecordingDevice& Device() { return *Impl().recording; }
  engine::FakeAdService& Ads() { return *Impl().ads; }
  engine::Scene& Scene() { return engine::SceneManager::Current(); }
  const TempDir& Data() const { return data_; }

  // The reply to a command, whatever it is.
  json Command(const json& command) { return driver_->Execute(command); }
  // The reply to a command that must succeed; a failure stops the test with the reply.
  json Ok(const json& command) {
    json reply = driver_->Execute(command);
    if (!reply.value("ok", false)) throw std::runtime_error(command.dump() + " -> " + reply.dump());
    return reply;
  }

  void Step(int frames = 1) { Ok({{"cmd", "step"}, {"frames", frames}}); }
  void Wait(double seconds) { Ok({{"cmd", "wait"}, {"seconds", seconds}}); }
  // Taps the object's centre through the normal input path; the name of what took it.
  std::string Tap(const std::string& name) { return Ok({{"cmd", "tap"}, {"name", name}})["hit"]; }
  std::string TapAt(float x, float y) { return Ok({{"cmd", "tap_at"}, {"x", x}, {"y", y}})["hit"]; }
  void Back() { Ok({{"cmd", "back"}}); }
  json Get(const std::string& name) { return Ok({{"cmd", "get"}, {"name", name}})["object"]; }
  json Inspect(const std::string& component) { return Ok({{"cmd", "inspect"}, {"component", component}})["fields"]; }
  json Platform() { return Ok({{"cmd", "platform"}}); }

  engine::GameObject* Find(const std::string& nameOrPath) { return Scene().FindIncludingInactive(nameOrPath); }
  template <class T>
  T* Component(const std::string& nameOrPath) {
    engine::GameObject* o = Find(nameOrPath);
    return o ? o->GetComponent<T>() : nullptr;
  }

 private:
  void ExpectNoMissingResource() const {
    for (const char* name : {"game.log.1", "game.log"}) {
      std::ifstream log(data_.File(name));
      for (std::string line; std::getline(log, line);)
        if (line.find("resource not found") != std::string::npos) ADD_FAILURE() << "the game logged: " << line;
    }
  }

  TempDir data_;
  bool allowMissingResources_ = false;
  std::unique_ptr<engine::Application> app_;
  std::unique_ptr<engine::Driver> driver_;
};

// Registers a scene for this test binary under `name` (replacing an earlier builder).
inline void RegisterScene(const std::string& name, engine::SceneManager::Builder builder) {
  engine::SceneManager::Register(name, std::move(builder));
}

}  // namespace sqtest
