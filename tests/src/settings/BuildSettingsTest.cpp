/*
 * Checks how JSON settings are applied to the program's global settings: values that pass are
 * stored and counted, the others leave their setting as it was. Text goes from a settings.json in
 * a temporary folder, or straight from a string, through ApplySettingsFile or ApplySettingsText
 * into globals spread over three libraries, which the tests then read back. Those globals last for
 * the whole test process, so a test that applies settings holds a SettingsGuard, and the defaults
 * expected here rely on earlier tests having restored them.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "src/common/CommonLib.h"
#include "src/common/ScoreboardSceneLib.h"
#include "src/settings/BuildSettings.h"
#include "tests/support/DataTestSupport.h"

namespace {

// Puts back every field a settings test may change.
class SettingsGuard {
 public:
  // Copies the current values, not known defaults, so whatever was set before the test comes back.
  // Stderr logging is muted because the tests provoke refusals on purpose; the lines can still be
  // read through Log::Recent.
  SettingsGuard()
      : base_(BuildSettings::gEncyclopediaBaseAddress),
        banner_(BuildSettings::gAdsBannerUnitId),
        payment_(CommonLib::gPaymentApp),
        levels_(CommonLib::gLevelCount),
        frameRate_(CommonLib::gTargetFrameRate),
        rewards_(ScoreboardSceneLib::gRewardAddStarNum),
        watch_(ScoreboardSceneLib::gWatchAdsUnlockArrayForChooseWordRect),
        starScore_(ScoreboardSceneLib::gAddOneStarScore),
        titleScale_(CommonLib::gGuiDialogTitleHeightScale) {
    engine::Log::SetStderrEnabled(false);
  }
  // Runs on every return from the test body, a failed ASSERT included. Stderr logging is switched
  // on whatever its state was before.
  ~SettingsGuard() {
    BuildSettings::gEncyclopediaBaseAddress = base_;
    BuildSettings::gAdsBannerUnitId = banner_;
    CommonLib::gPaymentApp = payment_;
    CommonLib::gLevelCount = levels_;
    CommonLib::gTargetFrameRate = frameRate_;
    ScoreboardSceneLib::gRewardAddStarNum = rewards_;
    ScoreboardSceneLib::gWatchAdsUnlockArrayForChooseWordRect = watch_;
    ScoreboardSceneLib::gAddOneStarScore = starScore_;
    CommonLib::gGuiDialogTitleHeightScale = titleScale_;
    engine::Log::SetStderrEnabled(true);
  }

 private:
  std::string base_, banner_;
  bool payment_;
  std::vector<int> levels_;
  int frameRate_;
  std::vector<int> rewards_, watch_;
  int starScore_;
  float titleScale_;
};

// Needs no guard since it only reads. ArticleLink appends a title to the base address without
// percent-encoding it, and returns a full address unchanged.
TEST(BuildSettings, ShipWithTheirDefaults) {
  EXPECT_EQ(BuildSettings::gEncyclopediaBaseAddress, "https://zh.wikipedia.org/wiki/");
  EXPECT_EQ(BuildSettings::ArticleLink("天池_(长白山)"), "https://zh.wikipedia.org/wiki/天池_(长白山)");
  EXPECT_EQ(BuildSettings::ArticleLink("https://example.org/page"), "https://example.org/page");
  EXPECT_FALSE(CommonLib::gPaymentApp);
  EXPECT_EQ(CommonLib::gLevelCount, std::vector<int>{7});
}

TEST(BuildSettings, AFileOverridesGoodValuesAndKeepsTheDefaultForBadOnes) {
  SettingsGuard guard;
  datatest::TempFolder folder;
  {
    // The enclosing block closes the stream, which flushes the text to disk before the file is
    // read below.
    std::ofstream file(folder.File("settings.json"));
    file << R"({
      "gEncyclopediaBaseAddress": "https://zh.m.wikipedia.org/wiki/",
      "gPaymentApp": true,
      "gLevelCount": [3, 4],
      "gTargetFrameRate": "fast",
      "gRewardAddStarNum": [],
      "gWatchAdsUnlockArrayForChooseWordRect": [6, 40],
      "gAddOneStarScore": 2.5,
      "gGuiDialogTitleHeightScale": 0.1,
      "gAdsBannerUnitId": 12,
      "gNoSuchSetting": 1
    })";
  }
  // Of ten entries four are applied: the address, the payment flag, the level list and the title
  // scale. A bad entry does not stop the good ones after it, as the title scale shows.
  EXPECT_EQ(BuildSettings::ApplySettingsFile(folder.Path()), 4);
  EXPECT_EQ(BuildSettings::gEncyclopediaBaseAddress, "https://zh.m.wikipedia.org/wiki/");
  EXPECT_TRUE(CommonLib::gPaymentApp);
  EXPECT_EQ(CommonLib::gLevelCount, (std::vector<int>{3, 4}));
  EXPECT_FLOAT_EQ(CommonLib::gGuiDialogTitleHeightScale, 0.1f);
  // Refused: each named in its own log line, the default kept.
  EXPECT_EQ(CommonLib::gTargetFrameRate, -1);
  EXPECT_EQ(ScoreboardSceneLib::gRewardAddStarNum, (std::vector<int>{10, 13, 15, 18, 20}));
  EXPECT_EQ(ScoreboardSceneLib::gWatchAdsUnlockArrayForChooseWordRect, std::vector<int>{6});
  EXPECT_EQ(ScoreboardSceneLib::gAddOneStarScore, 100);
  EXPECT_EQ(BuildSettings::gAdsBannerUnitId, "sights-quiz/banner");
  // Six entries are refused with a line each, so the last six lines must hold all six names; one
  // more line logged after them would push a name out.
  const std::vector<std::string> log = engine::Log::Recent(6);
  for (const char* name : {"gTargetFrameRate", "gRewardAddStarNum", "gWatchAdsUnlockArrayForChooseWordRect",
                           "gAddOneStarScore", "gAdsBannerUnitId", "gNoSuchSetting"}) {
    bool found = false;
    for (const std::string& line : log) found = found || line.find(name) != std::string::npos;
    EXPECT_TRUE(found) << name;
  }
}

TEST(BuildSettings, IntegersOutsideTheIntRangeAreRefused) {
  SettingsGuard guard;
  // Each number is just past, or far past, what an int holds. Narrowing without a check would hide
  // that: 4294967295 would become -1 and -2147483649 would become 2147483647.
  for (const char* number : {"18446744073709551615", "9223372036854775808", "4294967295", "2147483648",
                             "-2147483649"}) {
    SCOPED_TRACE(number);
    // The number is tried both as a plain value and as a list element, so a result of 0 proves
    // that both paths refuse it.
    const std::string text = std::string("{\"gAddOneStarScore\": ") + number + ", \"gRewardAddStarNum\": [" + number + "]}";
    EXPECT_EQ(BuildSettings::ApplySettingsText(text, "test"), 0);
    EXPECT_EQ(ScoreboardSceneLib::gAddOneStarScore, 100);
    EXPECT_EQ(ScoreboardSceneLib::gRewardAddStarNum, (std::vector<int>{10, 13, 15, 18, 20}));
  }
}

TEST(BuildSettings, ABrokenOrMissingFileChangesNothing) {
  SettingsGuard guard;
  datatest::TempFolder folder;
  // Three failures in turn: a folder with no settings file, JSON cut off in the middle of a word,
  // and valid JSON whose root is an array instead of an object.
  EXPECT_EQ(BuildSettings::ApplySettingsFile(folder.Path()), 0);
  EXPECT_EQ(BuildSettings::ApplySettingsText("{\"gPaymentApp\": tru", "test"), 0);
  EXPECT_EQ(BuildSettings::ApplySettingsText("[true]", "test"), 0);
  EXPECT_FALSE(CommonLib::gPaymentApp);
}

// Every list and number has a bound, so no setting can make the level total, a price or
// a product of them overflow.
TEST(BuildSettings, ListsAndNumbersPastTheirBoundsAreRefused) {
  SettingsGuard guard;
  // Starts with one "1" and appends ",1" a hundred times, giving 101 elements. Their sum, 101, is
  // far below the total of 1000 accepted at the end, so it is the length that gets the list
  // refused.
  const std::string hundredAndOne = "[" + [] {
    std::string ones = "1";
    for (int i = 1; i < 101; ++i) ones += ",1";
    return ones;
  }() + "]";
  // [1000, 1] adds up to 1001, one past the accepted total, while the two largest ints would
  // overflow an int sum. -2147483648 still fits an int, so only a range check can refuse it.
  const std::vector<std::string> refused = {
      R"({"gLevelCount": )" + hundredAndOne + "}",
      R"({"gLevelCount": [1000, 1]})",
      R"({"gLevelCount": [2147483647, 2147483647]})",
      R"({"gLevelCount": [0]})",
      R"({"gTargetFrameRate": -2147483648})",
      R"({"gAddOneStarScore": 1000001})",
      R"({"gUnlockLevelStarAddNum": 2000000000})",
      R"({"gRewardMaxTimesForUnlock": 1000})",
      R"({"gEncyclopediaBaseAddress": ")" + std::string(5000, 'w') + "\"}",
  };
  for (const std::string& text : refused) {
    SCOPED_TRACE(text.substr(0, 60));
    EXPECT_EQ(BuildSettings::ApplySettingsText(text, "test"), 0);
    EXPECT_EQ(CommonLib::gLevelCount, std::vector<int>{7});
    EXPECT_EQ(CommonLib::GetLevelTotalNum(), 7);
  }
  EXPECT_EQ(BuildSettings::gEncyclopediaBaseAddress, "https://zh.wikipedia.org/wiki/");
  // The accepted edge: 999 + 1 is exactly 1000. It comes after the loop because it changes the
  // level list, which the loop expects to stay {7}.
  EXPECT_EQ(BuildSettings::ApplySettingsText(R"({"gLevelCount": [999, 1]})", "test"), 1);
  EXPECT_EQ(CommonLib::GetLevelTotalNum(), 1000);
}

}  // namespace
