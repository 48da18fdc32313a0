// The level-type scene, reached from home when the build has more than one level type.

#include "tests/src/menus/HomeLevelSceneFixture.h"

namespace {

using LevelTypeScene = HomeLevelScene;

// Object names count types from 0 with a fixed leading zero, so type 1 is "LevelTypeGroup01",
// while its visible label is "02".
std::string Of(int type, const std::string& child) {
  return "Canvas/Scroll View/Viewport/Content/LevelTypeGroup0" + std::to_string(type) + "/" + child;
}

// A type is open when it is the first, when types are not opened one by one, or when one of its
// levels has a record.
TEST_F(LevelTypeScene, LocksAndScoresFollowTheOpenLevels) {
  const struct {
    const char* what;
    bool typeOneByOne;
    std::function<void(SQLiteHelper&)> stored;
    std::vector<bool> open;
    std::vector<std::string> scores;
    const char* total;  // empty: the total button is hidden
  } cases[] = {
      {"empty database", true, [](SQLiteHelper&) {}, {true, false, false}, {"", "", ""}, ""},
      {"types opened one by one off", false, [](SQLiteHelper&) {}, {true, true, true}, {"", "", ""}, ""},
      {"levels of two types passed", true,
       [](SQLiteHelper& db) {
         // With counts {3, 4, 2} the types own the ids 0 to 2, 3 to 6 and 7 to 8. Type 0 therefore
         // sums 1200 + 34 = 1234, and the record of level 3 opens type 1 without giving it a score
         // to show.
         db.WriteLevelRecord(0, 0, 1, 1200);
         db.WriteLevelRecord(1, 0, 1, 34);
         db.WriteLevelRecord(3, 1, 1, 0);  // open, never scored
       },
       {true, true, false}, {"Best: 1,234", "", ""}, "1,234"},
  };
  for (const auto& c : cases) {
    SetUp();
    CommonLib::gLevelCount = {3, 4, 2};
    CommonLib::gLevelTypeOneByOne = c.typeOneByOne;
    Start("LevelTypeScene", {.stored = c.stored});
    EXPECT_EQ(Text("Title"), "Game Type") << c.what;
    for (int type = 0; type < 3; ++type) {
      EXPECT_EQ(Text(Of(type, "Text")), "0" + std::to_string(type + 1));
      EXPECT_EQ(!Object(Of(type, "Lock"))["active"].get<bool>(), c.open[static_cast<std::size_t>(type)])
          << c.what << ", type " << type;
      EXPECT_EQ(Text(Of(type, "Score")), c.scores[static_cast<std::size_t>(type)]) << c.what << ", type " << type;
    }
    // Tests the first character, which is the terminating zero for an empty text.
    EXPECT_EQ(Active("LeaderboardButton"), *c.total != 0) << c.what;
    if (*c.total) {
      EXPECT_EQ(Text("LeaderboardScore"), c.total);
    }
    TearDown();
  }
}

// Walks the whole chain down and up again. With two types the level scene goes back to the type
// scene, whereas with a single type it goes straight home.
TEST_F(LevelTypeScene, HomeLeadsThroughTheTypesToTheirLevelsAndBack) {
  CommonLib::gLevelCount = {3, 4};
  CommonLib::gLevelTypeOneByOne = false;
  Start("HomeScene");
  Tap("StartButton");
  Run({{"cmd", "wait_for"}, {"scene", "LevelTypeScene"}, {"timeout", 1}});
  Step(1);
  Tap("LevelTypeGroup01");
  Run({{"cmd", "wait_for"}, {"scene", "LevelScene"}, {"timeout", 1}});
  Step(1);
  EXPECT_EQ(CommonLib::gLevelType, 1);
  EXPECT_EQ(Text("Title"), "Level");
  // The first type holds ids 0 to 2, so the second starts at 3 and must not list 0.
  EXPECT_NE(Find("LevelGroup003"), nullptr) << "the first level of the second type";
  EXPECT_EQ(Find("LevelGroup000"), nullptr);
  EXPECT_FALSE(Object("Canvas/Scroll View/Viewport/Content/LevelGroup003/Lock")["active"]);
  Back();
  Step(1);
  EXPECT_EQ(SceneName(), "LevelTypeScene");
  Back();
  Step(1);
  EXPECT_EQ(SceneName(), "HomeScene");
}

// Types are opened one by one unless a test switches that off, so type 1 is locked here.
TEST_F(LevelTypeScene, LockedTypeIsExplainedAndBackClosesTheMessageFirst) {
  CommonLib::gLevelCount = {3, 4};
  Start("LevelTypeScene");
  Tap("LevelTypeGroup01");
  EXPECT_EQ(Dialog()["message"], "This level type is not unlocked yet !!");
  // Time enough for a scene change, had the locked type been accepted.
  Wait(0.3);
  EXPECT_EQ(SceneName(), "LevelTypeScene");
  Back();
  EXPECT_FALSE(Dialog()["open"]);
  EXPECT_EQ(SceneName(), "LevelTypeScene");
}

}  // namespace
