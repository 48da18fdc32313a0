#pragma once
// What any run of the game must leave behind, checked by the built-in monkey at its end:
// an intact database whose stored star balance is the one the game plays with.

#include <string>

// Empty when all holds; else what does not, in one line.
std::string CheckStoredProgress();
