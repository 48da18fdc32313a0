#pragma once
// The quiz content: one row per picture, in a Traditional and a Simplified Chinese variant.
//
// Columns: 0 the picture's file name (the resource is "MainScene/" + name; also its key in
// BookRecord), 1 the area (province-level division, "" for the one "ALL_" row), 2 the
// place name the player composes after the area, 3 the Chinese Wikipedia article title
// in Simplified Chinese ("_" for blanks; a title beginning with "http" is a full link).
// Columns 0 and 3 are the same in both variants. The answer is column 1 + column 2.
//
// Rows are stored by picture group: "02_" 0-17, "03_" 18-40, "04_" 41-54, "01_" 55-59,
// "05_" 60-68, "06_" 69-82, "ALL_" 83.

#include <string>
#include <string_view>
#include <vector>

using PictureGrid = std::vector<std::vector<std::string>>;

namespace PictureCatalog {

inline constexpr int kRowCount = 84;
inline constexpr int kColumnCount = 4;
inline constexpr int kFileNameColumn = 0;
inline constexpr int kAreaColumn = 1;
inline constexpr int kNameColumn = 2;
inline constexpr int kArticleColumn = 3;

// A new 84 x 4 grid of the Traditional (true) or the Simplified Chinese variant.
PictureGrid Build(bool traditional);
// Column 0 of every row, in row order (the same in both variants).
std::vector<std::string> FileNames();

}  // namespace PictureCatalog
