#include "engine/render/postprocess/FrostController.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/core/Inspect.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/postprocess/Pixel.h"

namespace engine {

namespace {

// Smooth value noise over a wrapping lattice of `cells` x `cells` spanning `size` pixels.
class TileNoise {
 public:
  TileNoise(int size, int cells, XorShift128& random) : size_(size), cells_(cells), lattice_(static_cast<std::size_t>(cells) * cells) {
    for (float& v : lattice_) v = random.Value();
  }
  float At(float x, float y) const {
    float gx = x * cells_ / size_, gy = y * cells_ / size_;
    int x0 = static_cast<int>(std::floor(gx)), y0 = static_cast<int>(std::floor(gy));
    float fx = gx - x0, fy = gy - y0;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float top = L(x0, y0) + (L(x0 + 1, y0) - L(x0, y0)) * fx;
    float bottom = L(x0, y0 + 1) + (L(x0 + 1, y0 + 1) - L(x0, y0 + 1)) * fx;
    return top + (bottom - top) * fy;
  }

 private:
  float L(int i, int j) const {
    i = ((i % cells_) + cells_) % cells_;
    j = ((j % cells_) + cells_) % cells_;
    return lattice_[static_cast<std::size_t>(j * cells_ + i)];
  }
  int size_, cells_;
  std::vector<float> lattice_;
};

std::int8_t ToInt8(float v) { return static_cast<std::int8_t>(std::clamp(v, -127.0f, 127.0f)); }


}  // namespace

const FrostFill* FrostController::Fill() const {
  for (GameObject* child : Owner().Children())
    if (auto* f = child->GetComponent<FrostFill>(); f && f->IsActiveAndEnabled()) return f;
  return nullptr;
}

void FrostController::Awake() {
  if (pattern_.empty()) BuildPattern();
}

void FrostController::Update() {
  const FrostFill* fill = Fill();
  if (!IsPlaying() || !fill || growth_ >= 1) return;
  growth_ = fill->growSeconds > 0 ? std::min(1.0f, growth_ + Time::Delta() / fill->growSeconds) : 1;
}

bool FrostController::Active() const { return IsPlaying() && Opacity() > 0 && growth_ > 0 && Fill(); }

bool FrostController::Animated() const { return growth_ < 1; }

std::uint64_t FrostController::Revision() const {
  std::uint64_t h = pixel::HashMix(ScreenEffectController::Revision(), growth_ >= 1);
  if (const FrostFill* f = Fill()) {
    h = pixel::HashMix(h, std::bit_cast<std::uint32_t>(f->distortion));
    h = pixel::HashMix(h, std::bit_cast<std::uint32_t>(f->blur));
    h = pixel::HashMix(h, std::bit_cast<std::uint32_t>(f->reach));
  }
  return h;
}

void FrostController::BuildPattern() {
  XorShift128 random(0xF205u);
  TileNoise coarse(kTile, 3, random), fine(kTile, 8, random), feathers(kTile, 10, random), hair(kTile, 28, random),
      bend(kTile, 18, random);
  std::vector<float> bendField(static_cast<std::size_t>(kTile) * kTile);
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) bendField[static_cast<std::size_t>(y) * kTile + x] = bend.At(static_cast<float>(x), static_cast<float>(y));
  auto bendAt = [&](int x, int y) { return bendField[static_cast<std::size_t>(y & (kTile - 1)) * kTile + (x & (kTile - 1))]; };
  pattern_.resize(static_cast<std::size_t>(kTile) * kTile);
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      Texel& t = pattern_[static_cast<std::size_t>(y) * kTile + x];
      float fx = static_cast<float>(x), fy = static_cast<float>(y);
      t.ragged = static_cast<std::uint8_t>((coarse.At(fx, fy) * 0.6f + fine.At(fx, fy) * 0.4f) * 255);
      // Feathers: thin bright ridges of noise at two sizes.
      float r1 = 1 - std::abs(2 * feathers.At(fx, fy) - 1), r2 = 1 - std::abs(2 * hair.At(fx, fy) - 1);
      float r1p = r1 * r1 * r1, r2p = r2 * r2;
      r2p *= r2p;
      float c = r1p * r1p * 0.7f + r2p * r2p * 0.5f;
      t.crystal = static_cast<std::uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255);
      t.bendX = ToInt8((bendAt(x + 2, y) - bendAt(x - 2, y)) * 127 * 3);
      t.bendY = ToInt8((bendAt(x, y + 2) - bendAt(x, y - 2)) * 127 * 3);
      t.scatterX = ToInt8(random.Range(-127.0f, 127.0f));
      t.scatterY = ToInt8(random.Range(-127.0f, 127.0f));
    }
}

std::vector<std::int16_t> FrostController::Shifts(int width, const FrostFill& fill) const {
  // Bend (distortion) and scatter (blur) of each texel, in whole pixels.
  const float bend = std::max(0.0f, fill.distortion) * 6 * width / 1080.0f / 127;
  const float scatter = std::max(0.0f, fill.blur) * width / 127;
  std::vector<std::int16_t> shift(pattern_.size() * 2);
  for (std::size_t i = 0; i < pattern_.size(); ++i) {
    const Texel& t = pattern_[i];
    shift[2 * i] = static_cast<std::int16_t>(pixel::Round(t.bendX * bend + t.scatterX * scatter));
    shift[2 * i + 1] = static_cast<std::int16_t>(pixel::Round(t.bendY * bend + t.scatterY * scatter));
  }
  return shift;
}

void FrostController::SetSeen(Cell& c, const std::vector<std::int16_t>& shift, int width, int height) {
  const std::size_t ti = static_cast<std::size_t>(c.y & (kTile - 1)) * kTile + (c.x & (kTile - 1));
  c.seenX = static_cast<std::uint16_t>(std::clamp(c.x + shift[2 * ti], 0, width - 1));
  c.seenY = static_cast<std::uint16_t>(std::clamp(c.y + shift[2 * ti + 1], 0, height - 1));
}

void FrostController::Bend(const FrostFill& fill) {
  const std::vector<std::int16_t> shift = Shifts(cellsWidth_, fill);
  for (Cell& c : cells_) {
    SetSeen(c, shift, cellsWidth_, cellsHeight_);
    c.ice = {};
    c.stale = false;
  }
  std::fill(blocks_.begin(), blocks_.end(), 0);
  iceKey_.reset();
  frostedKey_.reset();
  runsMade_ = false;
  cellsDistortion_ = fill.distortion;
  cellsBlur_ = fill.blur;
}

void FrostController::BuildCells(int width, int height, const FrostFill& fill) {
  if (pattern_.empty()) BuildPattern();
  cells_.clear();
  cells_.reserve(static_cast<std::size_t>(width / 2 + 1) * (height / 2 + 1));
  const float reach = std::clamp(fill.reach, 0.0f, 1.0f);
  // Field 0 to 255: 255 at the edges, falling inwards over half the short side, ragged.
  const float halfShort = 0.5f * static_cast<float>(std::min(width, height));
  const int perPixel = std::max(1, static_cast<int>(std::lround(255 * 256 / halfShort)));  // x256
  constexpr int kRagged = 115;  // field units the raggedness moves the front either way
  const int lowest = static_cast<int>((1 - reach) * 255);
  // Beyond this distance from every edge the field never rises above `lowest`.
  const int reachPixels = ((255 - lowest + kRagged) << 8) / perPixel + 2;
  const std::vector<std::int16_t> shift = Shifts(width, fill);
  // One cell per 2 x 2 pixels: the ice's look changes slowly across the picture.
  auto add = [&](int x, int y, int edge) {
    std::size_t ti = static_cast<std::size_t>(y & (kTile - 1)) * kTile + (x & (kTile - 1));
    const Texel& t = pattern_[ti];
    int field = pixel::Clamp8(255 - ((edge * perPixel) >> 8) + ((t.ragged - 128) * kRagged >> 7));
    if (field <= lowest) return;
    Cell c;
    c.x = static_cast<std::uint16_t>(x);
    c.y = static_cast<std::uint16_t>(y);
    SetSeen(c, shift, width, height);
    c.field = static_cast<std::uint8_t>(field);
    // Whiter towards the edge and on the feathers.
    c.white = static_cast<std::uint8_t>(std::min(240, 50 + (field * 120 >> 8) + (t.crystal * 110 >> 8)));
    cells_.push_back(c);
  };
  const int band = std::min(reachPixels, (width + 1) / 2);
  rowStart_.clear();
  for (int y = 0; y < height; y += 2) {
    rowStart_.push_back(static_cast<std::uint32_t>(cells_.size()));
    const int edgeY = std::min(y, height - 1 - y);
    if (edgeY < reachPixels) {
      for (int x = 0; x < width; x += 2) add(x, y, std::min({edgeY, x, width - 1 - x}));
      continue;
    }
    // Away from the top and bottom only the side bands can be frosted.
    for (int x = 0; x < band; x += 2) add(x, y, x);
    for (int x = std::max(band, width - band) & ~1; x < width; x += 2) add(x, y, width - 1 - x);
  }
  rowStart_.push_back(static_cast<std::uint32_t>(cells_.size()));
  // Cells by field, so that as the front moves only those it passes are visited.
  fieldStart_.fill(0);
  for (const Cell& c : cells_) ++fieldStart_[c.field + 1u];
  for (std::size_t v = 1; v < fieldStart_.size(); ++v) fieldStart_[v] += fieldStart_[v - 1];
  byField_.resize(cells_.size());
  std::array<std::uint32_t, 257> next = fieldStart_;
  for (std::size_t i = 0; i < cells_.size(); ++i) byField_[next[cells_[i].field]++] = static_cast<std::uint32_t>(i);
  std::fill(std::begin(lastCover_), std::end(lastCover_), 0);
  iceKey_.reset();
  frostedKey_.reset();
  runsMade_ = false;
  blocksPerRow_ = (width + kBlock - 1) / kBlock;
  blocks_.assign(static_cast<std::size_t>(blocksPerRow_) * ((height + 1) / 2), 0);
  cellsWidth_ = width;
  cellsHeight_ = height;
  cellsDistortion_ = fill.distortion;
  cellsBlur_ = fill.blur;
  cellsReach_ = fill.reach;
}

inline bool FrostController::CoverPart(const Cell& c, const std::uint32_t* in, std::uint32_t* out) const {
  if (c.cover == 0 || c.cover >= 256 || c.ice[0] == 0 || c.x + 1 >= cellsWidth_ || c.y + 1 >= cellsHeight_) return false;
  const std::size_t at = static_cast<std::size_t>(c.y) * cellsWidth_ + c.x, below = at + static_cast<std::size_t>(cellsWidth_);
  std::uint32_t was[4], now[4];
  std::memcpy(was, in + at, 8);
  std::memcpy(was + 2, in + below, 8);
  pixel::Mix4(was, c.ice.data(), c.cover, now);
  std::memcpy(out + at, now, 8);
  std::memcpy(out + below, now + 2, 8);
  return true;
}

void FrostController::UpdateCover(const int (&cover)[256], const std::uint32_t* picture) {
  coverMoved_ = false;
  for (int v = 0; v < 256; ++v) {
    if (cover[v] == lastCover_[v]) continue;
    lastCover_[v] = cover[v];
    runsMade_ = false;
    coverMoved_ = true;
    for (std::uint32_t k = fieldStart_[static_cast<std::size_t>(v)]; k < fieldStart_[static_cast<std::size_t>(v) + 1]; ++k) {
      Cell& c = cells_[byField_[k]];
      c.cover = static_cast<std::uint16_t>(cover[v]);
      if (!picture) continue;
      std::uint8_t& block = blocks_[static_cast<std::size_t>(c.y / 2) * blocksPerRow_ + c.x / kBlock];
      if (block & kRead) {
        if (!CoverPart(c, picture, frosted_.data())) Cover(c, picture, picture, frosted_.data());
      } else {
        c.stale = true;
        block |= kStale;
      }
    }
  }
}

void FrostController::Refresh(std::size_t block, std::uint32_t cell, std::uint32_t cellEnd, int x1, const std::uint32_t* picture) {
  if (!(blocks_[block] & kStale)) return;
  blocks_[block] &= static_cast<std::uint8_t>(~kStale);
  for (std::uint32_t c = cell; c < cellEnd && cells_[c].x < x1; ++c)
    if (cells_[c].stale) {
      cells_[c].stale = false;
      if (!CoverPart(cells_[c], picture, frosted_.data())) Cover(cells_[c], picture, picture, frosted_.data());
    }
}

void FrostController::Cover(Cell& c, const std::uint32_t* picture, const std::uint32_t* in, std::uint32_t* out) const {
  const int width = cellsWidth_;
  const int cx = c.x, cy = c.y, cover = c.cover;
  const std::size_t at = static_cast<std::size_t>(cy) * width + cx, below = at + static_cast<std::size_t>(width);
  const bool right = cx + 1 < width, down = cy + 1 < cellsHeight_;
  // What is read is read before anything is written (`in` may be `out`), and the cell is
  // held in locals, so that no store makes the compiler read them again.
  const bool four = right && down;  // all but the last column and row
  std::uint32_t was[4] = {};
  if (four) {
    std::memcpy(was, in + at, 8);
    std::memcpy(was + 2, in + below, 8);
  } else {
    was[0] = in[at];
    if (right) was[1] = in[at + 1];
    if (down) was[2] = in[below];
  }
  std::uint32_t now[4];
  if (cover == 0) {
    std::copy(std::begin(was), std::end(was), now);
  } else {
    if (c.ice[0] == 0) {
      constexpr std::uint32_t ice = 0xFFE2EEFAu;  // (226, 238, 250); a made colour is never 0
      const int sx = c.seenX, sy = c.seenY, white = c.white;
      const int sx1 = std::min(sx + 1, width - 1), sy1 = std::min(sy + 1, cellsHeight_ - 1);
      const std::uint32_t* top = picture + static_cast<std::size_t>(sy) * width;
      const std::uint32_t* bottom = picture + static_cast<std::size_t>(sy1) * width;
      const std::uint32_t seen[4] = {top[sx], top[sx1], bottom[sx], bottom[sx1]}, white4[4] = {ice, ice, ice, ice};
      pixel::Mix4(seen, white4, white, c.ice.data());
    }
    const std::array<std::uint32_t, 4> made = c.ice;
    if (cover >= 256) std::copy(made.begin(), made.end(), now);
    else pixel::Mix4(was, made.data(), cover, now);
  }
  if (four) {
    std::memcpy(out + at, now, 8);
    std::memcpy(out + below, now + 2, 8);
    return;
  }
  out[at] = now[0];
  if (right) out[at + 1] = now[1];
  if (down) out[below] = now[2];
}

void FrostController::Apply(RenderTarget& target, double) {
  const FrostFill* fill = Fill();
  if (!fill) return;
  const int width = target.Width(), height = target.Height();
  // Only where the ice sees the picture depends on the distortion and the blur: the cells
  // stay when they alone change.
  const bool resized = width != cellsWidth_ || height != cellsHeight_ || fill->reach != cellsReach_;
  const bool bent = fill->distortion != cellsDistortion_ || fill->blur != cellsBlur_;
  const bool build = resized || bent;
  if (resized) BuildCells(width, height, *fill);
  else if (bent) Bend(*fill);
  // The front moves in as the frost grows, soft over a band of the field.
  const float grown = 1 - (1 - growth_) * (1 - growth_);
  const float front = 1 - std::clamp(fill->reach, 0.0f, 1.0f) * grown;
  int cover[256];
  for (int v = 0; v < 256; ++v)
    cover[v] = static_cast<int>(std::clamp((v / 255.0f - front) / 0.12f, 0.0f, 1.0f) * Opacity() * 256);
  // The ice shows the picture as the camera drew it, bent and scattered by the ice alone;
  // so its colour is made once per picture (when the frost first covers the pixel), however
  // the pixels under it change.
  const bool drawn = target.Source().size() == target.Pixels().size();
  if (!drawn || iceKey_ != target.SourceKey()) {
    if (!build)  // new cells have no ice yet
      for (Cell& c : cells_) c.ice = {};
    iceKey_ = drawn ? std::optional<std::uint64_t>(target.SourceKey()) : std::nullopt;
  }
  std::uint32_t* out = target.Pixels().data();
  // Without the picture as drawn, and on the frame that built the cells, the frost covers
  // the pixels directly: the kept frosted picture waits for the next frame, so the two
  // builds fall on two frames (while growing, the front has reached only the edge yet).
  if (!drawn || build) {
    frostedKey_.reset();
    UpdateCover(cover, nullptr);
    if (!drawn) source_ = target.Pixels();
    const std::uint32_t* picture = drawn ? target.Source().data() : source_.data();
    for (Cell& c : cells_)
      if (c.cover > 0) Cover(c, picture, out, out);
    return;
  }
  // The drawn picture under the frost is kept, and brought up to date only where the front
  // moves; what reaches the frost unchanged from the drawn picture is copied from it.
  const std::uint32_t* picture = target.Source().data();
  if (frostedKey_ != target.SourceKey()) {
    UpdateCover(cover, nullptr);
    frosted_.assign(target.Source().begin(), target.Source().end());
    for (Cell& c : cells_) {
      c.stale = false;
      if (c.cover > 0) Cover(c, picture, picture, frosted_.data());
    }
    std::fill(blocks_.begin(), blocks_.end(), 0);
    frostedKey_ = target.SourceKey();
  } else {
    UpdateCover(cover, picture);
  }
  CoverFromKept(out, picture, width, height);
}

void FrostController::CoverFromKept(std::uint32_t* out, const std::uint32_t* picture, int width, int height) {
  // Runs pay once the front stands still; while it moves the cells are visited one by one.
  if (!runsMade_ && !coverMoved_) MakeRuns();
  // By blocks of two rows: where the pixels still are the drawn picture's the frosted
  // picture is the answer; elsewhere (under drops, or moved by the wave) wholly covering
  // ice is copied from it by runs, and only the partly covering cells are mixed.
  for (int y = 0, row = 0; y < height; y += 2, ++row) {
    const int rows = std::min(2, height - y);
    std::uint32_t k = 0, end = 0;
    if (runsMade_) {
      k = runStart_[static_cast<std::size_t>(row)];
      end = runStart_[static_cast<std::size_t>(row) + 1];
    }
    std::uint32_t cell = rowStart_[static_cast<std::size_t>(row)], cellEnd = rowStart_[static_cast<std::size_t>(row) + 1];
    auto copy = [&](int x0, int x1) {
      for (int j = 0; j < rows; ++j) {
        const std::size_t at = static_cast<std::size_t>(y + j) * width + x0;
        std::memcpy(out + at, frosted_.data() + at, static_cast<std::size_t>(x1 - x0) * 4);
      }
    };
    for (int x0 = 0; x0 < width; x0 += kBlock) {
      const int x1 = std::min(width, x0 + kBlock);
      // A block the frost cannot reach is left as it is; one wholly covered shows the ice
      // whatever is under it.
      if (cell == cellEnd || cells_[cell].x >= x1) continue;
      const bool whole = runsMade_ && k < end && runs_[k].cell == Run::kWhole && runs_[k].x0 <= x0 && runs_[k].x1 >= x1;
      bool same = !whole;
      for (int j = 0; j < rows && same; ++j) {
        const std::size_t at = static_cast<std::size_t>(y + j) * width + x0;
        same = std::memcmp(out + at, picture + at, static_cast<std::size_t>(x1 - x0) * 4) == 0;
      }
      // Where frosted_ is read, it is brought up to date first.
      const std::size_t block = static_cast<std::size_t>(row) * blocksPerRow_ + x0 / kBlock;
      if (same || runsMade_) {
        Refresh(block, cell, cellEnd, x1, picture);
        blocks_[block] |= kRead;
      } else {
        blocks_[block] &= static_cast<std::uint8_t>(~kRead);
      }
      if (same || whole) {
        copy(x0, x1);
      } else if (runsMade_) {
        for (std::uint32_t r = k; r < end && runs_[r].x0 < x1; ++r) {
          const Run& run = runs_[r];
          if (run.cell != Run::kWhole) {
            if (!CoverPart(cells_[run.cell], out, out)) Cover(cells_[run.cell], picture, out, out);
          }
          else copy(std::max(x0, static_cast<int>(run.x0)), std::min(x1, static_cast<int>(run.x1)));
        }
      } else {
        for (std::uint32_t c = cell; c < cellEnd && cells_[c].x < x1; ++c) {
          Cell& cl = cells_[c];
          if (cl.cover == 0) continue;
          if (cl.cover < 256 || cl.ice[0] == 0) {
            if (!CoverPart(cl, out, out)) Cover(cl, picture, out, out);
            continue;
          }
          // Whole cover shows the ice whatever is under it.
          const std::size_t at = static_cast<std::size_t>(y) * width + cl.x;
          const bool right = cl.x + 1 < width;
          out[at] = cl.ice[0];
          if (right) out[at + 1] = cl.ice[1];
          if (rows > 1) {
            out[at + static_cast<std::size_t>(width)] = cl.ice[2];
            if (right) out[at + static_cast<std::size_t>(width) + 1] = cl.ice[3];
          }
        }
      }
      // Runs that end in this block are done; one that goes on is met again in the next.
      if (runsMade_)
        while (k < end && runs_[k].x1 <= x1) ++k;
      while (cell < cellEnd && cells_[cell].x < x1) ++cell;
    }
  }
}

void FrostController::MakeRuns() {
  runs_.clear();
  runStart_.clear();
  // At most a run per covered cell: the lists are made in one allocation each, if any.
  std::size_t covered = 0;
  for (const Cell& c : cells_) covered += c.cover > 0;
  runs_.reserve(covered);
  runStart_.reserve(rowStart_.size());
  for (std::size_t row = 0; row + 1 < rowStart_.size(); ++row) {
    runStart_.push_back(static_cast<std::uint32_t>(runs_.size()));
    const std::size_t first = runs_.size();
    for (std::uint32_t k = rowStart_[row]; k < rowStart_[row + 1]; ++k) {
      const Cell& c = cells_[k];
      if (c.cover == 0) continue;
      const auto x1 = static_cast<std::uint16_t>(std::min(cellsWidth_, c.x + 2));
      if (c.cover < 256) {
        runs_.push_back({c.x, x1, k});
      } else if (runs_.size() > first && runs_.back().cell == Run::kWhole && runs_.back().x1 == c.x) {
        runs_.back().x1 = x1;
      } else {
        runs_.push_back({c.x, x1, Run::kWhole});
      }
    }
  }
  runStart_.push_back(static_cast<std::uint32_t>(runs_.size()));
  runsMade_ = true;
}

void FrostController::InspectFields(FieldWriter& out) const {
  out.Field("playing", IsPlaying());
  out.Field("opacity", Opacity());
  out.Field("growth", growth_);
}

}  // namespace engine
