// The moments that tell the player how it went, and that none of them holds up input.

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "src/game/QuizLook.h"
#include "tests/src/game/QuizSceneFixture.h"

namespace {

using QuizFeedback = QuizScene;

// Colour of the cell's text, as opposed to CellColour, which reads the background behind it.
engine::Color CellTextColour(int i) {
  auto* cell = engine::SceneManager::Current().FindIncludingInactive("AnswerWord" + QuizScene::Three(i));
  return cell->FindChild("Text")->GetComponent<engine::Text>()->color;
}
engine::Color CellColour(int i) {
  return engine::SceneManager::Current().FindIncludingInactive("AnswerWord" + QuizScene::Three(i))->GetComponent<engine::Image>()->color;
}

TEST_F(QuizFeedback, RightAnswerFlashesAndItsPointsRiseWhileTheNextPictureTakesInput) {
  StartGame({.level = 1});
  ShowPicture("03_上海_001");
  Tap("ChooseWord" + Three(TileWith("灘")));
  Access::Timer(Program()) = 47;
  Tap("OkButton");
  EXPECT_TRUE(Object("RightFlash")["active"]);
  // The flash carries its own copy of the answer, because the cells already belong to the next
  // picture.
  EXPECT_EQ(Object("RightFlash")["text"], "上海外灘");
  EXPECT_EQ(Object("PointsFloat")["text"], "+47");
  EXPECT_TRUE(Fields()["gTimeRunFlag"]) << "the next picture is playable at once";
  const int before = Fields()["gAnswerInputIndex"];
  // Any visible tile will do: the check is that input is taken, not that it is right.
  int tile = -1;
  for (int j = 0; j < 24 && tile < 0; ++j)
    if (TileShown(j)) tile = j;
  Tap("ChooseWord" + Three(tile));
  EXPECT_NE(CellText(before), "") << "a tap during the moment is taken";
  Step(60);
  EXPECT_FALSE(Object("RightFlash")["active"]);
  EXPECT_FALSE(Object("PointsFloat")["active"]);
}

TEST_F(QuizFeedback, AMomentThatReplacesARisingOneStartsFromTheSamePlace) {
  StartGame({.level = 1});
  auto* rise = engine::SceneManager::Current().FindIncludingInactive("PointsFloat");
  // Copied before the first moment runs, since the object itself moves away from this place.
  const engine::Vec2 rest = rise->Rect().anchoredPosition;
  AnswerRight();
  Tap("OkButton");
  Step(20);
  EXPECT_GT(rise->Rect().anchoredPosition.y, rest.y + 20) << "rising";
  AnswerRight();
  Tap("OkButton");
  // Checked with no frame stepped after the tap. If the second moment started from where the first
  // had got to, the label would climb further with each quick answer.
  EXPECT_EQ(rise->Rect().anchoredPosition, rest);
  Step(80);
  EXPECT_EQ(rise->Rect().anchoredPosition, rest);
}

TEST_F(QuizFeedback, ClockTicksAndPulsesThroughItsLastTenSeconds) {
  StartGame({.level = 1});
  // Counts over all the clips played so far, so the expected numbers below are running totals.
  auto ticks = [] {
    auto clips = engine::Audio::PlayedClips();
    return std::count(clips.begin(), clips.end(), "Audio/clock_tick");
  };
  auto* pill = engine::SceneManager::Current().Find("TimerPill");
  Run({{"cmd", "wait"}, {"seconds", 49.5}});
  EXPECT_EQ(Fields()["gTimer"], 11);
  EXPECT_EQ(ticks(), 0);
  Run({{"cmd", "wait"}, {"seconds", 0.6}});  // 10 left, a few frames into its pulse
  EXPECT_EQ(ticks(), 1);
  EXPECT_GT(pill->GetTransform().localScale.x, 1.02f);
  // Now 50.6 s in, between two ticks, so the pulse must have ended well before the next one.
  Run({{"cmd", "wait"}, {"seconds", 0.5}});
  EXPECT_FLOAT_EQ(pill->GetTransform().localScale.x, 1.0f) << "each pulse is short";
  // At 59.6 s in all the clock stands at 1, so its last tick has sounded and the timeout has not
  // yet come.
  Run({{"cmd", "wait"}, {"seconds", 9.0}});
  EXPECT_EQ(ticks(), 10) << "10 down to 1; the timeout itself does not tick";
}

TEST_F(QuizFeedback, GivenTypedAndRevealedCellsEachLookTheirOwnWay) {
  StartGame({.level = 1});
  ShowPicture("03_杭州西湖_001");  // 浙江杭 given, 州西湖 to type
  for (int i : {0, 1, 2}) {
    EXPECT_EQ(CellTextColour(i), QuizLook::kGivenText) << i;
    EXPECT_EQ(CellColour(i), QuizLook::kGivenCell) << i;
  }
  for (int i : {3, 4, 5}) EXPECT_EQ(CellTextColour(i), QuizLook::kTypedText) << i;
  Access::Timer(Program()) = 1;  // a timeout reveals the answer
  Run({{"cmd", "wait_for"}, {"name", "AlertDialog"}, {"active", true}, {"timeout", 5}});
  // All six cells take the revealed colour, including the three that were given.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(CellTextColour(i), QuizLook::kRevealedText) << i;
  // Set before Button_Yes, which shows the next picture. Cells 0 to 2 must now return from the
  // revealed colour to the given one, and cell 3 to the typed one.
  Access::PicIndexList(Program()) = {RowOf("03_上海_001")};  // given 上海外, 灘 to type
  Tap("Button_Yes");
  for (int i : {0, 1, 2}) EXPECT_EQ(CellTextColour(i), QuizLook::kGivenText) << i;
  EXPECT_EQ(CellTextColour(3), QuizLook::kTypedText);
  // Cell 3 is the only one left to fill, so it is the current input cell and has that background.
  EXPECT_EQ(CellColour(3), MainSceneProgram::GetAnswerCurrentInputColor());
}

}  // namespace
