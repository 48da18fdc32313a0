/*
 * Measures, cuts, searches, decodes and encodes UTF-8 by code point. All walks over text step by
 * SequenceLength, directly or through Characters and Next, so they agree on where characters
 * begin, malformed bytes included.
 */
#include "engine/core/Utf8.h"

namespace engine::Utf8 {
namespace {

// Length in bytes of the sequence starting at text[i]; 1 for an invalid lead or a
// truncated sequence, so malformed input never reads past the end.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
  auto lead = static_cast<unsigned char>(text[i]);
  // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. A stray
  // continuation byte matches no pattern and gives 0, which the next line turns into 1.
  std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || i + n > text.size()) return 1;
  for (std::size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
  return n;
}

}  // namespace

std::size_t Length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); i += SequenceLength(text, i)) ++count;
  return count;
}

std::vector<std::string> Characters(std::string_view text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = SequenceLength(text, i);
    out.emplace_back(text.substr(i, n));
    i += n;
  }
  return out;
}

std::string CharAt(std::string_view text, std::size_t index) { return Substring(text, index, 1); }

std::string Substring(std::string_view text, std::size_t start, std::size_t count) {
  std::size_t i = 0, cp = 0;
  // A start past the end leaves the loop at text.size(), and the result is empty.
  while (i < text.size() && cp < start) {
    i += SequenceLength(text, i);
    ++cp;
  }
  std::size_t begin = i;
  std::size_t taken = 0;
  // Stops at the end of the text too, which is what makes the default count of npos work.
  while (i < text.size() && taken < count) {
    i += SequenceLength(text, i);
    ++taken;
  }
  return std::string(text.substr(begin, i - begin));
}

char32_t Next(std::string_view text, std::size_t& pos) {
  std::size_t n = SequenceLength(text, pos);
  auto lead = static_cast<unsigned char>(text[pos]);
  char32_t cp;
  if (n == 1) {
    // Length 1 with a high lead byte can only mean malformed input.
    cp = lead < 0x80 ? lead : 0xFFFD;
  } else {
    // The mask keeps the lead's payload bits, four of them for n = 3. E2 82 AC gives 0x2, then
    // 0x82, then 0x20AC.
    cp = lead & (0xFF >> (n + 1));
    for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[pos + k]) & 0x3F);
  }
  pos += n;
  return cp;
}

std::u32string Decode(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) out.push_back(Next(text, i));
  return out;
}

std::string Encode(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // U+00E9 becomes C3 A9: the top bits go into the lead, the low six into the continuation byte.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::size_t Find(std::string_view text, std::string_view needle, std::size_t from) {
  auto chars = Characters(text);
  auto want = Characters(needle);
  // An empty needle matches at `from` itself, up to and including the end of the text.
  if (want.empty()) return from <= chars.size() ? from : std::string_view::npos;
  // Written as a sum because subtracting the size of a longer needle would wrap around.
  for (std::size_t i = from; i + want.size() <= chars.size(); ++i) {
    bool match = true;
    for (std::size_t k = 0; k < want.size() && match; ++k) match = chars[i + k] == want[k];
    if (match) return i;
  }
  return std::string_view::npos;
}

}  // namespace engine::Utf8
