/*
 * Turns a JSON object into writes on the static setting fields. A table maps each setting name to
 * a closure that holds a reference to one field, checks the value and writes it only once every
 * check has passed. The file reader passes the whole text on to the text version, which looks up
 * each member, counts the accepted values and logs the refused ones. One refused value does not
 * stop or undo the others, so a file can take effect in part.
 */
#include "src/settings/BuildSettings.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "src/common/CommonLib.h"
#include "src/common/MainSceneLib.h"
#include "src/common/ScoreboardSceneLib.h"

namespace {

using Json = nlohmann::json;
// Returns the reason a value is refused, or "" when it was applied.
using Setter = std::function<std::string(const Json&)>;

// The closure keeps a reference to the field, so the field must outlive it; the fields in the
// table are statics. The limit counts bytes, not characters, and an empty string is accepted.
Setter Text(std::string& field) {
  return [&field](const Json& v) -> std::string {
    constexpr std::size_t kLongestText = 2048;  // a link or a unit name, never a document
    if (!v.is_string()) return "expected a string";
    // get_ref looks at the stored string without copying it, so an overlong text is refused before
    // any copy is made.
    if (v.get_ref<const std::string&>().size() > kLongestText)
      return "longer than " + std::to_string(kLongestText) + " bytes";
    field = v.get<std::string>();
    return "";
  };
}

// Only the JSON literals true and false pass; 0, 1 and "true" are refused.
Setter Flag(bool& field) {
  return [&field](const Json& v) -> std::string {
    if (!v.is_boolean()) return "expected true or false";
    field = v.get<bool>();
    return "";
  };
}

// The parser stores non-negative whole numbers as unsigned and negative ones as signed. So
// 3000000000 is refused by the first test, -5 reaches the second, and 2.0 is a floating-point
// value that passes neither.
bool IsInt(const Json& v) {
  // Read as signed, an unsigned number past the signed range would wrap to a negative one.
  if (v.is_number_unsigned()) return v.get<unsigned long long>() <= INT32_MAX;
  return v.is_number_integer() && v.get<long long>() >= INT32_MIN && v.get<long long>() <= INT32_MAX;
}

// No tuning value needs more, and sums and products of them then stay far inside int.
constexpr int kLargestNumber = 1000000;
// The most elements a list may hold, and the most levels all types together may have.
constexpr std::size_t kLongestList = 100;
// Serves as the limit for one type and for the sum: [600, 500] passes element by element but is
// refused because it adds up to 1100.
constexpr int kMostLevels = 1000;

// Both bounds are inclusive. The default minimum is negative, so a setting that must not go below
// zero has to pass its own.
Setter Number(int& field, int min = -kLargestNumber, int max = kLargestNumber) {
  return [&field, min, max](const Json& v) -> std::string {
    if (!IsInt(v)) return "expected an integer";
    int value = v.get<int>();
    if (value < min || value > max) return "out of range " + std::to_string(min) + ".." + std::to_string(max);
    field = value;
    return "";
  };
}

Setter Fraction(float& field) {
  return [&field](const Json& v) -> std::string {
    if (!v.is_number()) return "expected a number";
    double value = v.get<double>();
    // Both ends are excluded, so 0 and 1 are refused. The test is negated as a whole so that a
    // NaN, for which each comparison is false, would be refused too.
    if (!(value > 0 && value < 1)) return "expected a fraction between 0 and 1";
    field = static_cast<float>(value);
    return "";
  };
}

// A non-empty list of at most kLongestList ints within [min, max], whose sum is at most
// maxSum.
Setter Numbers(std::vector<int>& field, int min, int max, long long maxSum = LLONG_MAX) {
  return [&field, min, max, maxSum](const Json& v) -> std::string {
    if (!v.is_array() || v.empty()) return "expected a non-empty list of integers";
    if (v.size() > kLongestList) return "longer than " + std::to_string(kLongestList) + " elements";
    // Elements are gathered in a local list and moved into the field at the end, so a bad element
    // late in the list leaves the old value whole.
    std::vector<int> values;
    long long sum = 0;
    for (const Json& item : v) {
      if (!IsInt(item)) return "expected a non-empty list of integers";
      int value = item.get<int>();
      if (value < min || value > max) return "element out of range " + std::to_string(min) + ".." + std::to_string(max);
      sum += value;
      values.push_back(value);
    }
    if (sum > maxSum) return "adds up to more than " + std::to_string(maxSum);
    field = std::move(values);
    return "";
  };
}

// The keys are matched exactly, case included, and a field without a row here cannot be set from
// JSON. A new setting needs a row with limits that its users can bear.
std::map<std::string, Setter> Setters() {
  // The highest valid index into the frame style names. With five names it is 4: the unlock list
  // may then hold indices 0 to 4, while the reward count may go from 0 to 5.
  const int lastFrameStyle = static_cast<int>(MainSceneLib::gChooseWordRectTypeFileName.size()) - 1;
  return {
      {"gAdsBannerUnitId", Text(BuildSettings::gAdsBannerUnitId)},
      {"gAdsRewardUnitId", Text(BuildSettings::gAdsRewardUnitId)},
      {"gAdsRewardUnitIdForPrompt", Text(BuildSettings::gAdsRewardUnitIdForPrompt)},
      {"gAdRewardUnitId", Text(BuildSettings::gAdRewardUnitId)},
      {"gAdRewardUnitIdForUnlock", Text(BuildSettings::gAdRewardUnitIdForUnlock)},
      {"gStoreDetailsLink", Text(BuildSettings::gStoreDetailsLink)},
      {"gStoreWebPageLink", Text(BuildSettings::gStoreWebPageLink)},
      {"gStorePublisherSearchLink", Text(BuildSettings::gStorePublisherSearchLink)},
      {"gApplicationId", Text(BuildSettings::gApplicationId)},
      {"gPublisherName", Text(BuildSettings::gPublisherName)},
      {"gEncyclopediaBaseAddress", Text(BuildSettings::gEncyclopediaBaseAddress)},
      {"gPaymentApp", Flag(CommonLib::gPaymentApp)},
      {"gRemoveBannerAdsStarNum", Number(CommonLib::gRemoveBannerAdsStarNum)},
      {"gLevelCount", Numbers(CommonLib::gLevelCount, 1, kMostLevels, kMostLevels)},
      {"gLevelOneByOne", Flag(CommonLib::gLevelOneByOne)},
      {"gLevelTypeOneByOne", Flag(CommonLib::gLevelTypeOneByOne)},
      {"gOpenNextLevelMiniScore", Number(CommonLib::gOpenNextLevelMiniScore)},
      {"gUnlockLevelStarNum", Number(CommonLib::gUnlockLevelStarNum)},
      {"gUnlockLevelStarAddNum", Number(CommonLib::gUnlockLevelStarAddNum)},
      {"gTargetFrameRate", Number(CommonLib::gTargetFrameRate, -1000, 1000)},
      {"gGuiDialogTitleHeightScale", Fraction(CommonLib::gGuiDialogTitleHeightScale)},
      {"gGuiDialogButtonHeightScale", Fraction(CommonLib::gGuiDialogButtonHeightScale)},
      {"gAddOneStarScore", Number(ScoreboardSceneLib::gAddOneStarScore)},
      {"gRewardAddStarNum", Numbers(ScoreboardSceneLib::gRewardAddStarNum, 0, kLargestNumber)},
      {"gUnlockStarNum", Number(ScoreboardSceneLib::gUnlockStarNum, 0)},
      {"gRewardMaxTimesForUnlock", Number(ScoreboardSceneLib::gRewardMaxTimesForUnlock, 0, lastFrameStyle + 1)},
      {"gWatchAdsUnlockArrayForChooseWordRect",
       Numbers(ScoreboardSceneLib::gWatchAdsUnlockArrayForChooseWordRect, 0, lastFrameStyle)},
  };
}

}  // namespace

int BuildSettings::ApplySettingsText(const std::string& text, const std::string& source) {
  // The false argument makes the parser return a discarded value on bad syntax instead of
  // throwing, so a broken file ends in the warning below.
  Json document = Json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    engine::Log::Warning("settings: " + source + " is not a JSON object; defaults kept");
    return 0;
  }
  const std::map<std::string, Setter> setters = Setters();
  int applied = 0;
  // When a name occurs twice in the text, the parsed object holds only its last value, so a name
  // is applied and counted at most once.
  for (const auto& [name, value] : document.items()) {
    auto setter = setters.find(name);
    if (setter == setters.end()) {
      engine::Log::Warning("settings: " + source + ": unknown setting " + name + " ignored");
      continue;
    }
    std::string refusal = setter->second(value);
    if (refusal.empty()) {
      ++applied;
    } else {
      engine::Log::Warning("settings: " + source + ": " + name + " " + refusal + "; default kept");
    }
  }
  return applied;
}

int BuildSettings::ApplySettingsFile(const std::string& dataFolder) {
  const std::string path = dataFolder + "/settings.json";
  std::ifstream file(path, std::ios::binary);
  // The file is optional, so one that cannot be opened gives 0 without a log line. An empty file
  // does open, fails to parse and is logged.
  if (!file) return 0;
  std::ostringstream text;
  text << file.rdbuf();
  return ApplySettingsText(text.str(), path);
}

std::string BuildSettings::ArticleLink(const std::string& title) {
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test. An empty title yields the base address alone.
  if (title.rfind("http", 0) == 0) return title;
  return gEncyclopediaBaseAddress + title;
}
