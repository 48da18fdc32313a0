#pragma once
// A headless quiz scene driven in-process (sqtest::SceneHarness): its own data folder,
// the recording device, the built resources, virtual time. Tests reach the controller's private state through
// MainSceneProgramTestAccess.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/DataTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "src/common/CommonLib.h"
#include "src/common/MainSceneLib.h"
#include "src/common/Utf8.h"
#include "src/data/SQLiteHelper.h"
#include "src/game/MainAlertDialogProgram.h"
#include "src/game/MainSceneProgram.h"
#include "src/scenes/MainScene001.h"
#include "tests/support/TestHarness.h"

// The non-const references are live: writing through one changes the running game at once.
class MainSceneProgramTestAccess {
 public:
  static std::vector<int>& PicIndexList(MainSceneProgram& p) { return p.gPicIndexList; }
  static int& TopicNum(MainSceneProgram& p) { return p.gTopicNum; }
  static int& Timer(MainSceneProgram& p) { return p.gTimer; }
  static int& AnswerRightNum(MainSceneProgram& p) { return p.gAnswerRightNum; }
  static int& PromptStarNum(MainSceneProgram& p) { return p.gPromptStarNum; }
  static int& AgainStarNum(MainSceneProgram& p) { return p.gAgainStarNum; }
  static int& AgainMaxTimes(MainSceneProgram& p) { return p.gAgainMaxTimes; }
  static int& Score(MainSceneProgram& p) { return p.gScore; }
  static bool& TimeRunFlag(MainSceneProgram& p) { return p.gTimeRunFlag; }
  static std::string& RewardUnit(MainSceneProgram& p) { return p.adsRewardUnitId; }
  static bool& SortFlag(MainSceneProgram& p) { return p.gChooseWordSortFlag; }
  // Returned as a copy, so it keeps naming the old picture after a Restart; ChooseWordList below
  // is a live view instead.
  static int PicTopicIndex(MainSceneProgram& p) { return p.gPicTopicIndex; }
  static const std::vector<std::string>& ChooseWordList(MainSceneProgram& p) { return p.gChooseWordList; }
};

struct QuizOptions {
  int level = 0;
  int language = 2;
  int stars = 20;
  int playTimesBefore = 0;  // stored play count of the level before this game
  int bestBefore = 0;       // stored best score of the level
  int width = 1080;
  int height = 1920;
  std::uint64_t seed = 7;
  int theme = 2;  // background theme
  bool houseAdverts = false;  // the desktop's own adverts, whose banner takes a strip of the screen
  std::string ads = "fill";   // the advertising service's mode
};

class QuizScene : public ::testing::Test {
 public:
  using Access = MainSceneProgramTestAccess;

  // Some tests also call this at the end of each loop pass; the later call by the framework then
  // resets an empty pointer, which does nothing.
  void TearDown() override { harness_.reset(); }

  // Useful only once StartGame has set dataDir_; before that the path is empty.
  DatabaseConfig DbConfig() const { return datatest::ConfigFor(dataDir_); }

  void StartGame(const QuizOptions& o = {}) {
    engine::Log::SetStderrEnabled(false);

    CommonLib::gLevelId = o.level;
    CommonLib::gLevelType = 0;
    CommonLib::gIsChineseLanguage = o.language;
    CommonLib::gStarNum = o.stars;
    CommonLib::gSoundEnableFlag = true;
    CommonLib::gBackgroundType = o.theme;
    MainSceneLib::gChooseWordRectType = 0;
    engine::SceneManager::Register("MainScene001", BuildMainScene001);
    engine::SceneManager::Register("ScoreboardScene", [](engine::Scene& s) { s.CreateRoot("ResultMarker"); });
    engine::SceneManager::Register("LevelScene", [](engine::Scene& s) { s.CreateRoot("LevelMarker"); });
    harness_.reset();  // one application at a time
    harness_ = std::make_unique<sqtest::SceneHarness>("MainScene001", [&](engine::AppOptions& options) {
      dataDir_ = options.dataDir;
      // The stored history the scene reads as it starts.
      if (o.playTimesBefore > 0 || o.bestBefore > 0) {
        SQLiteHelper db(DbConfig());
        if (o.playTimesBefore > 0) db.WriteGamePlayTimesRecord(o.level, o.playTimesBefore);
        if (o.bestBefore > 0) db.WriteLevelRecord(o.level, 0, 1, o.bestBefore);
        db.CloseDatabase();
      }
      options.resourceDir = SQ_BINARY_DIR "/resources";
      options.screenWidth = o.width;
      options.screenHeight = o.height;
      options.seed = o.seed;
      options.adSeconds = engine::AppOptions{}.adSeconds;
      options.houseAdverts = o.houseAdverts;
      options.adsMode = o.ads;
    });
    Step(1);
  }

  // The database as the game left it: rows of `table` matching `condition`, each as
  // column -> text of the requested columns.
  std::vector<std::vector<std::string>> Rows(const std::string& table, const std::string& condition,
                                             const std::vector<std::string>& columns) {
    return datatest::Rows(DbConfig(), table, condition, columns);
  }

  // A reply without "ok" counts as failed. The failure is only recorded and the reply still
  // returned, because a helper with a result cannot use ASSERT.
  nlohmann::json Run(nlohmann::json command) {
    nlohmann::json reply = harness_->Command(command);
    EXPECT_TRUE(reply.value("ok", false)) << command.dump() << " -> " << reply.dump();
    return reply;
  }
  void Step(int frames) { Run({{"cmd", "step"}, {"frames", frames}}); }
  std::string Tap(const std::string& name) { return Run({{"cmd", "tap"}, {"name", name}}).value("hit", ""); }
  void Back() { Run({{"cmd", "back"}}); }
  // A snapshot: call it again after a tap or step to see new values.
  nlohmann::json Fields() { return Run({{"cmd", "inspect"}, {"component", "MainSceneProgram"}})["fields"]; }
  nlohmann::json Dialog() { return Run({{"cmd", "dialog"}}); }
  nlohmann::json Object(const std::string& name) { return Run({{"cmd", "get"}, {"name", name}})["object"]; }
  std::string SceneName() { return Run({{"cmd", "scene"}})["scene"]; }

  // Looked up on every call, since loading a scene replaces the object; do not keep the reference
  // across a scene change.
  MainSceneProgram& Program() {
    auto* object = engine::SceneManager::Current().FindIncludingInactive("MainProgramObj");
    EXPECT_NE(object, nullptr);
    return *object->GetComponent<MainSceneProgram>();
  }
  MainAlertDialogProgram& DialogProgram() {
    auto* object = engine::SceneManager::Current().FindIncludingInactive("DialogProgramObj");
    return *object->GetComponent<MainAlertDialogProgram>();
  }
  // at() throws for a row past the end, and for a negative one too, which the cast turns into a
  // huge index.
  const std::vector<std::string>& CatalogRow(int row) const { return MainSceneLib::gPicList->at(static_cast<std::size_t>(row)); }
  int RowOf(const std::string& fileName) const {
    const auto& grid = *MainSceneLib::gPicList;
    for (std::size_t r = 0; r < grid.size(); ++r)
      if (grid[r][0] == fileName) return static_cast<int>(r);
    ADD_FAILURE() << "no catalog row " << fileName;
    return 0;
  }
  // Shows the picture of `fileName` next, as Restart would draw it.
  // The rest of the level's pictures stay to be drawn afterwards.
  void ShowPicture(const std::string& fileName) {
    auto& list = Access::PicIndexList(Program());
    std::vector<int> rest;
    for (int row : list)
      if (row != RowOf(fileName)) rest.push_back(row);
    // With one candidate the draw has no choice, whatever the seed. This overwrites the
    // controller's own list, which is why the others were copied out first.
    list = {RowOf(fileName)};
    Access::TopicNum(Program()) = 10;  // past the fixed first pictures
    Program().Restart();
    // Given back only after the draw, and without the picture now on screen, so that one is not
    // drawn a second time.
    Access::PicIndexList(Program()) = rest;
  }

  std::string CellText(int i) {
    auto* cell = engine::SceneManager::Current().FindIncludingInactive("AnswerWord" + Three(i));
    auto* text = cell ? cell->FindChild("Text") : nullptr;
    auto* label = text ? text->GetComponent<engine::Text>() : nullptr;
    // "?" means the cell or its label was not found, as opposed to "" for an empty cell.
    return label ? label->text : "?";
  }
  // The tile showing `character`, among the shown ones; -1 when none.
  int TileWith(const std::string& character) {
    for (int j = 0; j < 24; ++j) {
      auto* tile = engine::SceneManager::Current().FindIncludingInactive("ChooseWord" + Three(j));
      auto* label = tile->FindChild("Text")->GetComponent<engine::Text>();
      // A disabled label is skipped even if its text matches. When a character is on several
      // tiles, the lowest index wins.
      if (label->Enabled() && label->text == character) return j;
    }
    return -1;
  }
  // Tells whether the label is enabled, not whether the tile object is active.
  bool TileShown(int j) {
    auto* tile = engine::SceneManager::Current().FindIncludingInactive("ChooseWord" + Three(j));
    return tile->FindChild("Text")->GetComponent<engine::Text>()->Enabled();
  }
  // Object names carry three digits: 7 gives "007", so tile 7 is "ChooseWord007".
  static std::string Three(int i) {
    char b[16];
    std::snprintf(b, sizeof b, "%03d", i);
    return b;
  }
  // Types the current picture's open cells right (or with `wrong` in the first open cell).
  void AnswerRight() {
    // Read once before the first tap, so the loop follows the cells that were open at the start,
    // whatever the taps change.
    auto fields = Fields();
    // Split by character, not by byte: a Chinese character here takes three bytes in UTF-8, while
    // the flags have one entry per cell.
    std::vector<std::string> answer = Utf8::Characters(fields["gAnswerWords"].get<std::string>());
    auto flags = fields["gAnswerWordCellInputFlag"];
    for (std::size_t k = 0; k < answer.size(); ++k) {
      if (!flags[k].get<bool>()) continue;
      int tile = TileWith(answer[k]);
      // ASSERT leaves only this helper; the calling test goes on with the answer half typed.
      ASSERT_GE(tile, 0) << answer[k];
      Tap("ChooseWord" + Three(tile));
    }
  }

  std::string dataDir_;
  std::unique_ptr<sqtest::SceneHarness> harness_;
};
