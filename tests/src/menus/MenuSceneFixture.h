#pragma once
// A headless menu scene (settings or book) driven in-process: its own data folder, the
// built resources, virtual time, the preferences taken as read (the home scene's job), and
// a stand-in home scene to return to. The persisted shared state is restored afterwards.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "src/common/CommonLib.h"
#include "src/data/SQLiteHelper.h"
#include "src/scenes/BookScene.h"
#include "src/scenes/SetupScene.h"
#include "tests/support/DataTestSupport.h"
#include "tests/support/TestHarness.h"

class MenuScene : public ::testing::Test {
 public:
  void TearDown() override {
    harness_.reset();
    CommonLib::gMusicObj = nullptr;
  }

  DatabaseConfig DbConfig() const { return datatest::ConfigFor(dataDir_); }

  // Starts `scene`; `seed` writes the database the scene finds.
  void Start(const std::string& scene, const std::function<void(SQLiteHelper&)>& seed = {}) {
    engine::Log::SetStderrEnabled(false);
    CommonLib::gOpenGameIntoHomeSceneFlag = false;
    engine::SceneManager::Register("SetupScene", BuildSetupScene);
    engine::SceneManager::Register("BookScene", BuildBookScene);
    engine::SceneManager::Register("HomeScene", [](engine::Scene& s) { s.CreateRoot("HomeMarker"); });
    harness_.reset();
    harness_ = std::make_unique<sqtest::SceneHarness>(scene, [&](engine::AppOptions& options) {
      dataDir_ = options.dataDir;
      options.resourceDir = SQ_BINARY_DIR "/resources";
      options.seed = 7;
      if (seed) {
        SQLiteHelper db(DbConfig());
        seed(db);
        db.CloseDatabase();
      }
    });
    Step(1);
  }

  // The home scene's music player, as it leaves it for the other scenes: playing the
  // music type of the shared state.
  void GiveMusicPlayer() {
    const int type = CommonLib::gMusicType;
    engine::GameObject& player = harness_->Scene().CreateRoot("BackgroundMusic");
    auto& source = player.AddComponent<engine::AudioSource>();
    source.music = true;
    source.loop = true;
    engine::DontDestroyOnLoad(player);
    CommonLib::gMusicObj = &player;
    if (type > 0) {
      source.clip = engine::Resources::LoadAudio("Music/" + CommonLib::gMusicTypeString[static_cast<std::size_t>(type)]);
      source.Play();
    }
  }

  std::vector<std::vector<std::string>> Rows(const std::string& table, const std::vector<std::string>& columns) {
    return datatest::Rows(DbConfig(), table, "", columns);
  }

  nlohmann::json Run(nlohmann::json command) {
    nlohmann::json reply = harness_->Command(command);
    EXPECT_TRUE(reply.value("ok", false)) << command.dump() << " -> " << reply.dump();
    return reply;
  }
  void Step(int frames) { Run({{"cmd", "step"}, {"frames", frames}}); }
  void Wait(double seconds) { Run({{"cmd", "wait"}, {"seconds", seconds}}); }
  std::string Tap(const std::string& name) { return Run({{"cmd", "tap"}, {"name", name}}).value("hit", ""); }
  void Back() { Run({{"cmd", "back"}}); }
  void Select(const std::string& name, int index) { Run({{"cmd", "select"}, {"name", name}, {"index", index}}); }
  void Toggle(const std::string& name, bool on) { Run({{"cmd", "toggle"}, {"name", name}, {"on", on}}); }
  nlohmann::json Object(const std::string& name) { return Run({{"cmd", "get"}, {"name", name}})["object"]; }
  nlohmann::json Dialog() { return Run({{"cmd", "dialog"}}); }
  nlohmann::json Platform() { return Run({{"cmd", "platform"}}); }
  std::string SceneName() { return Run({{"cmd", "scene"}})["scene"]; }
  std::string TextOf(const std::string& name) { return Object(name).value("text", std::string("?")); }

  sqtest::SceneHarness& Harness() { return *harness_; }

 private:
  datatest::FreshProcessState state_;
  std::string dataDir_;
  std::unique_ptr<sqtest::SceneHarness> harness_;
};
