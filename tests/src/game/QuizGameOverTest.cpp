#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Canvas.h"
#include "tests/src/game/QuizSceneFixture.h"

#include "src/data/RunOnlyDatabase.h"

namespace {

using QuizGameOver = QuizScene;
using Table = std::vector<std::vector<std::string>>;

// Fills the open cells with characters that are not in the answer and presses OK; then,
// unless told otherwise, runs the wrong-answer sequence until its offer is open.
void AnswerWrong(QuizScene& t, bool waitForOffer = true) {
  auto fields = t.Fields();
  std::string answer = fields["gAnswerWords"];
  int open = 0;
  for (auto flag : fields["gAnswerWordCellInputFlag"]) open += flag.get<bool>() ? 1 : 0;
  open = std::min(open, fields["gAnswerWordTopicNum"].get<int>());
  const auto& list = MainSceneProgramTestAccess::ChooseWordList(t.Program());
  for (int j = 0; j < 24 && open > 0; ++j) {
    if (t.TileShown(j) && Utf8::Find(answer, list[static_cast<std::size_t>(j)]) == std::string::npos) {
      t.Tap("ChooseWord" + QuizScene::Three(j));
      --open;
    }
  }
  t.Tap("OkButton");
  if (waitForOffer) t.Run({{"cmd", "wait_for"}, {"name", "AlertDialog"}, {"active", true}, {"timeout", 5}});
}

TEST_F(QuizGameOver, TwoChancesForStarsThenNoMore) {
  StartGame({.level = 0, .language = 0, .stars = 20});
  AnswerWrong(*this);
  auto offer = Dialog();
  EXPECT_EQ(offer["title"], "One more time");
  EXPECT_EQ(offer["message"], "You have 20 stars,\n\ndo you reduce 10 stars to get one chance ?");
  EXPECT_EQ(offer["buttons"], (nlohmann::json{"Yes", "No"}));
  EXPECT_EQ(offer["tag"], "again");
  Tap("Button_Yes");
  EXPECT_EQ(CommonLib::gStarNum, 10);
  EXPECT_EQ(Rows("assetRecord", "asset_type = 0", {"asset_num"}), (Table{{"10"}}));
  EXPECT_FALSE(Object("ErrorImage")["active"]);
  EXPECT_TRUE(Fields()["gTimeRunFlag"]);
  EXPECT_EQ(Fields()["gTopicNum"], 2);
  EXPECT_EQ(Fields()["gTimer"], 60);

  AnswerWrong(*this);
  EXPECT_EQ(Dialog()["message"], "You have 10 stars,\n\ndo you reduce 10 stars to get one chance ?");
  Tap("Button_Yes");
  EXPECT_EQ(CommonLib::gStarNum, 0);

  AnswerWrong(*this);
  auto last = Dialog();
  EXPECT_EQ(last["title"], "info");
  EXPECT_EQ(last["message"], "Chances max times: 2");
  Tap("Button_OK");
  Run({{"cmd", "wait_for"}, {"scene", "ScoreboardScene"}, {"timeout", 3}});
  EXPECT_FALSE(CommonLib::gCustomConditionPassFlag);
}

TEST_F(QuizGameOver, NotEnoughStarsOffersAnAdvertAndNoEndsTheGame) {
  StartGame({.level = 0, .language = 0, .stars = 5});
  AnswerWrong(*this);
  auto offer = Dialog();
  EXPECT_EQ(offer["tag"], "again_reward");
  EXPECT_EQ(offer["message"],
            "You only have 5 stars,\n\nbut you need 10 stars to get one chance,\n\nDo you watch ads to get a chance ?");
  Tap("Button_No");
  Run({{"cmd", "wait_for"}, {"scene", "ScoreboardScene"}, {"timeout", 3}});
}

TEST_F(QuizGameOver, DeclinedOfferPassesOnlyWithThePassCount) {
  struct Case {
    int rightBefore;
    bool passed;
  } cases[] = {{14, true}, {13, false}};
  for (const auto& c : cases) {
    StartGame({.level = 0});
    Access::AnswerRightNum(Program()) = c.rightBefore;
    Access::Score(Program()) = 500;
    AnswerWrong(*this);
    Tap("Button_No");
    Step(1);  // the game-over view judges one frame after the decline
    EXPECT_EQ(CommonLib::gCustomConditionPassFlag, c.passed) << c.rightBefore;
    if (c.passed) {
      EXPECT_EQ(SceneName(), "MainScene001") << "the celebration lasts 2 seconds";
      EXPECT_TRUE(Object("AllRightImage")["active"]);
      EXPECT_TRUE(Object("SunLightImage")["active"]);
      EXPECT_EQ(Object("PassImage")["sprite"], "MainScene/all_right_text_tw") << "Traditional keeps its own";
      EXPECT_EQ(Run({{"cmd", "platform"}})["sounds"].back(), "Audio/all_right");
    } else {
      EXPECT_EQ(SceneName(), "ScoreboardScene") << "no celebration";
    }
    Run({{"cmd", "wait_for"}, {"scene", "ScoreboardScene"}, {"timeout", 3}});
    EXPECT_EQ(Rows("levelRecord", "game_level_id = 1", {"level_unlock"}).size(), c.passed ? 1u : 0u)
        << "the next level opens only when passed";
    EXPECT_EQ(Rows("levelRecord", "game_level_id = 0", {"level_unlock", "level_best_score"}), (Table{{"1", "500"}}));
    TearDown();
  }
}

TEST_F(QuizGameOver, RecordsOfAGameLeftWithAScore) {
  StartGame({.level = 2, .language = 1, .playTimesBefore = 4, .bestBefore = 50});
  const std::string picture = CatalogRow(Access::PicTopicIndex(Program()))[0];
  AnswerRight();
  Access::Timer(Program()) = 33;
  Tap("OkButton");
  Step(12);
  EXPECT_EQ(Fields()["gScore"], 33);
  Back();
  Run({{"cmd", "wait_for"}, {"scene", "ScoreboardScene"}, {"timeout", 3}});

  auto score = Rows("scoreRecord", "game_level_id = 2", {"score", "record_time"});
  ASSERT_EQ(score.size(), 1u);
  EXPECT_EQ(score[0][0], "33");
  const std::string& time = score[0][1];  // yyyy/MM/dd HH:mm:ss
  ASSERT_EQ(time.size(), 19u) << time;
  for (std::size_t i : {4u, 7u}) EXPECT_EQ(time[i], '/') << time;
  for (std::size_t i : {13u, 16u}) EXPECT_EQ(time[i], ':') << time;
  EXPECT_EQ(time[10], ' ');
  EXPECT_EQ(Rows("levelRecord", "game_level_id = 2", {"level_best_score"}), (Table{{"50"}})) << "best not lowered";
  EXPECT_EQ(Rows("gameTimesRecord", "game_level_id = 2", {"game_play_times"}), (Table{{"5"}}));
  EXPECT_EQ(Rows("BookRecord", "", {"pic_file_name"}), (Table{{picture}}));
  EXPECT_EQ(CommonLib::gLevelCurrentScore, 33);
}

TEST_F(QuizGameOver, TheRecordsOfAGameLandTogetherOrNotAtAll) {
  StartGame({.level = 2});
  // The level record, written after the score record, is refused by the file.
  datatest::RunSql(DbConfig().dataFolder,
                   {"create trigger refuse before insert on levelRecord begin select raise(abort, 'refused'); end"});
  AnswerRight();
  Access::Timer(Program()) = 33;
  Tap("OkButton");
  Step(12);
  Back();
  Run({{"cmd", "wait_for"}, {"scene", "ScoreboardScene"}, {"timeout", 3}});
  // The game goes on with the whole save in the copy kept for the run...
  EXPECT_EQ(Rows("scoreRecord", "", {"score"}), (Table{{"33"}}));
  EXPECT_EQ(Rows("levelRecord", "game_level_id = 2", {"level_best_score"}), (Table{{"33"}}));
  // ...and the file holds none of it, not the score record without its level record.
  RunOnlyDatabase::Forget(DbConfig().dataFolder);
  EXPECT_TRUE(Rows("scoreRecord", "", {"score"}).empty());
  EXPECT_TRUE(Rows("levelRecord", "", {"level_best_score"}).empty());
}

// The score counts up over 10 frames; leaving during the count-up must still record every
// point, also right after the answer, before the first point has been shown.
TEST_F(QuizGameOver, LeavingDuringTheCountUpRecordsTheWholeScore) {
  for (int framesBeforeLeaving : {0, 3}) {
    StartGame({.level = 2});
    AnswerRight();
    Access::Timer(Program()) = 47;
    Tap("OkButton");
    if (framesBeforeLeaving > 0) Step(framesBeforeLeaving);
    Back();
    Run({{"cmd", "wait_for"}, {"scene", "ScoreboardScene"}, {"timeout", 3}});
    EXPECT_EQ(Rows("scoreRecord", "game_level_id = 2", {"score"}), (Table{{"47"}})) << framesBeforeLeaving;
    EXPECT_EQ(CommonLib::gLevelCurrentScore, 47) << framesBeforeLeaving;
    TearDown();
  }
}

TEST_F(QuizGameOver, BackKeyDuringTheOfferDeclinesIt) {
  StartGame({.level = 0});
  AnswerWrong(*this);
  Back();
  EXPECT_FALSE(Dialog()["open"]);
  Run({{"cmd", "wait_for"}, {"scene", "ScoreboardScene"}, {"timeout", 3}});
}

// Settings the shipped game never has must still end the game, never leave it waiting
// behind hidden tiles.
TEST_F(QuizGameOver, ChanceSettingsThatOfferNothingEndTheGame) {
  struct Case {
    int price;
    int maxTimes;
    bool dialog;
  } cases[] = {{-1, 2, true}, {10, -1, false}, {10, 0, false}};
  for (const auto& c : cases) {
    StartGame({.level = 0, .language = 2});
    Access::AgainStarNum(Program()) = c.price;
    Access::AgainMaxTimes(Program()) = c.maxTimes;
    Access::RewardUnit(Program()) = "";
    AnswerWrong(*this, false);
    Step(80);
    if (c.dialog) {
      EXPECT_EQ(Dialog()["message"], "adsRewardUnitId 為 null,\n\n目前無法提供「看廣告」來獲得機會 !!");
      Tap("Button_OK");
    }
    Run({{"cmd", "wait_for"}, {"scene", "ScoreboardScene"}, {"timeout", 3}});
    TearDown();
  }
}

// Closing a dialog restarts input; a pause while time stands still must not open a way
// to press OK on the revealed answer or on the last answer again.
TEST_F(QuizGameOver, PauseDoesNothingWhileTimeStandsStill) {
  StartGame({.level = 1});
  ShowPicture("03_上海_001");
  AnswerWrong(*this, false);
  Step(20);  // the right answer is shown in the cells now
  Tap("GamePauseObj");
  EXPECT_FALSE(Dialog()["open"]) << "during the wrong-answer sequence";
  Tap("OkButton");
  EXPECT_EQ(Fields()["gAnswerRightNum"], 0);
  Run({{"cmd", "wait_for"}, {"name", "AlertDialog"}, {"active", true}, {"timeout", 5}});
  EXPECT_EQ(Dialog()["tag"], "again");
  TearDown();

  StartGame({.level = 3});
  Access::AnswerRightNum(Program()) = 4;
  AnswerRight();
  Access::Timer(Program()) = 30;
  Tap("OkButton");
  Step(12);
  ASSERT_TRUE(Object("AllRightImage")["active"]);
  Tap("GamePauseObj");
  EXPECT_FALSE(Dialog()["open"]) << "during the celebration";
  Tap("OkButton");
  Step(12);
  EXPECT_EQ(Fields()["gScore"], 30) << "the last answer counts once";
  EXPECT_EQ(Fields()["gAnswerRightNum"], 5);
}

// Leaving during the wrong-answer sequence ends the game; the sequence must not then offer
// a chance (and take stars for it) in a game that is already over.
TEST_F(QuizGameOver, LeavingDuringTheWrongAnswerSequenceOffersNoChance) {
  StartGame({.level = 0, .stars = 20});
  Access::AnswerRightNum(Program()) = 14;  // passed: the celebration lasts 2 seconds
  Access::Score(Program()) = 500;
  AnswerWrong(*this, false);
  Back();
  Run({{"cmd", "wait"}, {"seconds", 1.8}});
  EXPECT_TRUE(Object("AllRightImage")["active"]);
  EXPECT_FALSE(Dialog()["open"]);
  Run({{"cmd", "wait_for"}, {"scene", "ScoreboardScene"}, {"timeout", 3}});
  EXPECT_EQ(CommonLib::gStarNum, 20);
}

// Once the game is over the way out is the result scene: the back key and the return
// button must not start the celebration (and its sound) again.
TEST_F(QuizGameOver, LeavingDuringThePassCelebrationDoesNothing) {
  StartGame({.level = 3});
  Access::AnswerRightNum(Program()) = 4;
  AnswerRight();
  Tap("OkButton");
  Step(5);
  auto celebrations = [] {
    auto clips = engine::Audio::PlayedClips();
    return std::count(clips.begin(), clips.end(), "Audio/all_right");
  };
  ASSERT_EQ(celebrations(), 1);
  Back();
  Tap("ReturnButton");
  Step(5);
  EXPECT_EQ(celebrations(), 1);
  EXPECT_EQ(SceneName(), "MainScene001") << "the celebration runs its 2 seconds";
  Run({{"cmd", "wait_for"}, {"scene", "ScoreboardScene"}, {"timeout", 3}});
}

// A pause is no free thinking time: while it is open the picture, the cells and the tiles
// are covered; other dialogs leave them in sight.
TEST_F(QuizGameOver, PauseCoversThePuzzleUntilItCloses) {
  StartGame({.level = 0, .language = 0});
  auto covered = [&](const char* name) {
    auto& scene = engine::SceneManager::Current();
    engine::GameObject* cover = scene.FindIncludingInactive("PauseCover");
    if (!cover->ActiveInHierarchy()) return false;
    const engine::Rect c = engine::Ui::ScreenRect(*cover);
    const engine::Rect r = engine::Ui::ScreenRect(*scene.Find(name));
    return c.x <= r.x && c.y <= r.y && c.x + c.w >= r.x + r.w && c.y + c.h >= r.y + r.h;
  };
  Tap("GamePauseObj");
  for (const char* part : {"PictureFrame", "AnswerScrollView", "ChooseScrollView"}) EXPECT_TRUE(covered(part)) << part;
  Tap("Button_OK");
  EXPECT_FALSE(covered("PictureFrame"));
  Tap("OkButton");  // the answer is incomplete: an information, the puzzle stays in sight
  EXPECT_TRUE(Dialog()["open"]);
  EXPECT_FALSE(covered("PictureFrame"));
}

}  // namespace
