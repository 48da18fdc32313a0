// The wrong-answer review: entries, sizes, links.

#include "tests/src/results/ResultSceneFixture.h"

namespace {

// The player's answer lacks the last character, and the link is an article name, not a full
// address.
const WrongAnswer kHarbin{"01_哈爾濱_001", "黑龍江哈爾", "黑龍江哈爾濱", "哈爾濱"};

TEST_F(ResultScene, OneWrongAnswerMakesOneEntryInASmallPanel) {
  Start({.score = 300, .wrong = {kHarbin}});
  Tap("AnswerInfoImage");
  Step(1);
  EXPECT_TRUE(Active("InfoArea"));
  EXPECT_TRUE(Program().IsDisplayInfoView());
  // The panel is 250 higher than the scroll view inside it, here 650 over 400 and with four
  // entries 1490 over 1240. Both have to grow together.
  EXPECT_EQ(H().Find("InfoArea")->Rect().sizeDelta.y, 650);
  EXPECT_EQ(H().Find("Info Scroll View")->Rect().sizeDelta.y, 400);
  EXPECT_EQ(Text("Info000/Text"),
            "<color='#FF0000'>Player answer: 黑龍江哈爾</color>\n<color='#0000FF'>Correct answer: 黑龍江哈爾濱</color>");
  EXPECT_EQ(Sprite("Info000/Image"), "MainScene/01_哈爾濱_001");
  EXPECT_EQ(Text("InfoTitle"), "More Information");
  EXPECT_EQ(Text("Info000/ForwardImage/ForwardText"), "Link Info");
}

TEST_F(ResultScene, FourWrongAnswersFillTheTallPanelAndAreBuiltOnce) {
  const WrongAnswer noLink{"01_星海灣大橋_001", "甲", "乙", ""};
  const WrongAnswer address{"01_遼寧昭陵_001", "丙", "丁", "https://example.org/page"};
  // Covers three kinds of link: an article name, none and a full address. The first answer comes
  // twice to make up four entries.
  Start({.score = 300, .wrong = {kHarbin, noLink, address, kHarbin}});
  Tap("AnswerInfoImage");
  Step(1);
  EXPECT_EQ(H().Find("InfoArea")->Rect().sizeDelta.y, 1490);
  EXPECT_EQ(H().Find("Info Scroll View")->Rect().sizeDelta.y, 1240);
  for (int i = 0; i < 4; ++i) EXPECT_NE(H().Find(CloneName("Info", i)), nullptr) << i;
  EXPECT_FALSE(Active("Info001/ForwardImage")) << "no article, no link";

  Tap("Info000/ForwardImage");
  // Calls the entry's own handler, so the check does not depend on where the third entry lies in
  // the scroll view.
  H().Component<ErrorInfoGroupClickProgram>("Info002")->ShowUrlInfo();
  // An article name is put behind the encyclopedia's base address, while a full address is opened
  // as it stands.
  EXPECT_EQ(H().Device().openedUrls,
            (std::vector<std::string>{BuildSettings::gEncyclopediaBaseAddress + "哈爾濱", "https://example.org/page"}));

  // The back key closes the review and nothing else; the entries stay for the next opening.
  Back();
  Step(1);
  EXPECT_FALSE(Active("InfoArea"));
  EXPECT_EQ(SceneName(), "ScoreboardScene");
  Tap("AnswerInfoImage");
  Step(2);
  std::size_t entries = 0;
  // Children already marked as destroyed can still be in the list, so only the living ones are
  // counted. Building the entries again on the second opening would give 8.
  for (engine::GameObject* child : FindObject("Info Scroll View/Viewport/Content")->Children())
    entries += child->IsDestroyed() ? 0 : 1;
  EXPECT_EQ(entries, 4u);
}

TEST_F(ResultScene, ReviewSpeaksTheChosenScript) {
  // Language 2 gives the traditional script; 1 gives the simplified one and 0 English.
  Start({.score = 300, .language = 2, .wrong = {kHarbin}});
  Tap("AnswerInfoImage");
  Step(1);
  EXPECT_EQ(Text("Info000/Text"),
            "<color='#FF0000'>玩家答案：黑龍江哈爾</color>\n<color='#0000FF'>正確答案：黑龍江哈爾濱</color>");
  EXPECT_EQ(Text("InfoTitle"), "正確答案的更多資訊");
}

}  // namespace
