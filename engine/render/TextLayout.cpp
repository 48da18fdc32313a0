#include "engine/render/TextLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string_view>
#include <utility>

#include "engine/core/Context.h"
#include "engine/core/Utf8.h"

namespace engine {

namespace {

struct RasterCount {
  std::uint64_t labels = 0;
};
std::uint64_t& RasterCounter() { return Context::Current().Get<RasterCount>().labels; }

bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool IsClosingPunct(char32_t c) {
  static constexpr std::u32string_view kClosing = U"，。！？、；：）」』】》〉…’”．,.!?;:)]}%";
  return kClosing.find(c) != std::u32string_view::npos;
}

bool IsOpeningPunct(char32_t c) {
  static constexpr std::u32string_view kOpening = U"（「『【《〈‘“([{";
  return kOpening.find(c) != std::u32string_view::npos;
}

enum class UnitKind { Word, Cjk, Space, Newline };

struct Unit {
  UnitKind kind;
  int span;
  std::string text;
  char32_t first = 0;
  char32_t last = 0;
  int width = 0;
};

// The font of each span, by the span's index.
using SpanFonts = std::vector<TTF_Font*>;

SpanFonts FontsOf(FontLibrary& fonts, const std::vector<TextSpan>& spans) {
  SpanFonts out;
  out.reserve(spans.size());
  for (const TextSpan& span : spans) out.push_back(fonts.Get(span.size, span.bold));
  return out;
}

// The fonts a size is tried in: opening a font costs about as much as measuring a line in
// it, and a size that does not fit is never drawn. Spans of one size and weight at the
// top share a measuring font, which changes size with them; more kinds of span than the
// library keeps measuring fonts for are measured in their own fonts.
SpanFonts TrialFontsOf(FontLibrary& fonts, const std::vector<TextSpan>& original, const std::vector<TextSpan>& spans) {
  std::vector<std::pair<int, bool>> kinds;
  SpanFonts out;
  out.reserve(spans.size());
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const std::pair<int, bool> kind{original[i].size, spans[i].bold};
    auto slot = std::find(kinds.begin(), kinds.end(), kind);
    if (slot == kinds.end()) {
      if (kinds.size() == FontLibrary::kMeasuringSlots) return FontsOf(fonts, spans);
      slot = kinds.insert(kinds.end(), kind);
    }
    out.push_back(fonts.Measuring(static_cast<int>(slot - kinds.begin()), spans[i].size, spans[i].bold));
  }
  return out;
}

int Measure(TTF_Font* font, const std::string& text) {
  int w = 0, h = 0;
  if (!font || text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) < 0) return 0;
  return w;
}

// Text widths, each font and text measured once: shaping a text is the dear part of a
// layout, and a layout meets the same spaces and words again (and a run of one word).
class Widths {
 public:
  int Of(TTF_Font* font, const std::string& text) {
    auto [it, added] = known_.try_emplace({font, text}, 0);
    if (added) it->second = Measure(font, text);
    return it->second;
  }

 private:
  std::map<std::pair<TTF_Font*, std::string>, int> known_;
};

std::vector<Unit> SplitUnits(const std::vector<TextSpan>& spans) {
  std::vector<Unit> units;
  for (int si = 0; si < static_cast<int>(spans.size()); ++si) {
    std::string_view text = spans[si].text;
    std::size_t pos = 0;
    while (pos < text.size()) {
      std::size_t start = pos;
      char32_t c = Utf8::Next(text, pos);
      UnitKind kind = c == '\n' ? UnitKind::Newline : (c == ' ' || c == '\t') ? UnitKind::Space
                      : IsCjk(c) ? UnitKind::Cjk : UnitKind::Word;
      if (c == '\r') continue;
      bool extends = !units.empty() && units.back().span == si && units.back().kind == kind &&
                     (kind == UnitKind::Word || kind == UnitKind::Space);
      if (extends) {
        units.back().text.append(text.substr(start, pos - start));
        units.back().last = c;
      } else {
        units.push_back({kind, si, std::string(text.substr(start, pos - start)), c, c, 0});
      }
    }
  }
  return units;
}

bool BreakAllowedBefore(const Unit& prev, const Unit& unit) {
  if (unit.kind == UnitKind::Space || prev.kind == UnitKind::Space) return true;
  if (unit.kind == UnitKind::Newline || prev.kind == UnitKind::Newline) return true;
  if (IsClosingPunct(unit.first) || IsOpeningPunct(prev.last)) return false;
  return unit.kind == UnitKind::Cjk || prev.kind == UnitKind::Cjk;
}

// A word of closing marks only ("?", "!!").
bool IsMarksOnly(const Unit& unit) {
  if (unit.kind != UnitKind::Word) return false;
  std::size_t pos = 0;
  while (pos < unit.text.size())
    if (!IsClosingPunct(Utf8::Next(unit.text, pos))) return false;
  return true;
}

// Where a break is allowed before each unit. The game's texts write " ?" and " !!" after
// a word; a line that begins with the mark alone reads as a fault, so the space and the
// mark stay with the word.
std::vector<bool> BreakOpportunities(const std::vector<Unit>& units) {
  std::vector<bool> allowed(units.size(), true);
  for (std::size_t i = 1; i < units.size(); ++i) allowed[i] = BreakAllowedBefore(units[i - 1], units[i]);
  for (std::size_t i = 2; i < units.size(); ++i) {
    const Unit& before = units[i - 2];
    if (units[i - 1].kind == UnitKind::Space && IsMarksOnly(units[i]) && before.kind != UnitKind::Space &&
        before.kind != UnitKind::Newline)
      allowed[i - 1] = allowed[i] = false;
  }
  return allowed;
}

// Splits a word unit into one unit per character (for a word wider than the line).
std::vector<Unit> SplitCharacters(const Unit& unit, const SpanFonts& fonts, Widths& widths) {
  std::vector<Unit> out;
  TTF_Font* font = fonts[unit.span];
  std::size_t pos = 0;
  while (pos < unit.text.size()) {
    std::size_t start = pos;
    char32_t c = Utf8::Next(unit.text, pos);
    Unit piece{UnitKind::Word, unit.span, unit.text.substr(start, pos - start), c, c, 0};
    piece.width = widths.Of(font, piece.text);
    out.push_back(std::move(piece));
  }
  return out;
}

struct LineBuilder {
  std::vector<std::vector<Unit>> lines{{}};
  // Per line: the span of the line break that ends it (or began it, for the last line),
  // which sizes the line when it is empty.
  std::vector<int> breakSpans{0};
  int width = 0;  // of the current line, trailing spaces included

  bool Empty() const { return lines.back().empty(); }
  void Add(const Unit& u) {
    lines.back().push_back(u);
    width += u.width;
  }
  void NewLine() {
    auto& line = lines.back();
    while (!line.empty() && line.back().kind == UnitKind::Space) line.pop_back();
    lines.emplace_back();
    breakSpans.push_back(breakSpans.back());
    width = 0;
  }
};

struct LineMetrics {
  int ascent = 0;
  int height = 0;
};

// A line is as tall as the tallest font on it; an empty line as the font of the newline
// that made it.
LineMetrics MetricsOf(const std::vector<Unit>& line, int breakSpan, const SpanFonts& fonts) {
  LineMetrics m;
  for (auto& u : line)
    if (TTF_Font* font = fonts[u.span]) {
      m.ascent = std::max(m.ascent, TTF_FontAscent(font));
      m.height = std::max(m.height, TTF_FontLineSkip(font));
    }
  if (line.empty())
    if (TTF_Font* font = fonts[breakSpan]) m.ascent = TTF_FontAscent(font), m.height = TTF_FontLineSkip(font);
  return m;
}

// Phase 1 is SplitUnits: the text as units (words, spaces, newlines).
// Phase 2: atoms, the runs of units with no break allowed between them.
std::vector<std::vector<Unit>> Atoms(const std::vector<Unit>& units) {
  std::vector<std::vector<Unit>> atoms;
  const std::vector<bool> breakBefore = BreakOpportunities(units);
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (i == 0 || breakBefore[i]) atoms.emplace_back();
    atoms.back().push_back(units[i]);
  }
  return atoms;
}

// Phase 3: atoms onto lines of at most wrapWidth (<= 0: only at newlines); a word wider
// than a whole line is broken between its characters. Units are measured in their span's
// font only when lines wrap (otherwise their widths decide nothing). With maxHeight >= 0
// it gives up (false) once the lines ended so far, with the line a wrap begins, are taller
// than that.
bool WrapIntoLines(std::vector<std::vector<Unit>>& atoms, const SpanFonts& fonts, Widths& widths, int wrapWidth,
                   int maxHeight, LineBuilder& builder) {
  bool wrappedStart = false;  // the current line began at a wrap: its leading spaces go
  int endedHeight = 0;        // of the lines before the current one, which no longer change
  // After a line ends; `next`: the font of the unit a wrap moves onto the line begun, which
  // is at least as tall as that font's lines (null after a newline: the line may stay empty).
  auto tooTall = [&](TTF_Font* next) {
    if (maxHeight < 0) return false;
    const std::size_t ended = builder.lines.size() - 1;
    endedHeight += MetricsOf(builder.lines[ended - 1], builder.breakSpans[ended - 1], fonts).height;
    return endedHeight + (next ? TTF_FontLineSkip(next) : 0) > maxHeight;
  };
  for (auto& atom : atoms) {
    if (wrapWidth > 0)
      for (auto& u : atom)
        if (u.kind != UnitKind::Newline) u.width = widths.Of(fonts[u.span], u.text);
    const Unit& head = atom.front();
    if (head.kind == UnitKind::Newline) {
      builder.breakSpans.back() = head.span;
      builder.NewLine();
      if (tooTall(nullptr)) return false;
      wrappedStart = false;
      continue;
    }
    if (head.kind == UnitKind::Space) {
      if (!(wrappedStart && builder.Empty())) builder.Add(head);
      continue;
    }
    int atomWidth = 0;
    for (auto& u : atom) atomWidth += u.width;
    // A held-on " ?" may stick out past the line; only a word too wide is broken up.
    int wordWidth = atomWidth;
    if (atom.size() >= 3 && atom[atom.size() - 2].kind == UnitKind::Space && IsMarksOnly(atom.back()))
      wordWidth -= atom.back().width + atom[atom.size() - 2].width;
    if (wrapWidth > 0 && !builder.Empty() && builder.width + atomWidth > wrapWidth) {
      builder.NewLine();
      if (tooTall(fonts[head.span])) return false;
      wrappedStart = true;
    }
    if (wrapWidth > 0 && wordWidth > wrapWidth) {
      for (auto& u : atom) {
        std::vector<Unit> pieces =
            u.kind == UnitKind::Word ? SplitCharacters(u, fonts, widths) : std::vector<Unit>{u};
        for (auto& piece : pieces) {
          if (!builder.Empty() && builder.width + piece.width > wrapWidth) {
            builder.NewLine();
            // A space that begins a line may go again with the line's end.
            if (tooTall(piece.kind == UnitKind::Space ? nullptr : fonts[piece.span])) return false;
            wrappedStart = true;
          }
          builder.Add(piece);
        }
      }
      continue;
    }
    for (auto& u : atom) builder.Add(u);
  }
  auto& last = builder.lines.back();
  while (!last.empty() && last.back().kind == UnitKind::Space) last.pop_back();
  return true;
}

// Phase 4: each line as runs of one span, measured as drawn, stacked from the top. With
// maxWidth >= 0 it gives up (false) at the first line wider than that.
bool StackLines(const LineBuilder& builder, const SpanFonts& fonts, Widths& widths, int maxWidth, TextLayout& layout) {
  int top = 0;
  for (std::size_t li = 0; li < builder.lines.size(); ++li) {
    LayoutLine line;
    for (auto& u : builder.lines[li]) {
      if (!line.runs.empty() && line.runs.back().span == u.span) {
        line.runs.back().text += u.text;
      } else {
        line.runs.push_back({u.span, u.text, 0, 0});
      }
    }
    int x = 0;
    for (auto& run : line.runs) {
      run.x = x;
      run.width = widths.Of(fonts[run.span], run.text);
      x += run.width;
    }
    const LineMetrics metrics = MetricsOf(builder.lines[li], builder.breakSpans[li], fonts);
    line.width = x;
    line.ascent = metrics.ascent;
    line.height = metrics.height;
    line.top = top;
    top += metrics.height;
    layout.width = std::max(layout.width, line.width);
    layout.lines.push_back(std::move(line));
    if (maxWidth >= 0 && layout.width > maxWidth) return false;
  }
  layout.height = top;
  return true;
}

// The layout of the atoms, or false as soon as it is sure not to fit within the limits
// (< 0: none), when `layout` is left unfinished.
bool LayoutAtoms(std::vector<std::vector<Unit>>& atoms, const SpanFonts& fonts, int wrapWidth, float align, int maxWidth,
                 int maxHeight, TextLayout& layout) {
  layout = {};
  Widths widths;
  LineBuilder lines;
  if (!WrapIntoLines(atoms, fonts, widths, wrapWidth, maxHeight, lines)) return false;
  if (!StackLines(lines, fonts, widths, maxWidth, layout)) return false;
  // Phase 5: each line placed within the widest by the alignment.
  for (auto& line : layout.lines) line.x = static_cast<int>(std::lround((layout.width - line.width) * align));
  return true;
}

}  // namespace

TextLayout LayoutText(FontLibrary& fonts, const std::vector<TextSpan>& spans, int wrapWidth, float align) {
  TextLayout layout;
  if (spans.empty()) return layout;
  std::vector<std::vector<Unit>> atoms = Atoms(SplitUnits(spans));
  LayoutAtoms(atoms, FontsOf(fonts, spans), wrapWidth, align, -1, -1, layout);
  return layout;
}

// The first size from the top that fits, each size tried in turn: a text's width need not
// grow with its size by whole pixels (hinting, shaping), nor its lines with its width, so
// no size is skipped. A size that will not fit is left as soon as that is sure; only the
// size chosen is laid out whole.
int FitText(FontLibrary& fonts, std::vector<TextSpan>& spans, int baseSize, int minSize, int wrapWidth, int maxWidth,
            int maxHeight, float align, TextLayout& layout) {
  return FitTextFrom(fonts, spans, baseSize, minSize, baseSize, std::numeric_limits<int>::max(), wrapWidth, maxWidth,
                     maxHeight, align, layout);
}

namespace {

// Every span's size scaled by size / baseSize, from its size at the base.
void ScaleSpans(const std::vector<TextSpan>& original, int baseSize, int size, std::vector<TextSpan>& spans) {
  for (std::size_t i = 0; i < spans.size(); ++i)
    spans[i].size = std::max(1, static_cast<int>(std::lround(original[i].size * static_cast<double>(size) / baseSize)));
}

}  // namespace

int FitTextFrom(FontLibrary& fonts, std::vector<TextSpan>& spans, int baseSize, int minSize, int from, int count,
                int wrapWidth, int maxWidth, int maxHeight, float align, TextLayout& layout) {
  std::vector<TextSpan> original = spans;
  const int top = std::max(1, baseSize);
  minSize = std::clamp(minSize, 1, top);
  int size = std::clamp(from, minSize, top);
  // The units are the same at every size; only their widths change.
  std::vector<std::vector<Unit>> atoms = Atoms(SplitUnits(spans));
  for (; count > 0; --size, --count) {
    ScaleSpans(original, top, size, spans);
    layout = {};
    // Most texts fit at their own size: it is tried in the fonts it is drawn in, and the
    // sizes below in measuring fonts.
    const bool drawnFonts = size == top;
    const SpanFonts trialFonts = drawnFonts ? FontsOf(fonts, spans) : TrialFontsOf(fonts, original, spans);
    const bool within = spans.empty() || LayoutAtoms(atoms, trialFonts, wrapWidth, align, std::max(0, maxWidth),
                                                     std::max(0, maxHeight), layout);
    const bool fits = within && layout.height <= maxHeight && layout.width <= maxWidth;
    if (fits || size <= minSize) {
      // The size chosen is laid out whole in the fonts it is drawn in, which then know its
      // glyphs' advances.
      if (!within || !drawnFonts) LayoutAtoms(atoms, FontsOf(fonts, spans), wrapWidth, align, -1, -1, layout);
      return size;
    }
  }
  return 0;
}

TextLayout LayoutTextAt(FontLibrary& fonts, std::vector<TextSpan>& spans, int baseSize, int size, int wrapWidth,
                        float align) {
  const std::vector<TextSpan> original = spans;
  ScaleSpans(original, std::max(1, baseSize), size, spans);
  return LayoutText(fonts, spans, wrapWidth, align);
}

namespace {

// Straight-alpha "over" of a white coverage surface tinted by `tint` onto `dst`. Over a
// clear pixel (most of a label) the result depends on the coverage alone: each coverage's
// is worked out once a call.
void CompositeOver(SDL_Surface* dst, SDL_Surface* src, int dx, int dy, Color tint) {
  SurfacePtr converted;
  if (src->format->format != SDL_PIXELFORMAT_ARGB8888) {
    converted.reset(SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!converted) return;
    src = converted.get();
  }
  const float tr = std::clamp(tint.r, 0.0f, 1.0f) * 255, tg = std::clamp(tint.g, 0.0f, 1.0f) * 255,
              tb = std::clamp(tint.b, 0.0f, 1.0f) * 255, ta = std::clamp(tint.a, 0.0f, 1.0f);
  // Rounds half away from zero like std::lround, without a library call per channel:
  // every value here is at least 0, and a float plus 0.5 is exact as a double.
  auto round = [](float v) { return static_cast<std::uint8_t>(static_cast<double>(v) + 0.5); };
  // `d`: R, G, B, A bytes. False where the source covers nothing.
  auto over = [&](std::uint32_t coverage, std::uint8_t* d) {
    float sa = static_cast<float>(coverage) / 255.0f * ta;
    if (sa <= 0) return false;
    float da = d[3] / 255.0f;
    float oa = sa + da * (1 - sa);
    auto mix = [&](float s, std::uint8_t dch) { return round((s * sa + dch * da * (1 - sa)) / oa); };
    d[0] = mix(tr, d[0]);
    d[1] = mix(tg, d[1]);
    d[2] = mix(tb, d[2]);
    d[3] = round(oa * 255);
    return true;
  };
  struct OverClear {
    bool known = false, covers = false;
    std::uint8_t rgba[4] = {};
  };
  std::array<OverClear, 256> overClear;
  for (int y = 0; y < src->h; ++y) {
    int ty = dy + y;
    if (ty < 0 || ty >= dst->h) continue;
    auto* srow = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(src->pixels) + y * src->pitch);
    auto* drow = static_cast<std::uint8_t*>(dst->pixels) + ty * dst->pitch;
    for (int x = 0; x < src->w; ++x) {
      int tx = dx + x;
      if (tx < 0 || tx >= dst->w) continue;
      const std::uint32_t coverage = srow[x] >> 24;
      if (coverage == 0) continue;
      std::uint8_t* d = drow + tx * 4;
      if (d[3] != 0) {
        over(coverage, d);
        continue;
      }
      // A clear pixel's colour bytes take no part: its alpha weighs them by nothing.
      OverClear& clear = overClear[coverage];
      if (!clear.known) {
        clear.known = true;
        clear.covers = over(coverage, clear.rgba);
      }
      if (clear.covers) std::memcpy(d, clear.rgba, 4);
    }
  }
}

void DrawRuns(FontLibrary& fonts, const std::vector<TextSpan>& spans, const TextLayout& layout, SDL_Surface* target,
              int padding, int outline, const Color* fixedColor) {
  for (const auto& line : layout.lines) {
    for (const auto& run : line.runs) {
      const TextSpan& span = spans[run.span];
      TTF_Font* font = fonts.Get(span.size, span.bold, outline);
      TTF_Font* plain = fonts.Get(span.size, span.bold);
      if (!font || !plain || run.text.empty()) continue;
      SurfacePtr glyphs(TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255}));
      if (!glyphs) continue;
      int x = padding + line.x + run.x - outline;
      int y = padding + line.top + line.ascent - TTF_FontAscent(plain) - outline;
      CompositeOver(target, glyphs.get(), x, y, fixedColor ? *fixedColor : span.color);
    }
  }
}

}  // namespace

LabelImage RasterizeLabel(FontLibrary& fonts, const std::vector<TextSpan>& spans, const TextLayout& layout,
                          const LabelStyle& style) {
  LabelImage image;
  if (layout.width <= 0 || layout.height <= 0) return image;
  ++RasterCounter();
  int outline = std::clamp(style.outline, 0, 64);
  image.padding = outline;
  // Guards against absurd labels; a label this large is a layout fault, not text to show.
  image.width = std::min(layout.width + 2 * outline, 8192);
  image.height = std::min(layout.height + 2 * outline, 8192);
  image.fill = MakeRgbaSurface(image.width, image.height);
  if (style.wantGlyphs) {
    if (outline > 0) {
      image.outline = MakeRgbaSurface(image.width, image.height);
      DrawRuns(fonts, spans, layout, image.outline.get(), outline, outline, &style.outlineColor);
    }
    const Color white = Color::White();
    DrawRuns(fonts, spans, layout, image.fill.get(), outline, 0, &white);
    for (const auto& line : layout.lines) {
      for (const auto& run : line.runs) {
        const TextSpan& span = spans[run.span];
        TTF_Font* font = fonts.Get(span.size, span.bold);
        if (!font) continue;
        int baseline = outline + line.top + line.ascent;
        std::size_t pos = 0;
        int left = 0;
        while (pos < run.text.size()) {
          char32_t c = Utf8::Next(run.text, pos);
          int right = Measure(font, run.text.substr(0, pos));
          int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
          bool ink = c > ' ' && TTF_GlyphMetrics32(font, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &advance) == 0 &&
                     maxy > miny;
          if (ink) {
            float x = static_cast<float>(outline + line.x + run.x + left);
            image.glyphs.push_back({{x, static_cast<float>(baseline - maxy), static_cast<float>(right - left),
                                     static_cast<float>(maxy - miny)},
                                    span.color});
          }
          left = right;
        }
      }
    }
  } else {
    if (outline > 0) DrawRuns(fonts, spans, layout, image.fill.get(), outline, outline, &style.outlineColor);
    DrawRuns(fonts, spans, layout, image.fill.get(), outline, 0, nullptr);
  }
  return image;
}

std::uint64_t LabelRasterCount() { return RasterCounter(); }

}  // namespace engine
