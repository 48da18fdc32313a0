/*
 * Splits marked-up text into styled spans in one pass from left to right. ParseRichText cuts the
 * text at '<' and '>', ParseTag judges what lies between, and a stack per tag kind holds the
 * styles now in force. Whatever is not accepted as a tag is appended as plain text, so no
 * character of the input is lost.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

// Returns -1 for a character that is no hex digit, which ParseHexColor takes as failure.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

enum class TagKind { None, Color, Bold, Size };

struct Tag {
  TagKind kind = TagKind::None;
  bool closing = false;
  Color color;
  int size = 0;
};

// Strips one pair of matching quotes; a lone or mismatched quote stays and makes the value fail to
// parse later.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '\'' || v.front() == '"') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

// `body` is what lies between '<' and '>'.
Tag ParseTag(std::string_view body) {
  Tag tag;
  auto simple = [](TagKind kind, bool closing) {
    Tag t;
    t.kind = kind;
    t.closing = closing;
    return t;
  };
  if (body == "b") return simple(TagKind::Bold, false);
  if (body == "/b") return simple(TagKind::Bold, true);
  if (body == "/color") return simple(TagKind::Color, true);
  if (body == "/size") return simple(TagKind::Size, true);
  if (body.starts_with("color=")) {
    // A bad colour leaves the kind at None, so the caller shows the tag as text.
    if (ParseHexColor(Unquote(body.substr(6)), tag.color)) tag.kind = TagKind::Color;
    return tag;
  }
  if (body.starts_with("size=")) {
    std::string_view v = Unquote(body.substr(5));
    int n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // The number must use up the whole value: "20px" stops before the end and is refused, as are 0
    // and 1001.
    if (ec == std::errc() && end == v.data() + v.size() && n > 0 && n <= 1000) {
      tag.kind = TagKind::Size;
      tag.size = n;
    }
  }
  return tag;
}

}  // namespace

bool ParseHexColor(std::string_view hex, Color& out) {
  if (hex.empty() || hex.front() != '#' || (hex.size() != 7 && hex.size() != 9)) return false;
  // Alpha starts at 255 and keeps that value when just six digits are given.
  int channels[4] = {255, 255, 255, 255};
  for (std::size_t i = 1; i < hex.size(); i += 2) {
    int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    // Positions 1, 3, 5 and 7 map to channels 0 to 3: "#FF8000" gives 255, 128 and 0.
    channels[(i - 1) / 2] = hi * 16 + lo;
  }
  // Written after all digits have passed, so a failed parse leaves `out` untouched.
  out = {channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f};
  return true;
}

std::vector<TextSpan> ParseRichText(std::string_view text, bool richText, Color baseColor, bool baseBold, int baseSize,
                                    float sizeScale) {
  std::vector<TextSpan> spans;
  // The bottom entry of each stack is the base style and is never popped, so back() is always
  // valid.
  std::vector<Color> colors{baseColor};
  std::vector<bool> bolds{baseBold};
  std::vector<int> sizes{baseSize};
  auto append = [&](std::string_view piece) {
    if (piece.empty()) return;
    TextSpan style{{}, colors.back(), bolds.back(), sizes.back()};
    // Joins text to the previous span when the style is the same, as after "<b></b>" or a rejected
    // tag.
    if (!spans.empty() && spans.back().color == style.color && spans.back().bold == style.bold &&
        spans.back().size == style.size) {
      spans.back().text.append(piece);
      return;
    }
    style.text = std::string(piece);
    spans.push_back(std::move(style));
  };
  if (!richText) {
    append(text);
    return spans;
  }
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t open = text.find('<', pos);
    if (open == std::string_view::npos) {
      append(text.substr(pos));
      break;
    }
    append(text.substr(pos, open - pos));
    std::size_t close = text.find('>', open + 1);
    std::size_t nextOpen = text.find('<', open + 1);
    // In "1 < 2 <b>x</b>" another '<' comes before the first '>', so the first one is text and the
    // search resumes right after it.
    if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
      // A '<' that opens no tag is a character like any other.
      append(text.substr(open, 1));
      pos = open + 1;
      continue;
    }
    Tag tag = ParseTag(text.substr(open + 1, close - open - 1));
    bool applied = true;
    switch (tag.kind) {
      case TagKind::Color:
        // With just the base entry left there is nothing to close, and the closing tag becomes
        // text.
        if (tag.closing) applied = colors.size() > 1 && (colors.pop_back(), true);
        else colors.push_back(tag.color);
        break;
      case TagKind::Bold:
        if (tag.closing) applied = bolds.size() > 1 && (bolds.pop_back(), true);
        else bolds.push_back(true);
        break;
      case TagKind::Size:
        // Rounded to whole pixels and at least 1: size 15 at scale 1.5 is 22.5 and becomes 23.
        if (tag.closing) applied = sizes.size() > 1 && (sizes.pop_back(), true);
        else sizes.push_back(std::max(1, static_cast<int>(std::lround(tag.size * sizeScale))));
        break;
      case TagKind::None:
        applied = false;
        break;
    }
    if (!applied) append(text.substr(open, close - open + 1));
    pos = close + 1;
  }
  return spans;
}

}  // namespace engine
