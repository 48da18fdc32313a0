/*
 * Paints water drops and bubbles as small lenses over a picture. A drop's size, rounded to whole
 * pixels, picks a stamp of precomputed texels, and drawing looks up, shades, lights and mixes one
 * source pixel per texel. Stamps are made on demand while drawing, or a few rows at a time ahead
 * of need. For a drop with an id that lies wholly inside, the colours also go into a shared
 * buffer, so a later frame with the same placement and picture skips the lens work. Slots there
 * are freed only by ForgetUndrawn, which belongs after a frame's drops are drawn.
 */
#include "engine/render/postprocess/DropLens.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/render/postprocess/Pixel.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// Adds `add` to each channel, each stopping at 255 (the alpha lane of `add` is 0).
inline std::uint32_t AddSaturated(std::uint32_t a, std::uint32_t add) {
  // The low seven bits of each lane are added apart from the top bit, so no sum spills into the
  // next lane.
  const std::uint32_t low = (a & 0x7F7F7F7Fu) + (add & 0x7F7F7F7Fu);
  const std::uint32_t high = (a ^ add) & 0x80808080u;
  // A lane overflows when both top bits are set, or when one is and the low sum carries into it:
  // 200 + 100 gives low 0xAC and high 0x80, so the lane carries and becomes 255.
  const std::uint32_t carry = ((a & add) | (low & high)) & 0x80808080u;  // lanes past 255
  return (low ^ high) | ((carry >> 7) * 0xFFu);
}

}  // namespace

// The right and bottom ends are exclusive. A drop wholly off the target gives a box whose start is
// not before its end, which Draw tests with Empty.
PixelBox BoxOf(const DropShape& d, int width, int height) {
  float ry = d.radius * d.stretch;
  return {std::max(0, static_cast<int>(std::floor(d.x - d.radius))), std::max(0, static_cast<int>(std::floor(d.y - ry))),
          std::min(width, static_cast<int>(std::ceil(d.x + d.radius)) + 1),
          std::min(height, static_cast<int>(std::ceil(d.y + ry)) + 1)};
}

// Stretch is kept in hundredths, so radius 12.4 with stretch 1.25 becomes {12, 125}. The radius is
// at least 1, which leaves radius 0 free to mean "nothing shown" in a fresh slot.
DropPainter::Key DropPainter::KeyOf(const DropShape& d) {
  return {std::max(1, static_cast<int>(std::lround(d.radius))), static_cast<int>(std::lround(d.stretch * 100)), d.bubble};
}

namespace {
// Rows run from minus this to plus this. Radius 12 at stretch 125 gives 15, plus one spare row, so
// 16.
int HalfHeight(int radius, int stretch) { return static_cast<int>(std::ceil(radius * stretch / 100.0f)) + 1; }
}  // namespace

// Resumable: `making.y` is advanced by reference, so a later call goes on at the row where this
// one stopped. The budget is tested only between rows, so a call may exceed it by part of a row
// but never leaves a row half made. SIZE_MAX finishes the look in one go.
bool DropPainter::MakeRows(Making& making, std::size_t texels) const {
  const Key& key = making.key;
  std::vector<Texel>& stamp = making.look.texels;
  const float radius = static_cast<float>(key.radius), ry = radius * key.stretch / 100.0f;
  // Water turns the picture over and shrinks it; a bubble magnifies it.
  const float lens = key.bubble ? 0.45f : -0.55f;
  // Negative is up, as y grows downwards: at radius 40 the middle of a drop shows the pixel 10
  // above it.
  const float lift = key.bubble ? 0 : -0.25f * radius;  // a drop shows more of what is above it
  const float lx = -0.42f, ly = -0.58f, lz = 0.7f;     // light from the upper left, towards the viewer
  const float edge = radius / 1.5f;                    // anti-aliased over 1.5 pixels
  const int xr = key.radius + 1, yr = HalfHeight(key.radius, key.stretch);
  if (stamp.empty()) stamp.reserve(static_cast<std::size_t>(2 * xr + 1) * (2 * yr + 1));
  const std::size_t start = stamp.size();
  for (int& y = making.y; y <= yr; ++y) {
    if (stamp.size() - start >= texels) return false;
    for (int x = -xr; x <= xr; ++x) {
      float dx = x / radius, dy = y / ry, d2 = dx * dx + dy * dy;
      if (d2 >= 1) continue;
      // The drop is treated as a dome of unit height: (dx, dy, h) is its surface normal, and its
      // dot product with the light direction, raised to the 24th power below, gives a small sharp
      // highlight.
      float h = std::sqrt(1 - d2);
      float s = std::max(0.0f, dx * lx + dy * ly + h * lz);
      float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
      float light = s16 * s8 * 235, shade = 1;
      int blue = 0;
      if (key.bubble) {
        float rim = d2 * d2;
        rim *= rim * rim;  // d^12: a thin bright ring
        light += rim * 170;
        blue = 12;
      } else {
        shade = 0.7f + 0.3f * h;
        if (dy > 0.35f) light += (dy - 0.35f) * d2 * 90;  // light gathered at the lower rim
      }
      Texel t;
      t.dx = static_cast<std::int16_t>(x);
      t.dy = static_cast<std::int16_t>(y);
      // Offsets are from the centre, so a negative lens flips them: in a water drop the texel 20
      // to the right sees the pixel 11 to the left.
      t.sx = static_cast<std::int16_t>(pixel::Round(dx * radius * lens));
      t.sy = static_cast<std::int16_t>(pixel::Round(dy * ry * lens + lift));
      t.shade = static_cast<std::uint8_t>(pixel::Round(shade * 255));
      const int l = static_cast<int>(std::min(255.0f, light));
      t.light = static_cast<std::uint32_t>(l) << pixel::kRedShift | static_cast<std::uint32_t>(l) << pixel::kGreenShift |
                static_cast<std::uint32_t>(std::min(255, l + blue)) << pixel::kBlueShift;
      // (1 - d) * radius is the distance to the rim in pixels, and coverage is whole from 1.5
      // pixels inwards. At radius 15 and d = 0.95 it is half, 128.
      t.coverage = static_cast<std::uint16_t>(pixel::Round(std::min(1.0f, (1 - std::sqrt(d2)) * edge) * 256));
      stamp.push_back(t);
    }
  }
  return true;
}

// Relies on MakeRows having pushed the texels row by row, left to right: a change of dy starts a
// new row, and the texels of a row have consecutive dx because an ellipse has no gaps.
void DropPainter::Finish(Look& look, int yr) {
  const std::vector<Texel>& stamp = look.texels;
  look.rows.reserve(static_cast<std::size_t>(2 * yr + 1));
  for (std::uint32_t i = 0; i < stamp.size(); ++i) {
    const Texel& t = stamp[i];
    if (look.rows.empty() || look.rows.back().dy != t.dy) look.rows.push_back({t.dy, t.dx, i, 0, 0, 0});
    ++look.rows.back().count;
  }
  for (Row& row : look.rows) {
    auto solid = [&](std::uint32_t k) { return stamp[row.first + k].coverage >= 256; };
    // a and b close in on the first and last whole texel. With none they meet at the row's end, an
    // empty run; a run broken by a partial texel is dropped, leaving 0 to 0, so that the copy in
    // Draw never covers a texel that needs mixing.
    std::uint32_t a = 0, b = row.count;
    while (a < b && !solid(a)) ++a;
    while (b > a && !solid(b - 1)) --b;
    bool whole = true;
    for (std::uint32_t k = a; k < b; ++k) whole = whole && solid(k);
    if (whole) {
      row.solid0 = a;
      row.solid1 = b;
    }
  }
  for (const Texel& t : stamp) {
    // Both boxes start at the centre and have exclusive ends, so they always contain or touch the
    // centre, even for a look without texels.
    look.reach = {std::min(look.reach.x0, static_cast<int>(t.dx)), std::min(look.reach.y0, static_cast<int>(t.dy)),
                  std::max(look.reach.x1, t.dx + 1), std::max(look.reach.y1, t.dy + 1)};
    look.sees = {std::min(look.sees.x0, static_cast<int>(t.sx)), std::min(look.sees.y0, static_cast<int>(t.sy)),
                 std::max(look.sees.x1, t.sx + 1), std::max(look.sees.y1, t.sy + 1)};
  }
}

// Clearing happens before the new look is added, so the total can pass the limit by that one look.
// It also invalidates every reference Stamp returned earlier; a caller must not hold one across
// another Stamp or MakeAhead.
DropPainter::Look& DropPainter::Keep(Making& making) {
  // Huge screens make huge drops: the kept looks stay bounded, made again when needed.
  constexpr std::size_t kMaxKeptTexels = 4'000'000;
  if (keptTexels_ > kMaxKeptTexels) {
    stamps_.clear();
    keptTexels_ = 0;
  }
  Finish(making.look, HalfHeight(making.key.radius, making.key.stretch));
  keptTexels_ += making.look.texels.size();
  return stamps_[making.key] = std::move(making.look);
}

// The look is looked up first, so Keep is reached only for a key that has none and its texels are
// counted once.
const DropPainter::Look& DropPainter::Stamp(const Key& key) {
  auto found = stamps_.find(key);
  if (found != stamps_.end()) return found->second;
  // One being made ahead is finished; another is left where it stands.
  if (making_ && making_->key == key) {
    MakeRows(*making_, SIZE_MAX);
    Look& look = Keep(*making_);
    making_.reset();
    return look;
  }
  Making now{key, -HalfHeight(key.radius, key.stretch), {}};
  MakeRows(now, SIZE_MAX);
  return Keep(now);
}

// At most one look is worked on per call. Shapes whose looks exist are skipped, and once the
// unfinished look has been advanced the call returns, even if budget is left.
void DropPainter::MakeAhead(const std::vector<DropShape>& shapes, std::size_t texels) {
  for (const DropShape& shape : shapes) {
    const Key key = KeyOf(shape);
    if (stamps_.count(key)) continue;
    if (!making_) making_ = Making{key, -HalfHeight(key.radius, key.stretch), {}};
    if (making_->key != key) continue;  // one at a time, finished before the next
    if (MakeRows(*making_, texels)) {
      Keep(*making_);
      making_.reset();
    }
    return;
  }
}

// Takes one of three paths: replay of the stored colours, a clipped loop with checks per texel, or
// the fast row loop. The last two compute the same colours, and the fast one also stores them when
// the drop can be kept.
void DropPainter::Draw(RenderTarget& target, const std::vector<std::uint32_t>& source, const DropShape& d,
                       std::optional<std::uint64_t> picture) {
  if (d.radius < 0.5f || d.alpha <= 0) return;
  const int width = target.Width(), height = target.Height();
  PixelBox box = BoxOf(d, width, height);
  if (box.Empty()) return;
  const Key key = KeyOf(d);
  const int cx = static_cast<int>(std::lround(d.x)), cy = static_cast<int>(std::lround(d.y));
  // 256 stands for opaque, so that coverage 256 at full alpha gives (256 * 256) >> 8 = 256, a
  // whole weight, and half alpha gives 128.
  const int alpha = static_cast<int>(d.alpha * 256);
  constexpr std::uint32_t kAlpha = 0xFFu << pixel::kAlphaShift;
  const Look& look = Stamp(key);
  // Every pixel it writes is one of its look's, inside the target.
  std::uint32_t* out = target.PixelsIn({std::max(0, cx + look.reach.x0), std::max(0, cy + look.reach.y0),
                                        std::min(width, cx + look.reach.x1), std::min(height, cy + look.reach.y1)});
  // A drop wholly inside the picture whose lens sees only inside its box needs no edge
  // checks (nor clamping of what it sees).
  const bool inside = cx + look.reach.x0 >= 0 && cy + look.reach.y0 >= 0 && cx + look.reach.x1 <= width &&
                      cy + look.reach.y1 <= height && cx + look.sees.x0 >= box.x0 && cy + look.sees.y0 >= box.y0 &&
                      cx + look.sees.x1 <= box.x1 && cy + look.sees.y1 <= box.y1;
  const std::vector<Texel>& stamp = look.texels;
  std::uint32_t* colors = nullptr;
  if (d.id != 0 && inside && picture) {
    Shown& kept = ShownOf(d.id);
    kept.drawn = true;
    // A fresh slot has radius 0 in its key and so never matches. Alpha is not compared, since the
    // stored colours are from before fading.
    if (kept.key == key && kept.cx == cx && kept.cy == cy && kept.width == width && kept.picture == *picture &&
        kept.count == stamp.size()) {
      // As last frame: only the mixing over what is under it, and where nothing shows
      // through, a copy.
      const std::uint32_t* color = colors_.data() + kept.offset;
      for (const Row& row : look.rows) {
        std::uint32_t* line = out + static_cast<std::size_t>(cy + row.dy) * width + (cx + row.dx);
        const std::uint32_t* shown = color + row.first;
        const Texel* texel = stamp.data() + row.first;
        // Under full alpha even the solid run must be mixed; the run is then empty and the second
        // mix covers the row.
        const std::uint32_t solid0 = alpha >= 256 ? row.solid0 : 0, solid1 = alpha >= 256 ? row.solid1 : 0;
        auto mix = [&](std::uint32_t from, std::uint32_t to) {
          for (std::uint32_t k = from; k < to; ++k) {
            const int w = (texel[k].coverage * alpha) >> 8;
            line[k] = w >= 256 ? shown[k] : pixel::Mix(line[k], shown[k], w);
          }
        };
        mix(0, solid0);
        std::memcpy(line + solid0, shown + solid0, static_cast<std::size_t>(solid1 - solid0) * 4);
        mix(solid1, row.count);
      }
      return;
    }
    kept.key = key;
    kept.cx = cx;
    kept.cy = cy;
    kept.width = width;
    kept.picture = *picture;
    // Room is made before the pointer is taken, because Reserve may move or grow the buffer. The
    // loops below then fill every colour, as only an inside drop gets here.
    Reserve(kept, static_cast<std::uint32_t>(stamp.size()));
    colors = colors_.data() + kept.offset;
  }
  auto texel = [&](std::size_t i, std::uint32_t& p, std::uint32_t seenRaw) {
    const Texel& t = stamp[i];
    // The + 1 turns shade 255 into 256, a factor of one after the shift by 8.
    std::uint32_t seen = pixel::Scale(seenRaw, t.shade + 1);
    std::uint32_t drawn = t.light == 0 ? seen : (AddSaturated(seen, t.light) & ~kAlpha) | (p & kAlpha);
    if (colors) colors[i] = drawn;
    const int w = (t.coverage * alpha) >> 8;
    p = w >= 256 ? drawn : pixel::Mix(p, drawn, w);
  };
  if (!inside) {
    for (std::size_t i = 0; i < stamp.size(); ++i) {
      const Texel& t = stamp[i];
      int x = cx + t.dx, y = cy + t.dy;
      if (x < 0 || y < 0 || x >= width || y >= height) continue;
      // The source is only promised to hold the picture inside the box, so what is seen is clamped
      // to it; the box is not empty here, which the clamp needs.
      const int sx = std::clamp(cx + t.sx, box.x0, box.x1 - 1), sy = std::clamp(cy + t.sy, box.y0, box.y1 - 1);
      texel(i, out[static_cast<std::size_t>(y) * width + x], source[static_cast<std::size_t>(sy) * width + sx]);
    }
    return;
  }
  // Inside the picture, row by row: four neighbouring texels at once where the lanes allow.
  const std::uint32_t* seenAt = source.data() + static_cast<std::size_t>(cy) * width + cx;
  for (const Row& row : look.rows) {
    std::uint32_t* line = out + static_cast<std::size_t>(cy + row.dy) * width + (cx + row.dx);
    std::uint32_t k = 0;
#if defined(__SSE2__)
    for (; k + 4 <= row.count; k += 4) {
      const Texel* t = stamp.data() + row.first + k;
      alignas(16) std::uint32_t seen[4], light[4];
      alignas(16) std::int32_t shade[4], weight[4];
      for (int j = 0; j < 4; ++j) {
        // sy may be negative, hence the signed row offset from the centre pixel.
        seen[j] = seenAt[static_cast<std::ptrdiff_t>(t[j].sy) * width + t[j].sx];
        light[j] = t[j].light;
        shade[j] = t[j].shade + 1;
        weight[j] = (t[j].coverage * alpha) >> 8;
      }
      const __m128i zero = _mm_setzero_si128(), alphaMask = _mm_set1_epi32(static_cast<int>(kAlpha));
      // Per-pixel numbers spread over the pixel's four 16-bit channel lanes: low two pixels, high two.
      auto lanes = [](const std::int32_t* v, __m128i& lo, __m128i& hi) {
        const __m128i w16 = _mm_packs_epi32(_mm_load_si128(reinterpret_cast<const __m128i*>(v)), _mm_setzero_si128());
        const __m128i pairs = _mm_unpacklo_epi16(w16, w16);  // w0 w0 w1 w1 w2 w2 w3 w3
        lo = _mm_unpacklo_epi32(pairs, pairs);
        hi = _mm_unpackhi_epi32(pairs, pairs);
      };
      __m128i shadeLo, shadeHi, wLo, wHi;
      lanes(shade, shadeLo, shadeHi);
      lanes(weight, wLo, wHi);
      const __m128i vSeen = _mm_load_si128(reinterpret_cast<const __m128i*>(seen));
      const __m128i vOut = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + k));
      const __m128i vLight = _mm_load_si128(reinterpret_cast<const __m128i*>(light));
      // Scale, keeping the seen pixel's alpha.
      const __m128i scaled = _mm_packus_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(vSeen, zero), shadeLo), 8),
                                              _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(vSeen, zero), shadeHi), 8));
      const __m128i seenScaled = _mm_or_si128(_mm_andnot_si128(alphaMask, scaled), _mm_and_si128(alphaMask, vSeen));
      // The light added (each channel stopping at 255) with the alpha of what is under it.
      const __m128i lit = _mm_or_si128(_mm_andnot_si128(alphaMask, _mm_adds_epu8(seenScaled, vLight)), _mm_and_si128(alphaMask, vOut));
      // Matches the scalar branch: an unlit texel keeps the alpha of the seen pixel, a lit one
      // that of the pixel under it.
      const __m128i unlit = _mm_cmpeq_epi32(vLight, zero);
      const __m128i drawn = _mm_or_si128(_mm_and_si128(unlit, seenScaled), _mm_andnot_si128(unlit, lit));
      if (colors) _mm_storeu_si128(reinterpret_cast<__m128i*>(colors + row.first + k), drawn);
      // Mixed over what is under it by the weight, its alpha kept; whole weight: the drawn pixel.
      const __m128i v256 = _mm_set1_epi16(256);
      // The sum is at most 255 * 256 = 65280, so it fits an unsigned 16-bit lane. Under 100, over
      // 200 and weight 64 give (19200 + 12800) >> 8 = 125.
      auto half = [&](__m128i under, __m128i over, __m128i w) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(under, _mm_sub_epi16(v256, w)), _mm_mullo_epi16(over, w)), 8);
      };
      const __m128i mixed = _mm_packus_epi16(half(_mm_unpacklo_epi8(vOut, zero), _mm_unpacklo_epi8(drawn, zero), wLo),
                                             half(_mm_unpackhi_epi8(vOut, zero), _mm_unpackhi_epi8(drawn, zero), wHi));
      const __m128i kept = _mm_or_si128(_mm_andnot_si128(alphaMask, mixed), _mm_and_si128(alphaMask, vOut));
      // A whole weight takes the drawn pixel with its own alpha, where a mix would keep the alpha
      // underneath.
      const __m128i whole = _mm_cmpgt_epi32(_mm_load_si128(reinterpret_cast<const __m128i*>(weight)), _mm_set1_epi32(255));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(line + k), _mm_or_si128(_mm_and_si128(whole, drawn), _mm_andnot_si128(whole, kept)));
    }
#endif
    // The last texels of a row, up to three, or the entire row without SSE2.
    for (; k < row.count; ++k) {
      const Texel& t = stamp[row.first + k];
      texel(row.first + k, line[k], seenAt[static_cast<std::ptrdiff_t>(t.sy) * width + t.sx]);
    }
  }
}

namespace {
// The mask is a power of two less one. The multiplier is odd, so ids that differ in the masked
// bits still land on different entries.
std::size_t Hashed(std::uint32_t id, std::size_t mask) { return (id * 0x9E3779B1u) & mask; }
}  // namespace

// Linear probing, which ends because the table always has empty entries. It does not look for the
// id first, so each slot may be entered only once.
void DropPainter::Index(std::uint32_t slot) {
  const std::size_t mask = index_.size() - 1;
  std::size_t at = Hashed(shown_[slot].id, mask);
  while (index_[at] != 0) at = (at + 1) & mask;
  index_[at] = slot + 1;
}

// The reference points into shown_ and lasts until a new slot is added.
DropPainter::Shown& DropPainter::ShownOf(std::uint32_t id) {
  if (!index_.empty()) {
    const std::size_t mask = index_.size() - 1;
    for (std::size_t at = Hashed(id, mask); index_[at] != 0; at = (at + 1) & mask)
      if (shown_[index_[at] - 1].id == id) return shown_[index_[at] - 1];
  }
  std::uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(shown_.size());
    shown_.emplace_back();
    // Room for every slot is taken here, so later pushes in ForgetUndrawn and Compact do not
    // allocate.
    free_.reserve(shown_.capacity());
    byOffset_.reserve(shown_.capacity());
  }
  Shown& shown = shown_[slot];
  shown.id = id;
  shown.key = {0, 0, false};
  // The rebuild enters the new slot too, as its id is already set. With 3 slots a table of 4 is
  // too small and becomes 16.
  if (index_.size() < 2 * shown_.size()) {
    index_.assign(std::bit_ceil(4 * shown_.size()), 0);
    for (std::uint32_t s = 0; s < shown_.size(); ++s)
      if (shown_[s].id != 0) Index(s);
  } else {
    Index(slot);
  }
  return shown;
}

void DropPainter::Reserve(Shown& shown, std::uint32_t count) {
  if (shown.count == count) return;
  // Its old colours are given up first, so that Compact does not carry them along.
  shown.count = 0;
  if (colorsUsed_ + count > colors_.size()) {
    Compact();
    if (colorsUsed_ + count > colors_.size()) colors_.resize(std::max<std::size_t>(2 * colors_.size(), colorsUsed_ + count));
  }
  shown.offset = colorsUsed_;
  shown.count = count;
  colorsUsed_ += count;
}

// Going by rising offset, each run moves only towards the front, over space already vacated. With
// a free run of 10 at 0, a run of 30 at 10 and one of 20 at 50, the latter two end up at 0 and 30,
// and 50 colours are in use.
void DropPainter::Compact() {
  byOffset_.clear();
  for (std::uint32_t slot = 0; slot < shown_.size(); ++slot) {
    if (shown_[slot].id == 0) shown_[slot].count = 0;
    if (shown_[slot].count > 0) byOffset_.push_back(slot);
  }
  std::sort(byOffset_.begin(), byOffset_.end(), [&](std::uint32_t a, std::uint32_t b) { return shown_[a].offset < shown_[b].offset; });
  colorsUsed_ = 0;
  for (std::uint32_t slot : byOffset_) {
    Shown& shown = shown_[slot];
    std::memmove(colors_.data() + colorsUsed_, colors_.data() + shown.offset, static_cast<std::size_t>(shown.count) * 4);
    shown.offset = colorsUsed_;
    colorsUsed_ += shown.count;
  }
}

// The table is emptied and refilled rather than having single entries removed, since a hole would
// cut the probe chain of ids stored after it. A freed slot keeps its room in colors_ until
// Compact, so a new drop with as many texels can take it over.
void DropPainter::ForgetUndrawn() {
  std::fill(index_.begin(), index_.end(), 0);
  for (std::uint32_t slot = 0; slot < shown_.size(); ++slot) {
    Shown& shown = shown_[slot];
    if (shown.id != 0 && !shown.drawn) {
      shown.id = 0;
      free_.push_back(slot);
    }
    shown.drawn = false;
    if (shown.id != 0) Index(slot);
  }
}

}  // namespace engine
