#include "src/game/PicturePrefetch.h"
#include "tests/src/game/QuizSceneFixture.h"

namespace {

using QuizPrefetch = QuizScene;

// Frames for the random state to settle and the guess to be made.
constexpr int kSettleFrames = static_cast<int>(PicturePrefetch::kSettleSeconds * 60) + 2;

std::string Held(QuizScene& t) { return t.Fields()["gNextPictureHeld"]; }
std::string Shown(QuizScene& t) { return t.Object("TopicPic")["sprite"]; }

void Nothing(QuizScene&) {}

void AnswerAndConfirm(QuizScene& t) {
  t.AnswerRight();
  t.Tap("OkButton");
}

// A prompt bought: its sequence clears tiles drawing at random over half a second.
void BuyAPrompt(QuizScene& t) {
  t.Tap("PromptButton");
  t.Tap("Button_Yes");
  t.Step(40);
}

// The clock runs out: the wrong-answer sequence hides the tiles drawing at random, then
// offers a chance.
void RunOutOfTime(QuizScene& t) {
  QuizScene::Access::Timer(t.Program()) = 1;
  t.Run({{"cmd", "wait"}, {"seconds", 1.0}});
  t.Run({{"cmd", "wait_for"}, {"name", "AlertDialog"}, {"active", true}, {"timeout", 5}});
}

void RestartAsARightAnswerWould(QuizScene& t) { t.Program().Restart(); }
void TakeTheChance(QuizScene& t) { t.Tap("Button_Yes"); }

struct Case {
  const char* what;
  int level;
  void (*before)(QuizScene&);  // what happens on the picture first
  void (*change)(QuizScene&);
  int changes;
};

// Whatever happened on a picture, the picture held before its change is the one the
// change shows: the fixed first pictures, random draws, draws after a prompt's and a
// wrong answer's own draws.
TEST_F(QuizPrefetch, TheHeldPictureIsTheOneTheChangeShows) {
  const Case cases[] = {
      {"fixed first pictures, then random", 0, Nothing, AnswerAndConfirm, 5},
      {"random draws", 3, Nothing, AnswerAndConfirm, 3},
      {"after a prompt", 2, BuyAPrompt, RestartAsARightAnswerWould, 3},
      {"after a wrong answer", 2, RunOutOfTime, TakeTheChance, 2},
  };
  for (const Case& c : cases) {
    StartGame({.level = c.level, .stars = 100});
    for (int i = 0; i < c.changes; ++i) {
      c.before(*this);
      Step(kSettleFrames);
      const std::string held = Held(*this);
      ASSERT_FALSE(held.empty()) << c.what << ", change " << i;
      c.change(*this);
      EXPECT_EQ(Shown(*this), held) << c.what << ", change " << i;
    }
    TearDown();
  }
}

// The guess only copies the random state: the same seed shows the same pictures whether
// every picture waits for a guess or is answered before one is made.
TEST_F(QuizPrefetch, GuessingLeavesThePicturesOfASeedAsTheyWere) {
  std::vector<std::string> shown[2];
  for (int waits : {0, 1}) {
    StartGame({.level = 3, .seed = 11});
    for (int i = 0; i < 4; ++i) {
      shown[waits].push_back(Shown(*this));
      Step(waits ? kSettleFrames : 1);
      EXPECT_EQ(Held(*this).empty(), waits == 0);
      AnswerAndConfirm(*this);
    }
    shown[waits].push_back(Shown(*this));
    TearDown();
  }
  EXPECT_EQ(shown[0], shown[1]);
}

// Nothing is held for a change that cannot come: on the last picture, and once the game is
// over (the pass celebration still shows the scene).
TEST_F(QuizPrefetch, NothingIsHeldOnTheLastPictureOrAfterTheGame) {
  StartGame({.level = 3});
  Access::AnswerRightNum(Program()) = 4;  // four of five answered
  Step(kSettleFrames);
  EXPECT_EQ(Held(*this), "");

  StartGame({.level = 0});
  Access::AnswerRightNum(Program()) = 14;  // passed, pictures left
  Step(kSettleFrames);
  EXPECT_NE(Held(*this), "");
  Access::Score(Program()) = 30;
  Back();
  Step(2);
  EXPECT_TRUE(Object("AllRightImage")["active"]);
  EXPECT_EQ(Held(*this), "");
}

}  // namespace
