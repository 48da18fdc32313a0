// The chooser of tile frame styles: locks, star and video unlocks, choosing and storing.

#include "src/scenes/MainScene001.h"
#include "tests/src/results/ResultSceneFixture.h"

namespace {

// The number is padded to three digits, as in the review entries, where number 1 is "Info001".
std::string Thing(int i) { return CloneName("ThingGroup", i); }

// The last number in the list opens a range without an end, and those before it stand for
// themselves alone: {2, 9} means 2, then 9 and everything above. An empty list names nothing.
TEST(UnlockTable, NamesSingleThingsAndARangeToTheEnd) {
  EXPECT_TRUE(IsAdvertThing({6}, 6));
  EXPECT_TRUE(IsAdvertThing({6}, 17));
  EXPECT_FALSE(IsAdvertThing({6}, 5));
  EXPECT_TRUE(IsAdvertThing({2, 9}, 2));
  EXPECT_FALSE(IsAdvertThing({2, 9}, 3));
  EXPECT_TRUE(IsAdvertThing({2, 9}, 10));
  EXPECT_FALSE(IsAdvertThing({}, 0));
}

TEST_F(ResultScene, AFreshChooserShowsStyleZeroChosenAndTheRestLocked) {
  Start({.score = 300});
  Tap("ChooseWordRectImage");
  Step(1);
  EXPECT_TRUE(Active("Scroll View"));
  EXPECT_TRUE(Active("UnlockInvisibleImage"));
  EXPECT_EQ(Sprite(Thing(0)), "Sprite/Outline003_Selected");
  EXPECT_FALSE(Active(Thing(0) + "/Lock"));
  for (int i = 1; i < 18; ++i) {
    EXPECT_TRUE(Active(Thing(i) + "/Lock")) << i;
    // The icon tells how a style is unlocked: 1 to 5 cost stars and carry the plain lock, 6 and
    // above need a video and carry the film clapper.
    EXPECT_EQ(Sprite(Thing(i) + "/Lock"), i >= 6 ? "ScoreboardScene/filmklappe" : "UI/lock") << i;
    EXPECT_EQ(Sprite(Thing(i) + "/Image"), "MainScene/" + MainSceneLib::gChooseWordRectTypeFileName[i]);
  }
}

TEST_F(ResultScene, TwentyFiveStarsUnlockStyleThreeAndCountTheBarDown) {
  // The zero score adds nothing, so the 25 stars are exactly what the dialog should name.
  Start({.score = 0, .best = 0, .stars = 25});
  Wait(1);
  Tap("ChooseWordRectImage");
  Step(1);
  Tap(Thing(3));
  nlohmann::json d = Dialog();
  EXPECT_EQ(d["message"], "You have 25 stars,\n\ndo you reduce 20 stars to unlock ?");
  EXPECT_EQ(d["tag"], "star_unlock_thing");
  Tap("Button_Yes");
  // The price is taken and stored at once: 25 - 20 = 5. The label follows frame by frame below.
  EXPECT_EQ(CommonLib::gStarNum, 5);
  EXPECT_EQ(StoredStars(), 5);
  // Lock type 1 stands for the frame styles; the row says that style 3 of that type is open.
  EXPECT_EQ(Rows("unlockRecord", {"lock_type", "lock_id", "unlock"}), (std::vector<std::vector<int>>{{1, 3, 1}}));
  EXPECT_FALSE(Active(Thing(3) + "/Lock"));
  EXPECT_EQ(Sprite(Thing(3)), "Sprite/Outline003_Selected");
  EXPECT_EQ(Sprite(Thing(0)), "Sprite/Outline003");
  // A style just unlocked is chosen immediately, without waiting for the chooser to close.
  EXPECT_EQ(MainSceneLib::gChooseWordRectType, 3);
  // The first frame still shows 25, then ten steps of 2 lead down to 5, so twelve frames hold the
  // whole count and one to spare.
  std::vector<std::string> shown = StarLabelFrames(12);
  EXPECT_EQ(shown.front(), "25");
  EXPECT_EQ(shown[1], "23");
  EXPECT_EQ(shown.back(), "5");
  // Closing stores the new style with the picture-effect setting.
  Back();
  Step(1);
  EXPECT_FALSE(Active("Scroll View"));
  EXPECT_EQ(Rows("dbPreference", {"pic_effect_type", "choose_word_rect"}),
            (std::vector<std::vector<int>>{{MainSceneLib::gPicEffectType, 3}}));
}

TEST_F(ResultScene, NineteenStarsAreNotEnough) {
  // One star below the price of 20, so the dialog offers only OK, and neither the lock nor the
  // balance changes.
  Start({.score = 0, .best = 0, .stars = 19});
  Tap("ChooseWordRectImage");
  Step(1);
  Tap(Thing(3));
  EXPECT_EQ(Dialog()["message"],
            "You only have 19 stars,\n\nbut you need 20 stars to unlock,\n\nso you can't unlock it.");
  Tap("Button_OK");
  EXPECT_TRUE(Active(Thing(3) + "/Lock"));
  EXPECT_EQ(CommonLib::gStarNum, 19);
}

TEST_F(ResultScene, VideoUnlocksStopAtTheLimitOfTheVisit) {
  Start({.score = 0, .best = 0});
  Tap("ChooseWordRectImage");
  Step(1);
  for (int style : {6, 7}) {
    Tap(Thing(style));
    nlohmann::json d = Dialog();
    EXPECT_EQ(d["tag"], "unlock_reward");
    EXPECT_EQ(d["title"], "Unlock word circle");
    Tap("Button_Yes");
    // Long enough for the video to load and play to its end, which is what grants the unlock.
    Wait(1.0);
    EXPECT_FALSE(Active(Thing(style) + "/Lock")) << style;
    EXPECT_EQ(MainSceneLib::gChooseWordRectType, style);
  }
  EXPECT_EQ(ScoreboardSceneLib::gRewardCurrentTimesForUnlock, 2);
  // Two unlocks have used up the allowance, so a message takes the place of the question and no
  // third row is stored.
  Tap(Thing(8));
  EXPECT_EQ(Dialog()["message"], "Unlock up to 2 at the end of each game.");
  EXPECT_EQ(Rows("unlockRecord", {"lock_id"}), (std::vector<std::vector<int>>{{6}, {7}}));
  // The next visit has its allowance again.
  Start({.score = 0, .best = 0});
  // Start does not touch this counter, so the zero comes from the scene itself.
  EXPECT_EQ(ScoreboardSceneLib::gRewardCurrentTimesForUnlock, 0);
}

TEST_F(ResultScene, ChoosingOnlyMovesTheHighlightUntilTheChooserCloses) {
  Start({.score = 300, .unlockedStyles = {2}});
  Tap("ChooseWordRectImage");
  Step(1);
  Tap(Thing(2));
  EXPECT_EQ(Sprite(Thing(2)), "Sprite/Outline003_Selected");
  EXPECT_EQ(Sprite(Thing(0)), "Sprite/Outline003");
  // For a style that is already open, a tap moves only the highlight; the global and the stored
  // row wait for the chooser to close.
  EXPECT_EQ(MainSceneLib::gChooseWordRectType, 0);
  Tap("UnlockCloseButton");
  Step(1);
  EXPECT_EQ(MainSceneLib::gChooseWordRectType, 2);
  EXPECT_EQ(Rows("dbPreference", {"choose_word_rect"}), (std::vector<std::vector<int>>{{2}}));
  EXPECT_EQ(H().Find(Thing(2)), nullptr) << "the things are built again at the next opening";

  // Opening and closing without a choice writes nothing.
  Start({.score = 300});
  Tap("ChooseWordRectImage");
  Step(1);
  Tap("UnlockCloseButton");
  Step(1);
  // There is not even a row with the old style: closing writes only after a change.
  EXPECT_TRUE(Rows("dbPreference", {"choose_word_rect"}).empty());
}

}  // namespace

namespace {

TEST_F(ResultScene, TheChosenStyleFramesTheTilesOfTheNextGame) {
  Start({.score = 300, .unlockedStyles = {2}});
  // Must follow Start, which registers a marker under this name. The real game scene is needed
  // here to see its tiles.
  engine::SceneManager::Register("MainScene001", BuildMainScene001);
  Tap("ChooseWordRectImage");
  Step(1);
  Tap(CloneName("ThingGroup", 2));
  Tap("UnlockCloseButton");
  Tap("RetryImage");
  Run({{"cmd", "wait_for"}, {"scene", "MainScene001"}, {"timeout", 2}});
  // Gives the new scene two frames to build its tiles before they are read.
  Step(2);
  // Style 2 is the green frame. The first and the 24th tile are looked at, so a style applied to
  // the first one alone would be noticed.
  EXPECT_EQ(Sprite("ChooseWord000"), "MainScene/click_pic_green");
  EXPECT_EQ(Sprite("ChooseWord023"), "MainScene/click_pic_green");
}

}  // namespace
