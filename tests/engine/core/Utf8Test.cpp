/*
 * Checks that decoding, counting and stepping through UTF-8 text agree, for sound and broken input
 * alike.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Utf8.h"

namespace {

using namespace engine;

// The one decoder: malformed input never reads past the end and costs one U+FFFD per bad byte.
TEST(Utf8, DecodesWellFormedAndMalformedText) {
  struct Case {
    const char* what;
    // One literal is split as "a\x80" "b" because a hex escape swallows every hex digit after it,
    // and b is one.
    std::string text;
    std::u32string decoded;
  } cases[] = {
      {"ascii", "Ab", U"Ab"},
      {"two, three and four bytes", "é天\xF0\x9F\x8C\x8F", U"é天\U0001F30F"},
      {"a stray continuation byte", "a\x80" "b", U"a\uFFFDb"},
      {"a lead byte cut off at the end", "天\xE5\xA4", U"天\uFFFD\uFFFD"},
      {"a lead byte followed by ascii", "\xE5" "a", U"\uFFFDa"},
      {"no such lead byte", "\xF8\xFF", U"\uFFFD\uFFFD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8::Decode(c.text), c.decoded) << c.what;
    EXPECT_EQ(Utf8::Length(c.text), c.decoded.size()) << c.what;
    std::size_t pos = 0, count = 0;
    // Ends only if every Next moves pos forward; the check after it shows that the last step did
    // not overshoot the text.
    while (pos < c.text.size()) {
      Utf8::Next(c.text, pos);
      ++count;
    }
    EXPECT_EQ(pos, c.text.size()) << c.what;
    EXPECT_EQ(count, c.decoded.size()) << c.what;
  }
}

}  // namespace
