#pragma once
// A headless home, level-type or level scene driven in-process (sqtest::SceneHarness): its own data folder, the
// recording device, the built resources, virtual time, and the shared state of a fresh
// process with the shipped level settings, put back afterwards. The scenes the menus lead
// to but that are not under test are markers.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "src/common/CommonLib.h"
#include "src/data/SQLiteHelper.h"
#include "src/scenes/HomeScene.h"
#include "src/scenes/LevelScene.h"
#include "src/scenes/LevelTypeScene.h"
#include "tests/support/DataTestSupport.h"
#include "tests/support/TestHarness.h"

struct HomeLevelOptions {
  std::string language = "English";
  std::optional<engine::LocalDateTime> now{};
  int width = 1080;
  int height = 1920;
  // Writes the stored history into the database before the game starts.
  std::function<void(SQLiteHelper&)> stored{};
};

class HomeLevelScene : public ::testing::Test {
 protected:
  // Also between the cases of a table: each starts as a new process would.
  void SetUp() override {
    engine::Log::SetStderrEnabled(false);
    fresh_.Restart();
    ShippedSettings();
    for (const char* name : {"MainScene001", "SetupScene", "BookScene"})
      engine::SceneManager::Register(name, [name](engine::Scene& s) { s.CreateRoot(std::string(name) + "Marker"); });
    engine::SceneManager::Register("HomeScene", BuildHomeScene);
    engine::SceneManager::Register("LevelScene", BuildLevelScene);
    engine::SceneManager::Register("LevelTypeScene", BuildLevelTypeScene);
  }
  void TearDown() override {
    harness_.reset();
    ShippedSettings();
  }

  void Start(const std::string& scene, const HomeLevelOptions& o = {}) {
    harness_.reset();  // one application at a time
    harness_ = std::make_unique<sqtest::SceneHarness>(scene, [&](engine::AppOptions& options) {
      dataDir_ = options.dataDir;
      if (o.stored) {
        SQLiteHelper db(datatest::ConfigFor(dataDir_));
        o.stored(db);
        db.CloseDatabase();
      }
      options.resourceDir = SQ_BINARY_DIR "/resources";
      options.screenWidth = o.width;
      options.screenHeight = o.height;
      options.seed = 7;
      options.systemLanguage = o.language;
      options.now = o.now;
    });
    Step(1);
  }

  // Rows of `table` matching `condition` as the game left them, the columns as text.
  std::vector<std::vector<std::string>> Rows(const std::string& table, const std::string& condition,
                                             const std::vector<std::string>& columns) {
    std::vector<std::vector<std::string>> rows;
    SQLiteHelper db(datatest::ConfigFor(dataDir_));
    {
      db::DataReader reader = db.SelectFullData(table, condition);
      while (reader.Read()) {
        std::vector<std::string> row;
        for (const auto& c : columns) row.push_back(reader.GetText(c));
        rows.push_back(row);
      }
    }
    db.CloseDatabase();
    return rows;
  }

  // The level and price settings as shipped, and no state of an earlier visit.
  static void ShippedSettings() {
    CommonLib::gLevelCount = {7};
    CommonLib::gLevelType = 0;
    CommonLib::gLevelId = 0;
    CommonLib::gLevelOneByOne = true;
    CommonLib::gLevelTypeOneByOne = true;
    CommonLib::gUnlockLevelStarNum = 1;
    CommonLib::gUnlockLevelStarAddNum = 0;
    CommonLib::gRemoveBannerAdsStarNum = 1000;
    CommonLib::gPaymentApp = false;
    CommonLib::gLevelSceneScrollbarPosition = 0;
    CommonLib::gLevelTypeSceneScrollbarPosition = 0;
    CommonLib::gWillUnlockIndex = 0;
    CommonLib::gMusicObj = nullptr;
    CommonLib::gGuiDialogButtonHeightScale = 0.075f;
  }

  nlohmann::json Run(const nlohmann::json& command) {
    nlohmann::json reply = harness_->Command(command);
    EXPECT_TRUE(reply.value("ok", false)) << command.dump() << " -> " << reply.dump();
    return reply;
  }
  void Step(int frames) { Run({{"cmd", "step"}, {"frames", frames}}); }
  void Wait(double seconds) { Run({{"cmd", "wait"}, {"seconds", seconds}}); }
  std::string Tap(const std::string& name) { return Run({{"cmd", "tap"}, {"name", name}}).value("hit", ""); }
  std::string TapAt(float x, float y) { return Run({{"cmd", "tap_at"}, {"x", x}, {"y", y}}).value("hit", ""); }
  void Back() { Run({{"cmd", "back"}}); }
  nlohmann::json Fields(const std::string& component) {
    return Run({{"cmd", "inspect"}, {"component", component}})["fields"];
  }
  nlohmann::json Dialog() { return Run({{"cmd", "dialog"}}); }
  // By name, or by path from a root when it has a "/".
  nlohmann::json Object(const std::string& name) {
    const char* key = name.find('/') == std::string::npos ? "name" : "path";
    return Run({{"cmd", "get"}, {key, name}})["object"];
  }
  std::string Text(const std::string& name) { return Object(name).value("text", ""); }
  bool Active(const std::string& name) { return Object(name)["activeInHierarchy"]; }
  std::string SceneName() { return Run({{"cmd", "scene"}})["scene"]; }
  nlohmann::json Platform() { return Run({{"cmd", "platform"}}); }
  engine::GameObject* Find(const std::string& name) { return harness_->Find(name); }
  sqtest::SceneHarness& Harness() { return *harness_; }
  const std::string& DataDir() const { return dataDir_; }

 private:
  datatest::FreshProcessState fresh_;
  std::string dataDir_;
  std::unique_ptr<sqtest::SceneHarness> harness_;
};
