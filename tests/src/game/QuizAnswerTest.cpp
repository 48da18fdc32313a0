/*
 * Plays the quiz scene through the ways a picture can be judged: right, incomplete, wrong, timed
 * out, and right on the last picture of a game. A test starts a game, fixes the picture or lets
 * the fixture fill in its answer, sets the clock through Access where the seconds matter, and then
 * taps OkButton or lets the time run out. The clock has to be set before the tap, because the
 * points are the seconds left at that moment. Frames are then stepped by hand, and the outcome is
 * read from the program's fields, the scene objects and the error lists of MainSceneLib.
 */
#include "engine/audio/AudioSource.h"
#include "tests/src/game/QuizSceneFixture.h"

namespace {

using QuizAnswer = QuizScene;

// The count-up adds a tenth of the seconds, cut to a whole number, per frame: 47 climbs by 4 to 36
// in nine frames, and the tenth lands on exactly 47. With 7 the step is 1, and the score stays at
// 7 once it is reached.
TEST_F(QuizAnswer, RightAnswerCountsTheSecondsLeftUp) {
  struct Case {
    int secondsLeft;
    std::vector<int> scores;  // after each frame of the count-up
  } cases[] = {
      {47, {4, 8, 12, 16, 20, 24, 28, 32, 36, 47}},
      {7, {1, 2, 3, 4, 5, 6, 7, 7}},
  };
  for (const auto& c : cases) {
    StartGame({.level = 1});
    ShowPicture("03_上海_001");
    Tap("ChooseWord" + Three(TileWith("灘")));
    Access::Timer(Program()) = c.secondsLeft;
    Tap("OkButton");
    for (std::size_t k = 0; k < c.scores.size(); ++k) {
      Step(1);
      EXPECT_EQ(Fields()["gScore"], c.scores[k]) << c.secondsLeft << " s, frame " << k + 1;
    }
    EXPECT_EQ(Object("TitleText")["text"], std::to_string(c.secondsLeft));
    EXPECT_EQ(Fields()["gAnswerRightNum"], 1);
    EXPECT_EQ(Fields()["gTimer"], 60) << "the next picture is shown at once";
    SQLiteHelper db(DbConfig());
    auto reader = db.SelectFullData("BookRecord", "pic_file_name = '03_上海_001'");
    EXPECT_TRUE(reader.Read()) << "the picture is collected";
    db.CloseDatabase();
    // Ends this case's game so that the next one starts at score 0. The framework calls TearDown
    // once more after the body, so it has to bear a repeated call.
    TearDown();
  }
}

TEST_F(QuizAnswer, IncompleteAnswerOnlyInforms) {
  StartGame({.level = 1, .language = 0});
  ShowPicture("03_上海_001");
  Tap("OkButton");
  auto dialog = Dialog();
  EXPECT_TRUE(dialog["open"]);
  EXPECT_EQ(dialog["title"], "info");
  EXPECT_EQ(dialog["message"], "Please select the complete words !!");
  // The braces build a one-element array, so this expects exactly one button.
  EXPECT_EQ(dialog["buttons"], (nlohmann::json{"OK"}));
  EXPECT_EQ(dialog["tag"], "");
  // The clock stands still while the dialog is open and runs again once OK closes it.
  EXPECT_FALSE(Fields()["gTimeRunFlag"]);
  Tap("Button_OK");
  EXPECT_TRUE(Fields()["gTimeRunFlag"]);
  EXPECT_TRUE(MainSceneLib::gErrorPicNameList.empty());
}

TEST_F(QuizAnswer, WrongAnswerRevealsTheAnswerInThirtyTwoStepsThenOffersAChance) {
  StartGame({.level = 1});
  ShowPicture("03_上海_001");
  // Takes the first visible tile that is not the missing character, so the answer is complete but
  // wrong.
  int wrong = -1;
  for (int j = 0; j < 24 && wrong < 0; ++j)
    if (TileShown(j) && TileWith("灘") != j) wrong = j;
  std::string wrongCharacter = Access::ChooseWordList(Program())[static_cast<std::size_t>(wrong)];
  Tap("ChooseWord" + Three(wrong));
  Tap("OkButton");  // frame F
  EXPECT_TRUE(Object("ErrorImage")["active"]);
  EXPECT_FALSE(Fields()["gTimeRunFlag"]);
  ASSERT_EQ(MainSceneLib::gErrorPicNameList.size(), 1u);
  EXPECT_EQ(MainSceneLib::gErrorPicNameList[0], "03_上海_001");
  // The recorded answer is the three given characters followed by the one typed.
  EXPECT_EQ(MainSceneLib::gErrorPlayerAnswerList[0], "上海外" + wrongCharacter);
  EXPECT_EQ(MainSceneLib::gErrorRightAnswerList[0], "上海外灘");
  EXPECT_EQ(MainSceneLib::gErrorInfoUrlList[0], CatalogRow(RowOf("03_上海_001"))[3]);
  Tap("OkButton");  // ignored during the sequence; one more frame (F+1)
  // The ignored tap took frame F+1, so 62 more end at F+63, the last frame without the offer; the
  // single step below reaches F+64.
  Step(62);         // 32 waits of 0.02 s are two frames each: the offer comes at F+64
  EXPECT_FALSE(Dialog()["open"]);
  Step(1);
  auto dialog = Dialog();
  EXPECT_TRUE(dialog["open"]);
  EXPECT_EQ(dialog["tag"], "again");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(CellText(i), Utf8::CharAt("上海外灘", static_cast<std::size_t>(i)));
  for (int j = 0; j < 24; ++j) EXPECT_FALSE(TileShown(j)) << j;
  EXPECT_EQ(Fields()["gAnswerErrorIndexList"], (nlohmann::json{RowOf("03_上海_001")}));
}

TEST_F(QuizAnswer, ClockTimesOutAtZeroWithoutAWrongAnswerEntry) {
  StartGame({.level = 1});
  // Stopping half a second between ticks keeps the check clear of the tick itself: after 59.5 s
  // the clock has counted 59 times, from 60 to 1.
  Run({{"cmd", "wait"}, {"seconds", 59.5}});
  EXPECT_EQ(Fields()["gTimer"], 1);
  EXPECT_EQ(Object("TimerText")["text"], "1");
  Run({{"cmd", "wait"}, {"seconds", 1.0}});
  auto fields = Fields();
  EXPECT_EQ(fields["gTimer"], 0);
  EXPECT_FALSE(fields["gTimeRunFlag"]);
  EXPECT_TRUE(Object("ErrorImage")["active"]);
  EXPECT_TRUE(MainSceneLib::gErrorPicNameList.empty());
  // A timeout still marks the picture as missed here, though the list of wrong answers above stays
  // empty.
  EXPECT_EQ(fields["gAnswerErrorIndexList"].size(), 1u);
  auto sounds = Run({{"cmd", "platform"}})["sounds"];
  EXPECT_EQ(sounds.back(), "Audio/wrong_answer");
}

TEST_F(QuizAnswer, LastPictureRightEndsTheGamePassed) {
  StartGame({.level = 3});
  Access::AnswerRightNum(Program()) = 4;  // four of five answered
  // This only fills in the answer; the tap on OkButton below has it judged.
  AnswerRight();
  Tap("OkButton");
  Step(2);
  EXPECT_TRUE(Object("AllRightImage")["active"]);
  EXPECT_TRUE(CommonLib::gCustomConditionPassFlag);
  EXPECT_FALSE(Fields()["gGameRunFlag"]);
  Run({{"cmd", "wait"}, {"seconds", 2.1}});
  EXPECT_EQ(SceneName(), "ScoreboardScene");
}

// A timeout judges the picture like OK does: its input cell must not stay light yellow
// into the next picture beside the new input cell.
TEST_F(QuizAnswer, TimeoutLeavesOnlyTheNewInputCellYellow) {
  StartGame({.level = 0});
  ShowPicture("02_北京故宮_001");  // input cell 3
  Access::Timer(Program()) = 1;
  Run({{"cmd", "wait"}, {"seconds", 1.0}});
  // The offer opens only after the answer has been revealed, so wait for the dialog instead of a
  // fixed number of frames.
  Run({{"cmd", "wait_for"}, {"name", "AlertDialog"}, {"active", true}, {"timeout", 5}});
  // Replaced while the dialog is still open, because Button_Yes goes on to the picture this list
  // names.
  Access::PicIndexList(Program()) = {RowOf("02_成吉思汗陵_001")};  // input cell 4, cell 3 filled in
  Tap("Button_Yes");
  ASSERT_EQ(Fields()["gAnswerInputIndex"], 4);
  for (int i = 0; i < 9; ++i) {
    auto* cell = engine::SceneManager::Current().FindIncludingInactive("AnswerWord" + Three(i));
    auto color = cell->GetComponent<engine::Image>()->color;
    // Comparing the two conditions checks both directions: cell 4 must have the input colour and
    // no other cell may.
    EXPECT_EQ(color == MainSceneProgram::GetAnswerCurrentInputColor(), i == 4) << "cell " << i;
  }
}

// Right answers a frame or two apart run their count-ups side by side; each must add
// exactly its own points, on screen as in the record.
TEST_F(QuizAnswer, OverlappingCountUpsShowEveryPoint) {
  StartGame({.level = 1});
  int total = 0;
  // The sum is 138. A count-up that wrote back a total remembered from its own start would wipe
  // out points the others had added meanwhile.
  for (int seconds : {47, 33, 58}) {
    AnswerRight();
    Access::Timer(Program()) = seconds;
    Tap("OkButton");
    total += seconds;
  }
  // A count-up needs about ten frames, so twelve after the last tap all three have finished.
  Step(12);
  EXPECT_EQ(Fields()["gScore"], total);
  EXPECT_EQ(Object("TitleText")["text"], std::to_string(total));
}

}  // namespace
