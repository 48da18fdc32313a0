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
  }
  iceKey_.reset();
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
  iceKey_.reset();
  cellsWidth_ = width;
  cellsHeight_ = height;
  cellsDistortion_ = fill.distortion;
  cellsBlur_ = fill.blur;
  cellsReach_ = fill.reach;
}

void FrostController::MakeIce(Cell& c, const std::uint32_t* picture) const {
  constexpr std::uint32_t ice = 0xFFE2EEFAu;  // (226, 238, 250); a made colour is never 0
  const int width = cellsWidth_, sx = c.seenX, sy = c.seenY;
  const int sx1 = std::min(sx + 1, width - 1), sy1 = std::min(sy + 1, cellsHeight_ - 1);
  const std::uint32_t* top = picture + static_cast<std::size_t>(sy) * width;
  const std::uint32_t* bottom = picture + static_cast<std::size_t>(sy1) * width;
  const std::uint32_t seen[4] = {top[sx], top[sx1], bottom[sx], bottom[sx1]}, white4[4] = {ice, ice, ice, ice};
  pixel::Mix4(seen, white4, c.white, c.ice.data());
}

void FrostController::FrostEdge(const Cell& c, int cover, std::uint32_t* out) const {
  const int width = cellsWidth_;
  const std::size_t at = static_cast<std::size_t>(c.y) * width + c.x, below = at + static_cast<std::size_t>(width);
  const bool right = c.x + 1 < width, down = c.y + 1 < cellsHeight_;
  std::uint32_t was[4] = {out[at], right ? out[at + 1] : 0, down ? out[below] : 0, 0}, now[4];
  if (cover >= 256) std::copy(c.ice.begin(), c.ice.end(), now);
  else pixel::Mix4(was, c.ice.data(), cover, now);
  out[at] = now[0];
  if (right) out[at + 1] = now[1];
  if (down) out[below] = now[2];
}

void FrostController::Frost(const std::uint32_t* in, std::uint32_t* out, const std::uint32_t* picture, const Covers& cover) {
  const int width = cellsWidth_, height = cellsHeight_;
  const int x4 = width & ~1;  // cells left of it have four pixels, but on an odd last row
  for (std::size_t row = 0; row + 1 < rowStart_.size(); ++row) {
    const int y = 2 * static_cast<int>(row), rows = std::min(2, height - y);
    const std::size_t at = static_cast<std::size_t>(y) * width;
    // Row by row, so the pixels are still at hand when the ice goes over them.
    if (in != out) std::memcpy(out + at, in + at, static_cast<std::size_t>(rows) * width * 4);
    std::uint32_t* top = out + at;
    std::uint32_t* bottom = top + width;
    // Held in locals: the stores below may alias anything, members included.
    Cell* const end = cells_.data() + rowStart_[row + 1];
    for (Cell* cell = cells_.data() + rowStart_[row]; cell != end; ++cell) {
      Cell& c = *cell;
      const int w = cover[c.field];
      if (w == 0) continue;
      if (c.ice[0] == 0) MakeIce(c, picture);
      if (c.x >= x4 || rows < 2) {
        FrostEdge(c, w, out);
        continue;
      }
      if (w >= 256) {
        // Whole cover shows the ice whatever is under it.
        std::memcpy(top + c.x, c.ice.data(), 8);
        std::memcpy(bottom + c.x, c.ice.data() + 2, 8);
        continue;
      }
#if defined(__SSE2__)
      // The cell's two rows held in one register from load to store.
      const __m128i was = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + c.x)),
                                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom + c.x)));
      const __m128i now = pixel::Mix4(was, _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.ice.data())), w);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(top + c.x), now);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(bottom + c.x), _mm_unpackhi_epi64(now, now));
#else
      std::uint32_t was[4], now[4];
      std::memcpy(was, top + c.x, 8);
      std::memcpy(was + 2, bottom + c.x, 8);
      pixel::Mix4(was, c.ice.data(), w, now);
      std::memcpy(top + c.x, now, 8);
      std::memcpy(bottom + c.x, now + 2, 8);
#endif
    }
  }
}

void FrostController::Apply(RenderTarget& target, double) {
  const FrostFill* fill = Fill();
  if (!fill) return;
  const int width = target.Width(), height = target.Height();
  // Only where the ice sees the picture depends on the distortion and the blur: the cells
  // stay when they alone change.
  if (width != cellsWidth_ || height != cellsHeight_ || fill->reach != cellsReach_) BuildCells(width, height, *fill);
  else if (fill->distortion != cellsDistortion_ || fill->blur != cellsBlur_) Bend(*fill);
  // The front moves in as the frost grows, soft over a band of the field.
  const float grown = 1 - (1 - growth_) * (1 - growth_);
  const float front = 1 - std::clamp(fill->reach, 0.0f, 1.0f) * grown;
  Covers cover;
  for (int v = 0; v < 256; ++v)
    cover[v] = static_cast<int>(std::clamp((v / 255.0f - front) / 0.12f, 0.0f, 1.0f) * Opacity() * 256);
  // The ice shows the picture as the camera drew it, bent and scattered by the ice alone;
  // so its colour is made once per picture (when the frost first covers the pixel), however
  // the pixels under it change.
  const bool drawn = target.Source().size() == static_cast<std::size_t>(width) * height;
  if (!drawn || iceKey_ != target.SourceKey()) {
    for (Cell& c : cells_) c.ice = {};
    iceKey_ = drawn ? std::optional<std::uint64_t>(target.SourceKey()) : std::nullopt;
  }
  if (!drawn) source_ = target.Pixels();
  const std::uint32_t* picture = drawn ? target.Source().data() : source_.data();
  // Over the picture as drawn the frost reads it and writes the target in one pass.
  if (target.LeftToSource()) Frost(picture, target.Overwrite().data(), picture, cover);
  else Frost(target.Pixels().data(), target.Pixels().data(), picture, cover);
}

void FrostController::InspectFields(FieldWriter& out) const {
  out.Field("playing", IsPlaying());
  out.Field("opacity", Opacity());
  out.Field("growth", growth_);
}

}  // namespace engine
