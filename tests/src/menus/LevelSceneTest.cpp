// The level scene: locks, names and best scores, the total, the unlock for stars, the
// scroll position and the centring on the level just passed, opening a level, back.

#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "src/menus/LevelListView.h"
#include "src/menus/LevelSceneProgram.h"
#include "tests/src/menus/HomeLevelSceneFixture.h"

namespace {

using LevelScene = HomeLevelScene;

// The id is padded to three digits, so level 2 is "LevelGroup002". Ids run on across the level
// types and do not restart with each one. The buffer holds the ten letters and any int with room
// to spare.
std::string Item(int id) {
  char name[32];
  std::snprintf(name, sizeof name, "LevelGroup%03d", id);
  return name;
}

// The path of a child of a level item.
std::string Of(int id, const std::string& child) { return "Canvas/Scroll View/Viewport/Content/" + Item(id) + "/" + child; }

// Commas are set from the right and zeros inside a group are kept: 999 stays whole, 1000 becomes
// "1,000" and 1000000 becomes "1,000,000".
TEST_F(LevelScene, BestScoresAreGroupedByThrees) {
  const std::pair<long long, const char*> cases[] = {
      {0, "0"}, {7, "7"}, {999, "999"}, {1000, "1,000"}, {123456, "123,456"}, {1234567, "1,234,567"}, {1000000, "1,000,000"}};
  for (const auto& [score, text] : cases) EXPECT_EQ(LevelListView::GroupedScore(score), text);
}

// Without any level record only id 0 is open, and neither it nor the locked ones show a score or a
// detail button.
TEST_F(LevelScene, EmptyDatabaseOpensTheFirstLevelOnly) {
  Start("LevelScene");
  EXPECT_EQ(Text("Title"), "Level");
  EXPECT_FALSE(Active("LeaderboardButton")) << "no total yet";
  const char* names[] = {"North", "East", "Central South", "Northeast", "Northwest", "Southwest", "China"};
  for (int id = 0; id < 7; ++id) {
    EXPECT_EQ(Text(Of(id, "Text")), names[id]);
    EXPECT_EQ(Object(Of(id, "Lock"))["active"], id != 0) << id;
    EXPECT_EQ(Text(Of(id, "Score")), "") << id;
    EXPECT_FALSE(Object(Of(id, "LeaderboardDetailButton"))["active"]);
  }
  EXPECT_EQ(Object(Of(0, "Image"))["sprite"], "MainScene/Covers/02_北京天壇_001");
  EXPECT_EQ(Object(Of(6, "Image"))["sprite"], "MainScene/Covers/ALL_萬里長城_001");
  // The items are made from a template object, which must not stay in the list as an extra entry.
  EXPECT_EQ(Find("LevelGroupOriginal"), nullptr) << "the template is gone";
}

// A level record does two jobs: it opens its level and carries the best score. Levels 3 to 6 have
// none and stay locked.
TEST_F(LevelScene, PassedLevelsShowTheirBestScoresAndTheTotal) {
  const struct {
    int language;
    const char* title;
    const char* best;
    const char* name;
  } cases[] = {{0, "Level", "Best: 1,234,567", "North"},
               {1, "关  卡", "最佳: 1,234,567", "华北地区"},
               {2, "關  卡", "最佳: 1,234,567", "華北地區"}};
  for (const auto& c : cases) {
    SetUp();
    Start("LevelScene", {.stored = [&](SQLiteHelper& db) {
                           db.WriteDbPreferenceBasic(c.language, 1, 1, 2, 0, 2012, 2012);
                           // The arguments are level id, level type, unlocked and best score.
                           db.WriteLevelRecord(0, 0, 1, 1234567);
                           db.WriteLevelRecord(1, 0, 1, 0);  // opened, never scored
                           db.WriteLevelRecord(2, 0, 1, 50);
                         }});
    EXPECT_EQ(Text("Title"), c.title);
    EXPECT_EQ(Text(Of(0, "Text")), c.name);
    EXPECT_EQ(Text(Of(0, "Score")), c.best);
    EXPECT_EQ(Text(Of(1, "Score")), "") << "open with a best score of 0";
    EXPECT_FALSE(Object(Of(1, "Lock"))["active"]);
    for (int id = 3; id < 7; ++id) EXPECT_TRUE(Object(Of(id, "Lock"))["active"]) << id;
    EXPECT_TRUE(Active("LeaderboardButton"));
    // The sum over the stored levels: 1234567 + 0 + 50 = 1234617.
    EXPECT_EQ(Text("LeaderboardScore"), "1,234,617");
    EXPECT_EQ(Object("LeaderboardButton")["sprite"], "LevelScene/Aqua_Good");
    TearDown();
  }
}

// With an empty database the settings alone decide. The first level of the first type is open in
// every case; a price of 0 opens all when levels are not opened one by one. In a later type the
// first level is open only while types are not opened one by one.
TEST_F(LevelScene, LockRuleFollowsTheOneByOneSettings) {
  const struct {
    const char* what;
    bool oneByOne, typeOneByOne;
    int starPrice;
    std::vector<int> counts;
    int type;
    std::vector<bool> open;  // the items of the type, in order
  } cases[] = {
      {"one by one", true, true, 1, {7}, 0, {true, false, false, false, false, false, false}},
      {"free for all", false, true, 0, {7}, 0, {true, true, true, true, true, true, true}},
      {"bought with stars", false, true, 1, {7}, 0, {true, false, false, false, false, false, false}},
      {"first of every type", true, false, 1, {3, 4}, 1, {true, false, false, false}},
      {"later type, one by one everywhere", true, true, 1, {3, 4}, 1, {false, false, false, false}},
  };
  for (const auto& c : cases) {
    SetUp();
    CommonLib::gLevelOneByOne = c.oneByOne;
    CommonLib::gLevelTypeOneByOne = c.typeOneByOne;
    CommonLib::gUnlockLevelStarNum = c.starPrice;
    CommonLib::gLevelCount = c.counts;
    CommonLib::gLevelType = c.type;
    Start("LevelScene");
    // The number of levels in the types before this one, which is also the id of its first level.
    // For counts {3, 4} and type 1 it is 3, so the items are LevelGroup003 to LevelGroup006.
    const int first = CommonLib::GetLevelTypePreviousTotalNum(c.type);
    for (std::size_t i = 0; i < c.open.size(); ++i)
      EXPECT_EQ(!Object(Of(first + static_cast<int>(i), "Lock"))["active"].get<bool>(), c.open[i])
          << c.what << ", item " << i;
    // The id just past the last expected item must not exist, which is 7 in each of these cases.
    EXPECT_EQ(Find(Item(first + static_cast<int>(c.open.size()))), nullptr) << c.what << ": only the type's levels";
    TearDown();
  }
}

TEST_F(LevelScene, LockedLevelExplainsItselfWhenOpenedOneByOne) {
  Start("LevelScene");
  Tap(Item(2));
  auto dialog = Dialog();
  EXPECT_EQ(dialog["title"], "info");
  EXPECT_EQ(dialog["message"], "This level is not unlocked yet !!");
  // Opening a level takes less than this, as the scroll position test shows, so a wrongly accepted
  // tap would have left the scene by now.
  Wait(0.3);
  EXPECT_EQ(SceneName(), "LevelScene");
}

// The price grows with the level id: price + step * (id - 1). With 10 and 5, level 3 costs 10 + 5
// * 2 = 20 and level 1 costs 10. Exactly 20 stars are enough and 19 are not.
TEST_F(LevelScene, LevelsBoughtWithStars) {
  const struct {
    int price, step, stars, level;
    int cost;
    bool enough;
  } cases[] = {
      {1, 0, 20, 3, 1, true},
      {10, 5, 20, 3, 20, true},
      {10, 5, 19, 3, 20, false},
      {10, 5, 20, 1, 10, true},
  };
  for (const auto& c : cases) {
    SetUp();
    CommonLib::gLevelOneByOne = false;
    CommonLib::gUnlockLevelStarNum = c.price;
    CommonLib::gUnlockLevelStarAddNum = c.step;
    Start("LevelScene", {.stored = [&](SQLiteHelper& db) { db.WriteAssetRecord(0, c.stars); }});
    // The stored number and the shared one start out equal; after the answer both are checked, so
    // a purchase has to update memory and database together.
    CommonLib::gStarNum = c.stars;
    const std::string n = std::to_string(c.stars), m = std::to_string(c.cost);
    Tap(Item(c.level));
    auto dialog = Dialog();
    EXPECT_EQ(dialog["title"], "Unlock Level");
    EXPECT_EQ(dialog["message"], c.enough ? "You have " + n + " stars,\n\ndo you reduce " + m + " stars to unlock level ?"
                                          : "You have " + n + " stars,\n\nbut you need " + m +
                                                " stars to unlock level,\n\nso you can't unlock it.");
    // Only an affordable level offers Yes; otherwise OK is the one way to close the dialog, and it
    // must change nothing.
    Tap(c.enough ? "Button_Yes" : "Button_OK");
    EXPECT_EQ(CommonLib::gStarNum, c.enough ? c.stars - c.cost : c.stars);
    EXPECT_EQ(Object(Of(c.level, "Lock"))["active"], !c.enough);
    EXPECT_EQ(Rows("assetRecord", "asset_type = 0", {"asset_num"})[0][0], std::to_string(CommonLib::gStarNum));
    // A level record appears only through the purchase, so a refused one must leave no row behind.
    EXPECT_EQ(Rows("levelRecord", "game_level_id = " + std::to_string(c.level), {"level_unlock"}).size(),
              c.enough ? 1u : 0u);
    TearDown();
  }
  // No scene is needed, since the price comes from the shared settings alone: for id 0 it is 10 +
  // 5 * (0 - 1) = 5.
  CommonLib::gUnlockLevelStarNum = 10;
  CommonLib::gUnlockLevelStarAddNum = 5;
  EXPECT_EQ(LevelSceneProgram::UnlockPrice(0), 5) << "the step counts from level id 1";
}

// Back counts as No and spends nothing; only a second press, with no dialog open, leaves the
// scene.
TEST_F(LevelScene, BackKeyAnswersTheQuestionNoThenLeaves) {
  CommonLib::gLevelOneByOne = false;
  Start("LevelScene");
  Tap(Item(3));
  ASSERT_EQ(Dialog()["tag"], "unlock");
  Back();
  EXPECT_FALSE(Dialog()["open"]);
  EXPECT_TRUE(Object(Of(3, "Lock"))["active"]) << "not bought";
  EXPECT_EQ(CommonLib::gStarNum, 20);
  Back();
  // The scene change takes effect in the next frame, not within the key press.
  Step(1);
  EXPECT_EQ(SceneName(), "HomeScene");
}

TEST_F(LevelScene, OpeningALevelRemembersTheScrollPosition) {
  // Level 6 needs a record to be open, otherwise the tap would bring up the lock message instead.
  Start("LevelScene", {.stored = [](SQLiteHelper& db) { db.WriteLevelRecord(6, 0, 1, 10); }});
  auto* scroll = Harness().Component<engine::ScrollRect>("Scroll View");
  ASSERT_NE(scroll, nullptr);
  // 0 is the bottom of the list and 1 the top. The last item has to be scrolled into view, and the
  // frame after it applied, before it can be tapped.
  scroll->SetVerticalNormalizedPosition(0.0f);
  Step(1);
  Tap(Item(6));
  // Level id and scroll position are set by the tap itself, while the scene changes only after the
  // click delay.
  EXPECT_EQ(CommonLib::gLevelId, 6);
  EXPECT_NEAR(CommonLib::gLevelSceneScrollbarPosition, 0.0f, 1e-4);
  Wait(0.25);
  EXPECT_EQ(SceneName(), "MainScene001");
}

// One shared number carries three meanings: a negative value is the negated id of the level just
// passed, a positive one is a position to restore, and 0 means nothing is kept and the list starts
// at the top.
TEST_F(LevelScene, ScrollPositionIsRestoredOrCentredOnThePassedLevel) {
  // -3: the game just passed level 3; 0.25: a position kept from an earlier visit; 0: the top.
  for (float kept : {-3.0f, 0.25f, 0.0f}) {
    SetUp();
    CommonLib::gLevelSceneScrollbarPosition = kept;
    Start("LevelScene");
    // The position is checked only after two more frames, when the list has been laid out.
    Step(2);
    auto* scroll = Harness().Component<engine::ScrollRect>("Scroll View");
    ASSERT_NE(scroll, nullptr);
    if (kept < 0) {
      // Both rectangles are taken in canvas coordinates, so their centres can be compared
      // directly; one unit is allowed for rounding.
      const engine::Rect view = engine::Ui::CanvasRect(*scroll->Viewport());
      const engine::Rect item = engine::Ui::CanvasRect(*Find(Item(3)));
      EXPECT_NEAR(item.y + item.h / 2, view.y + view.h / 2, 1.0f) << "LevelGroup003 in the middle";
    } else {
      // A kept 0 ends at 1.0, because the normalized position counts up from the bottom.
      EXPECT_NEAR(scroll->VerticalNormalizedPosition(), kept > 0 ? kept : 1.0f, 1e-4) << kept;
    }
    TearDown();
  }
}

}  // namespace
