// The home scene's app-options dialog and the banner-removal offer.

#include "src/menus/HomeAlertDialogProgram.h"
#include "tests/src/menus/HomeLevelSceneFixture.h"

namespace {

using HomeDialogs = HomeLevelScene;

// Records levels 0 to count - 1 as passed once, as game overs leave them.
void PassLevels(const std::string& dataDir, int count) {
  std::vector<std::string> statements;
  // A count of 6 gives ids 0 to 5. The insert names no columns, so its six values must match the
  // table's columns in number and order.
  for (int id = 0; id < count; ++id)
    statements.push_back("insert into levelRecord values (" + std::to_string(id) + ", 0, 1, 100, 1, 0)");
  datatest::RunSql(dataDir, statements);
}

TEST_F(HomeDialogs, AppOptionsRowsFollowTheTitleOnAPhoneScreen) {
  Start("HomeScene");
  Tap("AppOptionImage");
  auto d = Fields("HomeAlertDialogProgram");
  EXPECT_TRUE(d["gGuiDialogIsShow"]);
  EXPECT_EQ(d["gDialogWhich"], "AppOption");
  // On 1080x1920 the width is 0.8 of the screen, leaving (1080 - 864) / 2 = 108 on each side. The
  // title is 0.08 and a row 0.09 of the height. Title and four rows make 153.6 + 4 * 172.8 =
  // 844.8, and centring that gives (1920 - 844.8) / 2 = 537.6.
  EXPECT_NEAR(d["gGuiDialogWidth"].get<double>(), 864, 1e-3);
  EXPECT_NEAR(d["gGuiDialogStartX"].get<double>(), 108, 1e-3);
  EXPECT_NEAR(d["gGuiDialogTitleHeight"].get<double>(), 153.6, 1e-3);
  EXPECT_NEAR(d["gGuiDialogButtonHeight"].get<double>(), 172.8, 1e-3);
  EXPECT_NEAR(d["gGuiDialogStartY"].get<double>(), 537.6, 1e-3);
  EXPECT_EQ(d["gScreenScale"], 1.0) << "fonts keep their size on every screen";
  // The fixture sets 0.075, so 0.09 shows that opening this dialog changed the shared scale.
  EXPECT_FLOAT_EQ(CommonLib::gGuiDialogButtonHeightScale, 0.09f);
  EXPECT_EQ(Dialog()["title"], "App Option");
  EXPECT_EQ(Dialog()["buttons"], nlohmann::json({"Share app", "Rank app", "More app", "Close"}));
}

TEST_F(HomeDialogs, EachAppOptionRowDoesItsJobAndCloses) {
  const std::string share = "Share app, Url:\nhttps://play.google.com/store/apps/details?id=org.sightsquiz.china";
  for (int row = 0; row < 4; ++row) {
    // Each row needs a fresh process state, so SetUp and TearDown are called by hand inside the
    // loop, on top of the framework's own calls.
    SetUp();
    Start("HomeScene");
    Tap("AppOptionImage");
    Step(1);
    // Middle of the row: dialog top, title, the rows above, then half a row. Row 0 is tapped at
    // 777.6 and row 3 at 1296.
    const float y = 537.6f + 153.6f + 172.8f * static_cast<float>(row) + 86.4f;
    TapAt(540, y);
    Step(1);
    EXPECT_FALSE(Dialog()["guiOpen"]) << "row " << row;
    auto platform = Platform();
    EXPECT_EQ(platform["shares"].size(), row == 0 ? 1u : 0u) << "row " << row;
    if (row == 0) {
      EXPECT_EQ(platform["shares"][0]["subject"], "Share app");
      EXPECT_EQ(platform["shares"][0]["text"], share);
      EXPECT_EQ(platform["shares"][0]["chooser"], "Share app");
    }
    // Rows 0 and 3 share and close, so they must open no link at all.
    const char* link = row == 1 ? "market://details?id=org.sightsquiz.china"
                                : (row == 2 ? "market://search?q=pub:Sights Quiz" : nullptr);
    EXPECT_EQ(platform["openedUrls"], link ? nlohmann::json({link}) : nlohmann::json::array()) << "row " << row;
    // Leaves time for a scene change to show, had the tap also reached the object below.
    Wait(0.3);
    EXPECT_EQ(SceneName(), "HomeScene") << "row " << row << ": the start object under the dialog took no tap";
    TearDown();
  }
}

TEST_F(HomeDialogs, BannerRemovalForStars) {
  // One balance exactly at the price of 1000 and one a single star short.
  const struct {
    int stars;
    const char* message;
    std::vector<std::string> buttons;
  } cases[] = {
      {1000, "You have 1000 stars,\n\ndo you reduce 1000 stars to remove ads ?", {"Yes", "No"}},
      {999, "You have 999 stars,\n\nbut you need 1000 stars to remove ads,\n\nso you can't remove it.", {"OK"}},
  };
  for (const auto& c : cases) {
    SetUp();
    Start("HomeScene", {.stored = [&](SQLiteHelper& db) { db.WriteAssetRecord(0, c.stars); }});
    // Stops here if the stored balance was not read, as the messages below depend on it.
    ASSERT_EQ(CommonLib::gStarNum, c.stars);
    Tap("RemoveAdsImage");
    auto dialog = Dialog();
    EXPECT_EQ(dialog["title"], "Remove Ads");
    EXPECT_EQ(dialog["message"], c.message);
    EXPECT_EQ(dialog["buttons"], nlohmann::json(c.buttons));
    Tap(c.buttons.front() == "Yes" ? "Button_Yes" : "Button_OK");
    const bool bought = c.stars >= 1000;
    EXPECT_EQ(CommonLib::gRemoveBannerAds, bought);
    EXPECT_EQ(CommonLib::gStarNum, bought ? 0 : c.stars);
    EXPECT_EQ(Active("RemoveAdsImage"), !bought);
    // The stored balance must agree with the one in memory, whether or not stars were spent.
    EXPECT_EQ(Rows("assetRecord", "asset_type = 0", {"asset_num"})[0][0], std::to_string(bought ? 0 : c.stars));
    EXPECT_EQ(Rows("unlockRecord", "lock_type = 0 and lock_id = 0", {"unlock"}).size(), bought ? 1u : 0u);
    TearDown();
  }
}

TEST_F(HomeDialogs, BannerRemovalWithoutAPriceNeedsEveryLevelPassed) {
  // The fixture sets one level type with 7 levels, so 6 is one short and 7 is all of them.
  for (int passed : {6, 7}) {
    SetUp();
    // Has to follow SetUp, which puts the price back to 1000. At -1 the offer depends on passed
    // levels instead of stars.
    CommonLib::gRemoveBannerAdsStarNum = -1;
    Start("HomeScene");
    // Comes after Start, which sets the data folder. The scene is already running, so the tap has
    // to read the records afresh.
    PassLevels(DataDir(), passed);
    Tap("RemoveAdsImage");
    const bool removed = passed == 7;
    EXPECT_EQ(Dialog()["message"], removed ? "Congratulations, all levels have passed,\n\nand banner ads have been removed !!"
                                           : "As long as the all levels pass,\n\nthe banner ads can be removed !!")
        << passed;
    EXPECT_EQ(CommonLib::gRemoveBannerAds, removed);
    EXPECT_EQ(CommonLib::gStarNum, 20) << "no stars paid";
    EXPECT_EQ(Active("RemoveAdsImage"), !removed);
    EXPECT_EQ(Rows("unlockRecord", "lock_type = 0", {"unlock"}).size(), removed ? 1u : 0u);
    TearDown();
  }
}

TEST_F(HomeDialogs, RemovalIconHiddenWhenFreeOrDone) {
  SetUp();
  // A price of 0 hides the icon although nothing has been unlocked.
  CommonLib::gRemoveBannerAdsStarNum = 0;
  Start("HomeScene");
  EXPECT_FALSE(Active("RemoveAdsImage"));
  TearDown();

  // The second SetUp restores the price of 1000, so here the stored unlock alone hides the icon.
  SetUp();
  Start("HomeScene", {.stored = [](SQLiteHelper& db) { db.WriteUnlockRecord(0, 0, 1); }});
  EXPECT_TRUE(CommonLib::gRemoveBannerAds);
  EXPECT_FALSE(Active("RemoveAdsImage"));
}

TEST_F(HomeDialogs, AdsFreeEditionOnlyExplains) {
  CommonLib::gPaymentApp = true;
  // 5000 stars would cover the price, so a lack of stars cannot be why nothing is bought.
  Start("HomeScene", {.stored = [](SQLiteHelper& db) { db.WriteAssetRecord(0, 5000); }});
  Tap("RemoveAdsImage");
  EXPECT_EQ(Dialog()["message"], "Vantor App can invoke this.");
  Tap("Button_OK");
  EXPECT_EQ(CommonLib::gStarNum, 5000);
  EXPECT_FALSE(CommonLib::gRemoveBannerAds);
  EXPECT_TRUE(Rows("unlockRecord", "", {"unlock"}).empty());
}

}  // namespace
