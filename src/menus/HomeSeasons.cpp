/*
 * Tells whether a date lies in a music season, from a fixed range for Christmas and from a table
 * of New Year's days for the Chinese one.
 */
#include "src/menus/HomeSeasons.h"

#include <array>
#include <chrono>

namespace HomeSeasons {

namespace {

constexpr int kFirstYear = 2014;
// One entry per year from kFirstYear: month digit followed by two day digits.
constexpr std::array<int, 43> kChineseNewYear{
    131, 219, 208, 128, 216, 205, 125, 212, 201, 122, 210, 129, 217, 206, 126, 213, 203, 123, 211, 131, 219, 208,
    128, 215, 204, 124, 212, 201, 122, 210, 130, 217, 206, 126, 214, 202, 123, 211, 201, 219, 208, 128, 215};

std::chrono::sys_days Day(int year, int month, int day) {
  return std::chrono::sys_days{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                               std::chrono::day{static_cast<unsigned>(day)}};
}

}  // namespace

std::optional<int> ChineseNewYear(int year) {
  const int index = year - kFirstYear;
  // Valid indexes run from 0 for 2014 to 42 for 2056.
  if (index < 0 || index >= static_cast<int>(kChineseNewYear.size())) return std::nullopt;
  return kChineseNewYear[static_cast<std::size_t>(index)];
}

bool IsChristmasSeason(int month, int day) {
  const int monthDay = month * 100 + day;
  return monthDay >= 1201 && monthDay <= 1225;
}

bool IsChineseNewYearSeason(int year, int month, int day) {
  const std::optional<int> newYear = ChineseNewYear(year);
  if (!newYear) return false;
  // Counting real days keeps the distance right across a month's end. For 2024 the entry is 210,
  // so 21 January gives -20 and counts, 20 January gives -21 and does not, and 14 February gives
  // 4, the last day.
  const auto days = (Day(year, month, day) - Day(year, *newYear / 100, *newYear % 100)).count();
  return days >= -20 && days <= 4;
}

}  // namespace HomeSeasons
