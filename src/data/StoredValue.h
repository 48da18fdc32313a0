#pragma once
// Reading what a file holds. A stored value the game cannot use (NULL, text, a real, a
// number past the int range or outside the field's own range, a column the table lacks)
// gives the field's default with one log line, and the rest of the read goes on: one odd
// value must never cost the values beside it, the star balance least of all.

#include <climits>
#include <string_view>

#include "src/data/Sqlite.h"

// The value of `column` in the reader's current row of `table` when it is an int within
// [min, max], else `fallback`.
int StoredInt(const db::DataReader& reader, std::string_view table, std::string_view column, int fallback,
              int min = INT_MIN, int max = INT_MAX);
