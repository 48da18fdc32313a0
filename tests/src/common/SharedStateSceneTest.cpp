// The shared-state operations that work on scene objects: the delayed scene change, the
// background themes, the scroll-view layout and the automation view of the holders.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/FrameLoop.h"
#include "engine/core/Guard.h"
#include "engine/core/Inspect.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/gui/Gui.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "src/common/BackgroundTheme.h"
#include "src/common/CommonLib.h"
#include "src/common/SharedStateInspect.h"
#include "src/data/SQLiteHelper.h"
#include "tests/support/DataTestSupport.h"
#include "tests/support/CoreFrames.h"

namespace {

// Has no behaviour of its own. The scene-change tests need some component on which a delayed load
// can run.
class Host : public engine::Component {
  ENGINE_COMPONENT(Host)
};

// The builder runs when the scene is loaded, not here. Each such scene holds the same single root,
// so tests tell them apart by the scene name.
void RegisterEmptyScene(const std::string& name) {
  engine::SceneManager::Register(name, [](engine::Scene& scene) { scene.CreateRoot("Host").AddComponent<Host>(); });
}

TEST(SceneChange, LoadsTheSceneAfterTheDelayNotAtOnce) {
  RegisterEmptyScene("DataTest.From");
  RegisterEmptyScene("DataTest.To");
  engine::FrameLoop::LoadSceneNow("DataTest.From");
  // Belongs to the first scene, so it is not used again once the scene has changed.
  Host* host = engine::SceneManager::Current().Find("Host")->GetComponent<Host>();
  // At 60 frames a second the 0.2 s end at about frame 12. The checks stand at 11 and 14 frames,
  // which leaves room for rounding and for the load itself.
  CommonLib::LoadSceneAsync(*host, "DataTest.To", 0.2f);
  coretest::RunFrames(11);  // 0.183 s
  EXPECT_EQ(engine::SceneManager::Current().Name(), "DataTest.From");
  coretest::RunFrames(3);  // 0.233 s
  EXPECT_EQ(engine::SceneManager::Current().Name(), "DataTest.To");
}

TEST(SceneChange, NothingLoadsWhenTheCallerGoesAwayFirst) {
  RegisterEmptyScene("DataTest.Stay");
  RegisterEmptyScene("DataTest.Never");
  engine::FrameLoop::LoadSceneNow("DataTest.Stay");
  engine::GameObject* object = engine::SceneManager::Current().Find("Host");
  // This overload takes no component: it returns the sequence, and the component that starts it
  // carries it. Destroying that object must therefore end the wait.
  object->GetComponent<Host>()->StartSequence(CommonLib::LoadSceneAsync("DataTest.Never", 0.2f));
  coretest::RunFrames(2);
  // Only 2 of about 12 frames of the delay have passed here. The 30 frames that follow would be
  // ample for the load if the sequence were still running.
  engine::Destroy(*object);
  coretest::RunFrames(30);
  EXPECT_EQ(engine::SceneManager::Current().Name(), "DataTest.Stay");
}

// A scene with a main camera (with its gradient backdrop) and nothing else.
engine::Camera& LoadCameraScene() {
  // Camera and backdrop sit on the same object, because the tests reach the backdrop through the
  // camera's owner.
  engine::SceneManager::Register("DataTest.Camera", [](engine::Scene& scene) {
    engine::GameObject& camera = scene.CreateRoot("Main Camera");
    camera.AddComponent<engine::Camera>();
    camera.AddComponent<engine::GradientBackdrop>();
  });
  engine::FrameLoop::LoadSceneNow("DataTest.Camera");
  // The reference belongs to the scene just loaded. After another load a caller has to take the
  // newly returned camera instead of the one it held.
  return *engine::SceneManager::Current().Find("Main Camera")->GetComponent<engine::Camera>();
}

// Looks the object up anew on each call, since a theme change can create or remove it. Null means
// that the current scene shows no paper.
engine::GameObject* Paper() { return engine::SceneManager::Current().Find(BackgroundTheme::kPaperObjectName); }

// One row of the theme table: the type and the darkness flag set before the call, then what the
// scene and the flag must be afterwards.
struct ThemeCase {
  int type;
  // In the rows for types 1 to 9 this is the opposite of deepAfter, so the flag passes only if the
  // call really writes it. Type 10 is tried with both values and must leave each as it was.
  bool deepBefore;
  bool paper;
  bool skyOn;
  // Number of gradient colour keys, 0 in the rows where the backdrop is switched off.
  std::size_t keys;
  bool deepAfter;
};

TEST(BackgroundTheme, EachTypeSetsBackdropPaperAndDarkness) {
  const std::vector<ThemeCase> cases = {
      {1, true, true, false, 0, false},  {2, true, false, true, 3, false}, {4, true, false, true, 2, false},
      {5, true, false, true, 2, false},  {6, false, false, true, 3, true}, {9, false, false, true, 2, true},
      {10, true, false, false, 0, true}, {10, false, false, false, 0, false}, {11, true, false, false, 0, true},
  };
  const int savedType = CommonLib::gBackgroundType;
  const bool savedDeep = CommonLib::gIsBackgroundDeep;
  engine::Log::SetStderrEnabled(false);  // the paper sprite may be missing in a test build
  for (const ThemeCase& c : cases) {
    SCOPED_TRACE(c.type);
    // A new scene for each row, so that paper or gradient keys left by the row before cannot make
    // this one pass.
    engine::Camera& camera = LoadCameraScene();
    auto* sky = camera.Owner().GetComponent<engine::GradientBackdrop>();
    // ChangeBackground takes the theme from these globals and not from arguments, so both are set
    // before the call.
    CommonLib::gBackgroundType = c.type;
    CommonLib::gIsBackgroundDeep = c.deepBefore;
    CommonLib::ChangeBackground(camera);
    EXPECT_EQ(Paper() != nullptr, c.paper);
    EXPECT_EQ(sky->Enabled(), c.skyOn);
    EXPECT_EQ(sky->keys.size(), c.keys);
    EXPECT_EQ(CommonLib::gIsBackgroundDeep, c.deepAfter);
    // Types 10 and 11 have neither paper nor gradient: the camera's own background colour is all
    // that shows, white for 10 and black for 11.
    if (c.type == 10) {
      EXPECT_EQ(camera.backgroundColor, engine::Color::White());
    }
    if (c.type == 11) {
      EXPECT_EQ(camera.backgroundColor, engine::Color::Black());
    }
  }
  // Log output and the two globals are shared by the whole process, so they are put back for later
  // tests.
  engine::Log::SetStderrEnabled(true);
  CommonLib::gBackgroundType = savedType;
  CommonLib::gIsBackgroundDeep = savedDeep;
}

TEST(BackgroundTheme, GradientKeysFollowTheThemeTable) {
  using Key = engine::GradientBackdrop::Key;
  const std::vector<Key> blue = BackgroundTheme::GradientKeys(2);
  // A wrong key count has to stop the test here, since the lines below index into the vector.
  ASSERT_EQ(blue.size(), 3u);
  EXPECT_EQ(blue[0].color, engine::Color::White());
  EXPECT_FLOAT_EQ(blue[1].position, 0.2f);
  // Colour channels are byte values divided by 255, so 160 becomes about 0.627. The small
  // tolerance absorbs float rounding.
  EXPECT_NEAR(blue[1].color.r, 160 / 255.0f, 1e-5f);
  EXPECT_NEAR(blue[2].color.g, 168 / 255.0f, 1e-5f);
  const std::vector<Key> darkBlue = BackgroundTheme::GradientKeys(6);
  ASSERT_EQ(darkBlue.size(), 3u);
  EXPECT_EQ(darkBlue[0].color, engine::Color::Black());
  EXPECT_FLOAT_EQ(darkBlue[1].position, 0.5f);
  EXPECT_NEAR(darkBlue[1].color.b, 160 / 255.0f, 1e-5f);
  // The themes with two keys, listed by the colour of their last key. Types 2 and 6 have a third
  // key in between and are checked above.
  const std::map<int, engine::Color> ends = {
      {3, {1, 120 / 255.0f, 1, 1}}, {4, {100 / 255.0f, 1, 100 / 255.0f, 1}}, {5, {1, 1, 100 / 255.0f, 1}},
      {7, {230 / 255.0f, 0, 230 / 255.0f, 1}}, {8, {0, 230 / 255.0f, 0, 1}}, {9, {230 / 255.0f, 230 / 255.0f, 0, 1}}};
  for (const auto& [type, end] : ends) {
    SCOPED_TRACE(type);
    const std::vector<Key> keys = BackgroundTheme::GradientKeys(type);
    ASSERT_EQ(keys.size(), 2u);
    // Types below 6 start from white and the others from black: type 5 runs from white to yellow,
    // type 9 from black to a darker yellow.
    EXPECT_EQ(keys[0].color, type < 6 ? engine::Color::White() : engine::Color::Black());
    EXPECT_FLOAT_EQ(keys[1].position, 1.0f);
    EXPECT_NEAR(keys[1].color.r, end.r, 1e-5f);
    EXPECT_NEAR(keys[1].color.g, end.g, 1e-5f);
    EXPECT_NEAR(keys[1].color.b, end.b, 1e-5f);
  }
  // Type 1 is the paper theme, so it has no gradient to describe.
  EXPECT_TRUE(BackgroundTheme::GradientKeys(1).empty());
}

TEST(BackgroundTheme, PaperComesAndGoesWithTheTheme) {
  const int savedType = CommonLib::gBackgroundType;
  engine::Log::SetStderrEnabled(false);
  // One scene serves the whole test, unlike in the table test above, because the changes from one
  // theme to another are what is checked.
  engine::Camera& camera = LoadCameraScene();
  CommonLib::gBackgroundType = 1;
  CommonLib::ChangeBackground(camera);
  ASSERT_NE(Paper(), nullptr);
  const engine::Transform& t = Paper()->GetTransform();
  EXPECT_EQ(t.localScale, (engine::Vec2{1.12f, 1.42f}));
  EXPECT_EQ(t.localPosition, (engine::Vec2{-0.1f, 0}));
  ASSERT_NE(Paper()->GetComponent<engine::SpriteRenderer>(), nullptr);
  // A negative order draws the paper behind sprites that have order 0.
  EXPECT_EQ(Paper()->GetComponent<engine::SpriteRenderer>()->sortingOrder, -1);
  CommonLib::ChangeBackground(camera);  // the same object is reused, not doubled
  int papers = 0;
  // Walks all objects because a lookup by name would return one match and hide a second. Objects
  // marked as destroyed are not counted.
  engine::SceneManager::Current().ForEachObject([&](engine::GameObject& o) {
    papers += o.Name() == BackgroundTheme::kPaperObjectName && !o.IsDestroyed();
  });
  EXPECT_EQ(papers, 1);

  CommonLib::gBackgroundType = 4;
  CommonLib::ChangeBackground(camera);
  // No frame has run since the call, so the paper must be gone for lookups at once and not only at
  // the end of a frame.
  EXPECT_EQ(Paper(), nullptr);
  EXPECT_TRUE(camera.Owner().GetComponent<engine::GradientBackdrop>()->Enabled());
  CommonLib::gBackgroundType = 1;
  CommonLib::ChangeBackground(camera);
  EXPECT_NE(Paper(), nullptr);
  EXPECT_FALSE(camera.Owner().GetComponent<engine::GradientBackdrop>()->Enabled());
  engine::Log::SetStderrEnabled(true);
  CommonLib::gBackgroundType = savedType;
}

TEST(BackgroundTheme, RandomDrawsAThemePerCallAndKeepsTheStoredZero) {
  const int savedType = CommonLib::gBackgroundType;
  engine::Log::SetStderrEnabled(false);
  engine::Camera& camera = LoadCameraScene();
  auto* sky = camera.Owner().GetComponent<engine::GradientBackdrop>();
  // Type 0 asks for a random theme on each call.
  CommonLib::gBackgroundType = 0;
  std::set<std::string> seen;
  for (int i = 0; i < 40; ++i) {
    CommonLib::ChangeBackground(camera);
    // The drawn theme must not be written back. If it were, the next call would find a fixed type
    // and the drawing would stop after the first.
    EXPECT_EQ(CommonLib::gBackgroundType, 0);
    // Paper or a gradient: never the plain colours, never nothing.
    EXPECT_NE(Paper() != nullptr, sky->Enabled());
    // Builds a label from what can be seen: type 4 gives "2l0.392157", that is two keys, light,
    // and last red 100 / 255. Types 3 and 5 share a label, both ending in red 1, so the set can
    // hold fewer entries than the themes drawn.
    seen.insert(Paper() ? "paper" : std::to_string(sky->keys.size()) + (CommonLib::gIsBackgroundDeep ? "d" : "l") +
                                        std::to_string(sky->keys.back().color.r));
  }
  EXPECT_GE(seen.size(), 3u) << "random themes differ between calls";
  engine::Log::SetStderrEnabled(true);
  CommonLib::gBackgroundType = savedType;
}

// Canvas > "Scroll View" > Viewport > Content (grid of 300-wide cells).
engine::GridLayout& LoadScrollScene(int columns, float spacingX) {
  engine::SceneManager::Register("DataTest.Scroll", [columns, spacingX](engine::Scene& scene) {
    engine::GameObject& canvas = scene.CreateRoot("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& scroll = canvas.AddChild("Scroll View");
    // The width of 600 is there to be replaced by the canvas width, while the height of 1200 must
    // survive the fitting.
    scroll.Rect().sizeDelta = {600, 1200};
    engine::GridLayout& grid = scroll.AddChild("Viewport").AddChild("Content").AddComponent<engine::GridLayout>();
    grid.cellSize = {300, 200};
    grid.constraintCount = columns;
    grid.spacing = {spacingX, 30};
  });
  engine::FrameLoop::LoadSceneNow("DataTest.Scroll");
  // Each load builds its own grid, so a reference from an earlier call must not be used after the
  // next one.
  return *engine::SceneManager::Current().Find("Canvas/Scroll View/Viewport/Content")->GetComponent<engine::GridLayout>();
}

TEST(ScrollViewItemsAutoAdjust, FitsTheSceneGridToTheCanvas) {
  engine::GridLayout& grid = LoadScrollScene(1, 5);
  // The usable width is 1080 - 2 * 20 = 1040. Two columns fit with gaps of at least 140, and the
  // spacing becomes (1040 - 600) / 2 = 220. The vertical spacing stays at 30.
  CommonLib::ScrollViewItemsAutoAdjust("Scroll View", "ColumnCnt", true, 140, 20);
  engine::GameObject* scroll = engine::SceneManager::Current().Find("Scroll View");
  EXPECT_FLOAT_EQ(scroll->Rect().sizeDelta.x, 1080);
  EXPECT_FLOAT_EQ(scroll->Rect().sizeDelta.y, 1200);
  EXPECT_EQ(grid.constraintCount, 2);
  EXPECT_FLOAT_EQ(grid.spacing.x, 220);
  EXPECT_FLOAT_EQ(grid.spacing.y, 30);

  engine::GridLayout& kept = LoadScrollScene(4, 5);
  // This mode keeps the four columns. They need 1200 of the 1040 available, so the spacing would
  // be -160 / 4 = -40 and is held at 0.
  CommonLib::ScrollViewItemsAutoAdjust("Scroll View", "SpaceWidth", true, 20, 20);
  EXPECT_EQ(kept.constraintCount, 4);
  EXPECT_FLOAT_EQ(kept.spacing.x, 0) << "a negative spacing becomes 0";

  // The screen is widened before the load so that the canvas is 1440 wide: three cells with gaps
  // need 1180 of the usable 1400, four would need 1620.
  engine::Screen::SetSize(1440, 1920);
  engine::GridLayout& wide = LoadScrollScene(1, 5);
  CommonLib::ScrollViewItemsAutoAdjust("Scroll View", "ColumnCnt", true, 140, 20);
  // Put back before the checks, since the screen size is shared and an exception or failed check
  // further down must not leave it changed.
  engine::Screen::SetSize(1080, 1920);
  EXPECT_EQ(wide.constraintCount, 3);
  EXPECT_THROW(CommonLib::ScrollViewItemsAutoAdjust("No Such View", "ColumnCnt", true, 140, 20), std::runtime_error);
}

// Collects what a holder publishes.
class CollectingWriter : public engine::FieldWriter {
 public:
  // Keeps the order of publishing and any repeated name, whereas the map below holds just the last
  // value for each name.
  std::vector<std::string> names;
  std::map<std::string, std::string> values;
  void Field(std::string_view name, bool value) override { Put(name, value ? "true" : "false"); }
  void Field(std::string_view name, int value) override { Put(name, std::to_string(value)); }
  void Field(std::string_view name, long long value) override { Put(name, std::to_string(value)); }
  void Field(std::string_view name, double value) override { Put(name, std::to_string(value)); }
  void Field(std::string_view name, std::string_view value) override { Put(name, std::string(value)); }
  // Lists are recorded by their length and not their contents, which is enough to see that the
  // field reached the right overload.
  void Field(std::string_view name, const std::vector<int>& value) override { Put(name, std::to_string(value.size()) + " ints"); }
  void Field(std::string_view name, const std::vector<bool>& value) override { Put(name, std::to_string(value.size())); }
  void Field(std::string_view name, const std::vector<float>& value) override { Put(name, std::to_string(value.size())); }
  void Field(std::string_view name, const std::vector<std::string>& value) override {
    Put(name, std::to_string(value.size()) + " strings");
  }
  void Field(std::string_view name, const std::vector<std::vector<std::string>>& value) override {
    Put(name, std::to_string(value.size()) + " rows");
  }

 private:
  void Put(std::string_view name, std::string value) {
    names.emplace_back(name);
    values[std::string(name)] = std::move(value);
  }
};

// Names are compared as ordered lists, so a missing, extra, repeated or moved field fails. A new
// published field has to be added here at the same place.
TEST(SharedStateInspect, EveryFieldIsPublishedUnderItsOwnName) {
  // Has to come first, because the lookups below find only holders that have been registered.
  RegisterSharedStateForInspect();
  const std::map<std::string, std::vector<std::string>> expected = {
      {"CommonLib",
       {"gPaymentApp", "gAppVersion", "gRemoveBannerAdsStarNum", "gLevelCount", "gLevelOneByOne",
        "gLevelTypeOneByOne", "gOpenNextLevelMiniScore", "gUnlockLevelStarNum", "gUnlockLevelStarAddNum", "gStarNum",
        "gBackgroundType", "gTargetFrameRate", "gLevelId", "gLevelType", "gLevelCurrentScore", "gLevelBestScore",
        "gCustomConditionPassFlag", "gOpenGameIntoHomeSceneFlag", "gCurrentVersion", "gGamePlayTimes",
        "gRemoveBannerAds", "gWillUnlockIndex", "gIsChineseLanguage", "gMusicType", "gMusicTypeString", "gMusicObj",
        "gSoundEnableFlag", "gIsBackgroundDeep", "gTopScoreEffectType", "gSnowAutostartYear",
        "gChNewYearAutostartYear", "gLevelTypeSceneScrollbarPosition", "gLevelSceneScrollbarPosition",
        "gGuiDialogCustomTitleStyle", "gGuiDialogCustomContentTextStyle", "gGuiDialogCustomButtonTextStyle",
        "gGuiDialogTitleHeightScale", "gGuiDialogButtonHeightScale"}},
      {"MainSceneLib",
       {"gPicEffectType", "gChooseWordRectType", "gChooseWordRectTypeFileName", "gOldLanguage", "gPicList",
        "gCurrentLevelHasTopicNum", "gCurrentLevelPassTopicNum", "gErrorPicNameList", "gErrorPlayerAnswerList",
        "gErrorRightAnswerList", "gErrorInfoUrlList"}},
      {"ScoreboardSceneLib",
       {"gAddOneStarScore", "gRewardAddStarNum", "gUnlockStarNum", "gRewardMaxTimesForUnlock",
        "gWatchAdsUnlockArrayForChooseWordRect", "gRewardCurrentTimesForUnlock"}},
  };
  for (const auto& [holder, names] : expected) {
    SCOPED_TRACE(holder);
    const engine::Inspect::HolderWriter* writer = engine::Inspect::FindHolder(holder);
    // The writer is called through this pointer below, so a missing holder must stop the test.
    ASSERT_NE(writer, nullptr);
    CollectingWriter out;
    (*writer)(out);
    EXPECT_EQ(out.names, names);
  }
  const int savedStars = CommonLib::gStarNum;
  // Changed after registration, so a writer that had copied the values when it was registered
  // would not show 123.
  CommonLib::gStarNum = 123;
  CollectingWriter out;
  (*engine::Inspect::FindHolder("CommonLib"))(out);
  CommonLib::gStarNum = savedStars;
  EXPECT_EQ(out.values["gStarNum"], "123") << "the writer reads the live value";
  EXPECT_EQ(out.values["gMusicTypeString"], "4 strings");
}

TEST(DatabaseErrors, EndTheHandlerAndTheGameGoesOn) {
  datatest::FreshProcessState state;
  datatest::TempFolder folder;
  engine::Log::SetStderrEnabled(false);
  // Guarded gives false when its body ends in an exception. The select on the missing table
  // throws, so the write of 99 is skipped.
  const bool finished = engine::Guarded("test handler", [&] {
    // Lives inside the handler, so unwinding destroys it before the second helper opens the same
    // folder.
    SQLiteHelper db(datatest::ConfigFor(folder.Path()));
    db.WriteAssetRecord(0, 30);
    db.SelectFullData("missingTable", "");
    db.WriteAssetRecord(0, 99);  // never reached
  });
  engine::Log::SetStderrEnabled(true);
  EXPECT_FALSE(finished);
  // The message is still recorded while output to stderr is off. The check for an empty list
  // protects the index below.
  ASSERT_FALSE(engine::Log::Recent(1).empty());
  EXPECT_NE(engine::Log::Recent(1)[0].find("missingTable"), std::string::npos);
  // The connection went with the handler: the next one reads and writes as usual.
  SQLiteHelper next(datatest::ConfigFor(folder.Path()));
  // The 30 written before the error is replaced and not joined by a second row: one read gives 31
  // and the next finds nothing.
  next.WriteAssetRecord(0, 31);
  db::DataReader reader = next.SelectFullData("assetRecord", "");
  ASSERT_TRUE(reader.Read());
  EXPECT_EQ(reader.GetInt("asset_num"), 31);
  EXPECT_FALSE(reader.Read());
}

}  // namespace
