#pragma once
// The calendar of the seasonal music: the Christmas weeks and the days around the Chinese
// New Year, when the home scene switches to the seasonal piece once a year.

#include <optional>

namespace HomeSeasons {

// The Chinese New Year's day of `year` as month * 100 + day (210 is 10 February); none
// for a year the table does not cover (before 2014, after 2056).
std::optional<int> ChineseNewYear(int year);

// 1 to 25 December.
bool IsChristmasSeason(int month, int day);

// From 20 days before the Chinese New Year's day of that year to 4 days after it; false
// for a year outside the table.
bool IsChineseNewYearSeason(int year, int month, int day);

}  // namespace HomeSeasons
