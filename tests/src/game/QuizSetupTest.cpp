#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGeometry.h"
#include "tests/src/game/QuizSceneFixture.h"

namespace {

using QuizSetup = QuizScene;

struct FixedCase {
  int level;
  int playTimesBefore;
  std::vector<std::string> first;  // "" where the draw is random
};

TEST_F(QuizSetup, FixedFirstPicturesByLevelAndPlayCount) {
  const FixedCase cases[] = {
      {0, 0, {"02_北京故宮_001", "02_北京天壇_001", "02_北京鳥巢_001"}},
      {1, 1, {"03_杭州西湖_001", "03_黃山_001"}},
      {0, 2, {}},
  };
  for (const auto& c : cases) {
    StartGame({.level = c.level, .playTimesBefore = c.playTimesBefore});
    EXPECT_EQ(Fields()["gLevelPlayTimes"], c.playTimesBefore + 1);
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i) {
      shown.push_back(CatalogRow(Access::PicTopicIndex(Program()))[0]);
      Program().Restart();
    }
    for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(shown[i], c.first[i]) << "level " << c.level;
    if (c.first.empty()) {
      // Third play: drawn at random, so not the fixed order (the seed is fixed).
      EXPECT_FALSE(shown[0] == "02_北京故宮_001" && shown[1] == "02_北京天壇_001" && shown[2] == "02_北京鳥巢_001");
    }
    TearDown();
  }
}

TEST_F(QuizSetup, PassCountsOfTheShippedLevels) {
  const int pictures[] = {18, 23, 14, 5, 9, 14, 84};
  const int pass[] = {14, 18, 11, 4, 7, 11, 40};
  for (int level = 0; level < 7; ++level) {
    StartGame({.level = level});
    EXPECT_EQ(MainSceneLib::gCurrentLevelHasTopicNum, pictures[level]) << "level " << level;
    EXPECT_EQ(MainSceneLib::gCurrentLevelPassTopicNum, pass[level]) << "level " << level;
    auto topic = Object("TopicText");
    EXPECT_EQ(topic["text"], "/ " + std::to_string(pass[level]) + " / " + std::to_string(pictures[level]));
    TearDown();
  }
}

TEST_F(QuizSetup, StartShowsClockScoreAndNineCellsTwentyFourTiles) {
  StartGame();
  auto fields = Fields();
  EXPECT_TRUE(fields["gTimeRunFlag"]);
  EXPECT_EQ(fields["gTimer"], 60);
  EXPECT_EQ(Object("TitleText")["text"], "0");
  EXPECT_EQ(Object("TimerText")["text"], "60");
  EXPECT_EQ(Run({{"cmd", "find"}, {"prefix", "AnswerWord0"}})["objects"].size(), 9u);
  EXPECT_EQ(Run({{"cmd", "find"}, {"prefix", "ChooseWord0"}})["objects"].size(), 24u);
  EXPECT_FALSE(Object("AnswerWordOriginal")["active"]);
  EXPECT_FALSE(Object("ErrorImage")["active"]);
  EXPECT_EQ(Object("TopicPic")["sprite"], "MainScene/02_北京故宮_001");
  EXPECT_EQ(Object("ChooseWord000")["sprite"], "MainScene/click_pic_blue");
  EXPECT_EQ(Object("ChooseWord000")["onClick"][0], "ChooseWordClickProgram.ChooseWordProcess");
}

// From the smallest phone to the tallest: every button, tile, cell and label lies on the
// screen, and the picture camera draws a 4:3 picture exactly in the picture's place.
TEST_F(QuizSetup, NothingIsCutOffAndThePictureKeepsItsShapeOnEveryScreen) {
  const std::pair<int, int> sizes[] = {{720, 1280}, {1080, 1920}, {1080, 2160}, {1080, 2340}, {1440, 1920}, {1440, 3200}};
  for (const auto& size : sizes) {
    const int w = size.first, h = size.second;  // clang 14 lambdas cannot capture structured bindings
    StartGame({.width = w, .height = h});
    const std::string screen = std::to_string(w) + "x" + std::to_string(h);
    int checked = 0;
    engine::SceneManager::Current().ForEachObject([&](engine::GameObject& o) {
      if (!o.ActiveInHierarchy() || !engine::UiGeometry::CanvasOf(o)) return;
      auto* image = o.GetComponent<engine::Image>();
      auto* text = o.GetComponent<engine::Text>();
      if (!(image && image->Enabled()) && !(text && text->Enabled() && !text->text.empty())) return;
      if (o.Name() == "Panel" || o.Name() == "Canvas") return;  // the backdrop spans the screen
      engine::Rect r = engine::Ui::ScreenRect(o);
      EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= w + 0.5f && r.y + r.h <= h + 0.5f)
          << o.Name() << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h << " on " << screen;
      ++checked;
    });
    EXPECT_GT(checked, 60) << screen;

    auto* camera = engine::SceneManager::Current().Find("Camera for Post Process")->GetComponent<engine::Camera>();
    const engine::Rect frame = engine::Ui::ScreenRect(*engine::SceneManager::Current().Find("PictureFrame"));
    const engine::Rect& v = camera->viewport;
    EXPECT_NEAR(v.x * w, frame.x, 0.5f) << screen;
    EXPECT_NEAR((1 - v.y - v.h) * h, frame.y, 0.5f) << screen;
    EXPECT_NEAR(v.w * w / (v.h * h), 4.0f / 3.0f, 0.01f) << screen;
    TearDown();
  }
}

TEST_F(QuizSetup, BackKeyLeavesAtOnceWithNoScoreAndThroughGameOverWithOne) {
  StartGame();
  Back();
  Step(1);
  EXPECT_EQ(SceneName(), "LevelScene") << "no score: back to the levels at once";
  engine::SceneManager::LoadScene("MainScene001");
  Step(2);
  EXPECT_EQ(Fields()["gLevelPlayTimes"], 2) << "a fresh game started";

  Access::Score(Program()) = 30;
  Back();
  EXPECT_EQ(Dialog()["open"], false);
  Step(3);
  EXPECT_EQ(SceneName(), "ScoreboardScene");
  EXPECT_EQ(CommonLib::gLevelCurrentScore, 30);
}

TEST_F(QuizSetup, BackKeyClosesThePauseDialog) {
  StartGame();
  Tap("GamePauseObj");
  auto dialog = Dialog();
  EXPECT_TRUE(dialog["open"]);
  EXPECT_EQ(dialog["tag"], "pause");
  EXPECT_FALSE(Fields()["gTimeRunFlag"]);
  Back();
  EXPECT_FALSE(Dialog()["open"]);
  EXPECT_TRUE(Fields()["gTimeRunFlag"]);
  EXPECT_EQ(SceneName(), "MainScene001");
}

// Regression: a game started straight into this scene played on the default balance and
// overwrote the stored one at the first purchase.
TEST_F(QuizSetup, DirectStartReadsTheStoredStars) {
  CommonLib::gOpenGameIntoHomeSceneFlag = true;
  CommonLib::gStarNum = 20;
  engine::SceneManager::Register("MainScene001", BuildMainScene001);
  sqtest::SceneHarness game("MainScene001", [](engine::AppOptions& options) {
    SQLiteHelper db(datatest::ConfigFor(options.dataDir));
    db.WriteAssetRecord(0, 77);
    db.CloseDatabase();
    options.resourceDir = SQ_BINARY_DIR "/resources";
  });
  game.Step();
  EXPECT_EQ(CommonLib::gStarNum, 77);
  EXPECT_FALSE(CommonLib::gOpenGameIntoHomeSceneFlag);
}

}  // namespace

namespace {

// A level with no pictures (a settings file may list more levels than there are picture
// groups) fails the scene's start, after the clock could have run: no answer is judged,
// no game over is shown, and the back key leaves.
TEST_F(QuizSetup, AControllerWhoseStartFailedShowsNoGameOver) {
  StartGame({.level = 7});
  Access::TimeRunFlag(Program()) = true;
  Tap("OkButton");
  Run({{"cmd", "wait"}, {"seconds", 3}});
  EXPECT_EQ(Object("AllRightImage")["active"], false);
  EXPECT_EQ(Object("ErrorImage")["active"], false);
  EXPECT_EQ(SceneName(), "MainScene001");
  Back();
  Step(1);
  EXPECT_EQ(SceneName(), "LevelScene");
}

}  // namespace
