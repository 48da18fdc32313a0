#pragma once
// Text is UTF-8 everywhere, engine and game alike; this is its one decoder. Every "length" and "character" the game counts is a Unicode
// code point, never a byte: use these helpers wherever text is measured, cut or indexed.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Utf8 {

// Number of code points. Invalid bytes count as one character each.
std::size_t Length(std::string_view text);
// The code points of `text`, each as its own UTF-8 string.
std::vector<std::string> Characters(std::string_view text);
// The character at code-point index `index`, or "" when out of range.
std::string CharAt(std::string_view text, std::size_t index);
// Code points [start, start + count) (count clamped to the end).
std::string Substring(std::string_view text, std::size_t start, std::size_t count = std::string_view::npos);
// Decodes the character at byte offset `pos` and moves `pos` past it; an invalid or
// truncated sequence decodes as U+FFFD and moves one byte. `pos` < text.size().
char32_t Next(std::string_view text, std::size_t& pos);
// Decodes to UTF-32 (invalid bytes become U+FFFD).
std::u32string Decode(std::string_view text);
std::string Encode(char32_t codePoint);
// Code-point index of the first occurrence of `needle` at or after `from`, or npos.
std::size_t Find(std::string_view text, std::string_view needle, std::size_t from = 0);

}  // namespace engine::Utf8
