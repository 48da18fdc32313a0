#pragma once
// Stored counts and balances can hold anything a file ever held: adding to them stops at
// the ends of int instead of wrapping round.

#include <climits>

constexpr int AddSaturating(int value, int amount) {
  if (amount > 0 && value > INT_MAX - amount) return INT_MAX;
  if (amount < 0 && value < INT_MIN - amount) return INT_MIN;
  return value + amount;
}
