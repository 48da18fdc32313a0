/*
 * Puts the globals of a finished game in place, builds a harness around the result scene and gives
 * tests short calls to act on it and read it. Taps, waits and most readings go through Run as JSON
 * commands, so a refused command fails the test. Stored rows are read over a separate database
 * connection, which lets a test compare the screen, the globals and the disk. Start must come
 * before the other helpers, since the harness and the data folder are unset until then, and it may
 * be called again for a new visit. The globals outlive the harness, so TearDown puts the level
 * settings and answer lists back.
 */
#pragma once
// A headless result scene driven in-process (sqtest::SceneHarness), started with the shared
// state a finished game leaves: its own data folder, the built resources, virtual time.
// The scenes it leads to are markers, so a test can see where a button went.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/DataTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/common/CommonLib.h"
#include "src/common/MainSceneLib.h"
#include "src/common/ScoreboardSceneLib.h"
#include "src/data/SQLiteHelper.h"
#include "src/results/ErrorInfoGroupClickProgram.h"
#include "src/results/ScoreboardSceneProgram.h"
#include "src/settings/BuildSettings.h"
#include "src/scenes/ScoreboardScene.h"
#include "tests/support/TestHarness.h"

// Hands out references, so a test can set a field as well as read it, for example to fix the drawn
// reward index.
class ScoreboardSceneProgramTestAccess {
 public:
  static int& RewardAddStarIndex(ScoreboardSceneProgram& p) { return p.gRewardAddStarIndex; }
  static int& StarOldNum(ScoreboardSceneProgram& p) { return p.gStarOldNum; }
};

// One wrong answer, split by Start over four parallel lists. The link may be empty, an article
// name or a full web address.
struct WrongAnswer {
  std::string picture, player, right, link;
};

// Tests name only the fields they care about, and designated initializers must follow the order of
// declaration here. The defaults describe a score below the best that earns nine stars, so no
// best-score effect gets in the way.
struct ResultOptions {
  int score = 950;
  int best = 1200;
  int stars = 20;
  int level = 0;
  int levelType = 0;
  // One entry for each level type: {3, 4} means three levels of type 0 followed by four of type 1.
  std::vector<int> levelCount{7};
  bool levelOneByOne = true;
  bool passed = false;
  int language = 0;
  int playTimes = 10;
  int effectType = 0;
  int background = 2;
  int frameStyle = 0;
  std::vector<WrongAnswer> wrong{};
  bool nextUnlocked = false;  // levelRecord says the next level is open
  std::vector<int> unlockedStyles{};  // unlockRecord rows of lock type 1
  int hasTopics = 18, passTopics = 14;
  // Runs on the data folder once the records above are written, before the scene starts.
  std::function<void(const std::string& dataDir)> prepare{};
};

class ResultScene : public ::testing::Test {
 public:
  using Access = ScoreboardSceneProgramTestAccess;

  void TearDown() override {
    // The scene goes first, so that nothing in it is still running while the globals below change.
    harness_.reset();
    CommonLib::gLevelCount = {7};
    CommonLib::gLevelOneByOne = true;
    CommonLib::gLevelId = 0;
    CommonLib::gLevelType = 0;
    ScoreboardSceneLib::gRewardCurrentTimesForUnlock = 0;
    for (auto* list : {&MainSceneLib::gErrorPicNameList, &MainSceneLib::gErrorPlayerAnswerList,
                       &MainSceneLib::gErrorRightAnswerList, &MainSceneLib::gErrorInfoUrlList})
      list->clear();
  }

  // Valid only once the harness callback in Start has filled in dataDir_.
  DatabaseConfig DbConfig() const { return datatest::ConfigFor(dataDir_); }

  // The order matters: globals first, then the scene registrations, then the database rows, and
  // the scene itself last, because it reads all of these when it starts.
  void Start(const ResultOptions& o = {}) {
    engine::Log::SetStderrEnabled(false);
    CommonLib::gOpenGameIntoHomeSceneFlag = false;  // the home scene has read the preferences
    CommonLib::gLevelCurrentScore = o.score;
    CommonLib::gLevelBestScore = o.best;
    CommonLib::gStarNum = o.stars;
    CommonLib::gLevelId = o.level;
    CommonLib::gLevelType = o.levelType;
    CommonLib::gLevelCount = o.levelCount;
    CommonLib::gLevelOneByOne = o.levelOneByOne;
    CommonLib::gCustomConditionPassFlag = o.passed;
    CommonLib::gIsChineseLanguage = o.language;
    CommonLib::gGamePlayTimes = o.playTimes;
    CommonLib::gTopScoreEffectType = o.effectType;
    CommonLib::gBackgroundType = o.background;
    CommonLib::gSoundEnableFlag = true;
    MainSceneLib::gChooseWordRectType = o.frameStyle;
    MainSceneLib::gCurrentLevelHasTopicNum = o.hasTopics;
    MainSceneLib::gCurrentLevelPassTopicNum = o.passTopics;
    // A test may call Start several times, so the lists are emptied first; otherwise the wrong
    // answers of the earlier visit would show up in the next review.
    MainSceneLib::gErrorPicNameList.clear();
    MainSceneLib::gErrorPlayerAnswerList.clear();
    MainSceneLib::gErrorRightAnswerList.clear();
    MainSceneLib::gErrorInfoUrlList.clear();
    // The four lists are matched by index, so each answer adds to all of them, even when its link
    // is empty.
    for (const auto& w : o.wrong) {
      MainSceneLib::gErrorPicNameList.push_back(w.picture);
      MainSceneLib::gErrorPlayerAnswerList.push_back(w.player);
      MainSceneLib::gErrorRightAnswerList.push_back(w.right);
      MainSceneLib::gErrorInfoUrlList.push_back(w.link);
    }
    // Registered on each call, which also brings the markers back after a test has put a real
    // scene under one of their names.
    engine::SceneManager::Register("ScoreboardScene", BuildScoreboardScene);
    for (const char* marker : {"MainScene001", "LevelScene", "HomeScene"})
      engine::SceneManager::Register(marker, [](engine::Scene& s) { s.CreateRoot("Marker"); });
    // Destroys the old harness before the new one is built. The assignment alone would free it
    // only afterwards, and two harnesses would be alive at once.
    harness_.reset();
    harness_ = std::make_unique<sqtest::SceneHarness>("ScoreboardScene", [&](engine::AppOptions& options) {
      // Must come first in the callback, because DbConfig builds its settings from this folder.
      dataDir_ = options.dataDir;
      SQLiteHelper db(DbConfig());
      // The record is for the level after the played one: with level 0 it is level 1 that counts
      // as open.
      if (o.nextUnlocked) db.WriteLevelRecord(o.level + 1, 0, 1, 0);
      for (int style : o.unlockedStyles) db.WriteUnlockRecord(1, style, 1);
      // Closed before prepare and the scene open the same data.
      db.CloseDatabase();
      if (o.prepare) o.prepare(dataDir_);
      options.resourceDir = SQ_BINARY_DIR "/resources";
      // A fixed seed makes the scene's random draws the same from run to run.
      options.seed = 7;
    });
    // After this one frame the award has been made and stored, while the star label still shows
    // the old balance.
    Step(1);
  }

  sqtest::SceneHarness& H() { return *harness_; }
  // A reply without "ok" counts as refused. The failure is not fatal, so the reply is still
  // returned and the test goes on.
  nlohmann::json Run(const nlohmann::json& command) {
    nlohmann::json reply = harness_->Command(command);
    EXPECT_TRUE(reply.value("ok", false)) << command.dump() << " -> " << reply.dump();
    return reply;
  }
  void Step(int frames) { Run({{"cmd", "step"}, {"frames", frames}}); }
  void Wait(double seconds) { Run({{"cmd", "wait"}, {"seconds", seconds}}); }
  void Back() { Run({{"cmd", "back"}}); }
  nlohmann::json Dialog() { return Run({{"cmd", "dialog"}}); }
  // By name, or "Name/Child/..." below the first object of that name.
  nlohmann::json Object(const std::string& name) { return Run({{"cmd", "get"}, Address(name)})["object"]; }
  std::string Tap(const std::string& name) { return Run({{"cmd", "tap"}, Address(name)}).value("hit", ""); }
  // The pair turns into a two-element JSON array, which the surrounding initializer list takes as
  // one more member of the command. When a path leads nowhere, the name is passed on unchanged.
  std::pair<std::string, std::string> Address(const std::string& name) {
    if (name.find('/') == std::string::npos) return {"name", name};
    engine::GameObject* object = FindObject(name);
    return {"path", object ? object->Path() : name};
  }
  std::string Text(const std::string& name) { return Object(name).value("text", ""); }
  bool Active(const std::string& name) { return Object(name).value("active", false); }
  std::string SceneName() { return Run({{"cmd", "scene"}})["scene"]; }
  nlohmann::json Fields() { return Run({{"cmd", "inspect"}, {"component", "ScoreboardSceneProgram"}})["fields"]; }
  // Splits at the first slash only: "Info Scroll View/Viewport/Content" finds "Info Scroll View"
  // anywhere in the scene and then looks for "Viewport/Content" below it. Gives null when either
  // part is missing.
  engine::GameObject* FindObject(const std::string& name) {
    const auto slash = name.find('/');
    if (slash == std::string::npos) return harness_->Find(name);
    engine::GameObject* first = harness_->Find(name.substr(0, slash));
    return first ? first->FindChild(name.substr(slash + 1)) : nullptr;
  }
  // A missing object, image or sprite gives an empty string, so a comparison fails with a readable
  // message and not with a crash.
  std::string Sprite(const std::string& name) {
    auto* object = FindObject(name);
    auto* image = object ? object->GetComponent<engine::Image>() : nullptr;
    return image && image->sprite ? image->sprite.Path() : "";
  }

  // Usable only while the result scene is current; the marker scenes have no such object, and the
  // pointer is not checked.
  ScoreboardSceneProgram& Program() {
    return *harness_->Component<ScoreboardSceneProgram>("MainProgramObj");
  }

  // The stored star balance; -1 without a row.
  int StoredStars() {
    // Reads what was written to disk, not the global balance, so a forgotten write is noticed.
    SQLiteHelper db(DbConfig());
    int stars = -1;
    {
      // The inner block ends the reader's life before the database is closed below.
      db::DataReader reader = db.SelectFullData("assetRecord", "asset_type = 0");
      if (reader.Read()) stars = reader.GetInt("asset_num");
    }
    db.CloseDatabase();
    return stars;
  }
  // Gives the rows in the order the table returns them, with the columns in the order asked for.
  // The empty filter takes the whole table, and the columns must hold integers.
  std::vector<std::vector<int>> Rows(const std::string& table, const std::vector<std::string>& columns) {
    std::vector<std::vector<int>> rows;
    SQLiteHelper db(DbConfig());
    {
      db::DataReader reader = db.SelectFullData(table, "");
      while (reader.Read()) {
        std::vector<int> row;
        for (const auto& c : columns) row.push_back(reader.GetInt(c));
        rows.push_back(row);
      }
    }
    db.CloseDatabase();
    return rows;
  }

  // The star label once per frame for `frames` frames.
  std::vector<std::string> StarLabelFrames(int frames) {
    std::vector<std::string> shown;
    for (int i = 0; i < frames; ++i) {
      // Steps before reading, so the first entry is the label one frame after the call and not the
      // one at the call.
      Step(1);
      shown.push_back(Text("star_num"));
    }
    return shown;
  }

 private:
  std::unique_ptr<sqtest::SceneHarness> harness_;
  // Set anew by each Start, since each harness brings its own options.
  std::string dataDir_;
};
