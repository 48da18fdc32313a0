#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cmath>
#include <bit>
#include <initializer_list>

#include "engine/render/Camera.h"
#include "engine/render/SpriteData.h"
#include "engine/render/SurfaceDrawing.h"
#include "engine/render/TurnedSprites.h"
#include "engine/render/postprocess/Pixel.h"

namespace engine {

namespace {

// For the process, not a run: a sprite may outlive the run that drew it and must still
// reach every live device holding its texture.
std::vector<RenderDevice*>& Devices() {
  static std::vector<RenderDevice*> devices;
  return devices;
}


Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Vertex Vertex(Vec2 p, Color c, float u, float v) { return {{p.x, p.y}, ToSdl(c), {u, v}}; }

// uv has y down like the texture: uv.y is the top edge.
void QuadVertices(Rect uv, const Vec2 corners[4], const QuadColors& colors, SDL_Vertex out[4]) {
  out[0] = Vertex(corners[0], colors.corners[0], uv.x, uv.y + uv.h);
  out[1] = Vertex(corners[1], colors.corners[1], uv.x + uv.w, uv.y + uv.h);
  out[2] = Vertex(corners[2], colors.corners[2], uv.x + uv.w, uv.y);
  out[3] = Vertex(corners[3], colors.corners[3], uv.x, uv.y);
}

Color Lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The colour at (u, v) of a quad coloured per corner; u right, v up from the bottom.
Color Bilinear(const QuadColors& q, float u, float v) {
  return Lerp(Lerp(q.corners[0], q.corners[1], u), Lerp(q.corners[3], q.corners[2], u), v);
}

constexpr std::uint64_t kLabelKeepFrames = 300;
// Pre-scaled sprites: at most this many pixels (4 bytes each) and entries.
constexpr std::size_t kScaledPixelBudget = std::size_t(8) << 20;
constexpr std::size_t kScaledMaxEntries = 1024;

// std::erase_if hands its test a const entry; these tests retire the entry's textures.
template <class Map, class Test>
void EraseWhere(Map& map, Test test) {
  for (auto it = map.begin(); it != map.end();) it = test(*it) ? map.erase(it) : std::next(it);
}

// A label entry made for `key` that can be drawn (an empty one draws nothing).
bool Usable(const CachedLabel& l, const std::string& key) {
  return l.key == key && (l.fill || l.width == 0) && l.lastUsed != 0;
}

// The pixels of a w x h picture that texture coordinates `uv` take in.
SDL_Rect UvPixels(Rect uv, int w, int h) {
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  return {static_cast<int>(std::lround(uv.x * fw)), static_cast<int>(std::lround(uv.y * fh)),
          static_cast<int>(std::lround(uv.w * fw)), static_cast<int>(std::lround(uv.h * fh))};
}

bool Whole(float v) { return std::fabs(v) < 1e7f && v == std::floor(v); }

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

bool Opaque(const SDL_Surface& rgba) {
  // Whole rows at a time with no early exit, so the loop vectorises: a new picture is
  // a million pixels checked in the frame that shows it.
  for (int y = 0; y < rgba.h; ++y) {
    const Uint8* row = static_cast<const Uint8*>(rgba.pixels) + y * rgba.pitch;
    Uint8 all = 255;
    for (int x = 0; x < rgba.w; ++x) all &= row[x * 4 + 3];
    if (all != 255) return false;
  }
  return true;
}

std::uint64_t Bits(float v) { return std::bit_cast<std::uint32_t>(v); }
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) { return pixel::HashMix(h, v); }
std::uint64_t Mix(std::uint64_t h, const SDL_Rect& r) {
  return Mix(Mix(h, static_cast<std::uint32_t>(r.x) | std::uint64_t(static_cast<std::uint32_t>(r.y)) << 32),
             static_cast<std::uint32_t>(r.w) | std::uint64_t(static_cast<std::uint32_t>(r.h)) << 32);
}
std::uint64_t Mix(std::uint64_t h, SDL_Color c) { return Mix(h, std::uint64_t(c.r) | c.g << 8 | c.b << 16 | std::uint64_t(c.a) << 24); }

// A texture's stamp: made anew whenever its pixels change; 0 when never marked.
std::uintptr_t Stamp(SDL_Texture* texture) { return reinterpret_cast<std::uintptr_t>(SDL_GetTextureUserData(texture)); }

// The pixel rectangle a float rectangle can touch, a pixel of margin all round for the
// renderers' own rounding.
SDL_Rect Reach(float x0, float y0, float x1, float y1) {
  int ix0 = static_cast<int>(std::floor(x0)) - 1, iy0 = static_cast<int>(std::floor(y0)) - 1;
  int ix1 = static_cast<int>(std::ceil(x1)) + 1, iy1 = static_cast<int>(std::ceil(y1)) + 1;
  return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

bool OfKind(SDL_Texture* texture, Uint32 format, int access, int w, int h) {
  Uint32 f = 0;
  int a = 0, tw = 0, th = 0;
  return texture && SDL_QueryTexture(texture, &f, &a, &tw, &th) == 0 && f == format && a == access && tw == w && th == h;
}

bool WholeRect(const SDL_FRect& r) { return Whole(r.x) && Whole(r.y) && Whole(r.w) && Whole(r.h); }
SDL_Rect ToInt(const SDL_FRect& r) {
  return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)};
}

SDL_Rect Snapped(Rect r) {
  int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
  return {x0, y0, static_cast<int>(std::lround(r.x + r.w)) - x0, static_cast<int>(std::lround(r.y + r.h)) - y0};
}

}  // namespace

SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

SpriteData::~SpriteData() { RenderDevice::ForgetSprite(id); }

std::shared_ptr<FontLibrary> SharedFonts() {
  static std::weak_ptr<FontLibrary> shared;
  auto fonts = shared.lock();
  if (!fonts) {
    fonts = std::make_shared<FontLibrary>();
    shared = fonts;
  }
  return fonts;
}

RenderDevice::RenderDevice(SDL_Renderer* renderer) : renderer_(renderer), fonts_(SharedFonts()) {
  SdlCheck(SDL_GetRendererOutputSize(renderer_, &targetWidth_, &targetHeight_), "SDL_GetRendererOutputSize");
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (software_) {
    turned_ = std::make_unique<TurnedSprites>(renderer_);
    surfaceDrawing_ = std::make_unique<SurfaceDrawing>(renderer_);
  }
  Devices().push_back(this);
}

RenderDevice::~RenderDevice() {
  auto& devices = Devices();
  devices.erase(std::remove(devices.begin(), devices.end(), this), devices.end());
}

RenderDevice* RenderDevice::For(SDL_Renderer* renderer) {
  for (RenderDevice* d : Devices())
    if (d->renderer_ == renderer) return d;
  return nullptr;
}

void RenderDevice::ForgetSprite(std::uint64_t spriteId) {
  for (RenderDevice* d : Devices()) {
    if (d->turned_) {
      d->turned_->Forget(spriteId);
      if (d->recordingDepth_ == 0) d->turned_->DropForgotten();
    }
    if (d->upload_ && d->upload_->sprite == spriteId) d->DropUpload();
    if (d->scaling_ && d->scaling_->key.sprite == spriteId) d->DropScaling();
    if (auto it = d->sprites_.find(spriteId); it != d->sprites_.end()) {
      d->Retire(it->second.texture);
      d->sprites_.erase(it);
    }
    EraseWhere(d->scaled_, [&](auto& e) {
      if (e.first.sprite != spriteId) return false;
      if (e.second.texture) d->scaledPixels_ -= static_cast<std::size_t>(e.first.w) * e.first.h;
      d->Retire(e.second.texture);
      return true;
    });
  }
}

void RenderDevice::BeginFrame() {
  ++frame_;
  // A spare waits for the next picture (the quiz readies one about a second after a
  // change), not for ever.
  constexpr std::uint64_t kSpareFrames = 240;
  std::erase_if(spares_, [&](const Spare& s) { return frame_ - s.since > kSpareFrames; });
  if (frame_ % 120 != 0) return;
  if (turned_) {
    turned_->Trim(frame_);
    if (recordingDepth_ == 0) turned_->DropForgotten();
  }
  if (surfaceDrawing_) surfaceDrawing_->Trim(frame_);
  auto stale = [&](CachedLabel& l) {
    if (frame_ - l.lastUsed <= kLabelKeepFrames) return false;
    Retire(l.fill);
    Retire(l.outline);
    return true;
  };
  EraseWhere(ownedLabels_, [&](auto& e) { return stale(e.second); });
  EraseWhere(sharedLabels_, [&](auto& e) { return stale(e.second); });
  EraseWhere(softDots_, [&](auto& e) {
    if (frame_ - e.second.lastUsed <= kLabelKeepFrames) return false;
    Retire(e.second.texture);
    return true;
  });
  EraseWhere(gradients_, [&](auto& e) {
    if (frame_ - e.second.lastUsed <= kLabelKeepFrames) return false;
    Retire(e.second.texture);
    return true;
  });
  EraseWhere(scaled_, [&](auto& e) {
    if (frame_ - e.second.lastUsed <= kLabelKeepFrames) return false;
    if (e.second.texture) scaledPixels_ -= static_cast<std::size_t>(e.first.w) * e.first.h;
    Retire(e.second.texture);
    return true;
  });
}

SDL_Texture* RenderDevice::SpriteTexture(const SpriteData& sprite) {
  auto& entry = sprites_[sprite.id];
  if (!entry.texture || entry.version != sprite.version) {
    if (upload_ && upload_->sprite == sprite.id) DropUpload();
    SDL_Surface* pixels = sprite.Pixels();
    Retire(entry.texture);
    if (software_) {
      entry.texture = MakeSpriteTexture(*pixels);
      if (entry.texture && SDL_UpdateTexture(entry.texture.get(), nullptr, pixels->pixels, pixels->pitch) < 0) entry.texture.reset();
    } else {
      entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, pixels));
    }
    entry.version = sprite.version;
    if (!entry.texture) return nullptr;
    MarkChanged(entry.texture.get());
    entry.opaque = software_ && Opaque(*pixels);
    entry.madeAt = frame_;
    heavyFrame_ = frame_;
    wholeUploadFrame_ = frame_;
    KeepSpareLike(entry.texture.get());
    // The texture is a copy (in the software renderer too): a second would double the
    // memory of every picture on screen.
    sprite.ReleasePixels();
    SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
  }
  return entry.texture.get();
}

bool RenderDevice::HoldsTextureOf(std::uint64_t spriteId) const {
  return sprites_.contains(spriteId) || ScaledCopiesOf(spriteId) > 0;
}

int RenderDevice::ScaledCopiesOf(std::uint64_t spriteId) const {
  return static_cast<int>(std::count_if(scaled_.begin(), scaled_.end(), [&](const auto& e) {
    return e.first.sprite == spriteId && e.second.texture;
  }));
}

void RenderDevice::DrawSoftDot(Vec2 centre, float diameter, Color color) {
  if (!(diameter >= 0.5f)) return;
  // Bigger dots are rare: the largest kept one is scaled up for them.
  constexpr int kLargestKept = 256;
  const int size = std::min(static_cast<int>(std::lround(std::min(diameter, 1e6f))), kLargestKept);
  CachedDot& entry = softDots_[size];
  entry.lastUsed = frame_;
  TexturePtr& dot = entry.texture;
  if (!dot) {
    SurfacePtr s = MakeRgbaSurface(size, size);
    for (int y = 0; y < size; ++y) {
      auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
      for (int x = 0; x < size; ++x) {
        float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
        float d = std::sqrt(dx * dx + dy * dy);
        float a = std::clamp(1 - d, 0.0f, 1.0f);
        Uint8* p = row + x * 4;
        p[0] = p[1] = p[2] = 255;
        p[3] = Channel(a * a * (3 - 2 * a));
      }
    }
    dot.reset(SDL_CreateTextureFromSurface(renderer_, s.get()));
    if (!dot) return;
    MarkChanged(dot.get());
    SDL_SetTextureBlendMode(dot.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(dot.get(), SDL_ScaleModeLinear);
  }
  if (diameter > kLargestKept + 0.5f) {
    DrawTexture(dot.get(), {0, 0, 1, 1}, {centre.x - diameter / 2, centre.y - diameter / 2, diameter, diameter}, color);
    return;
  }
  const float x = std::round(centre.x - size / 2.0f), y = std::round(centre.y - size / 2.0f);
  DrawTexture(dot.get(), {0, 0, 1, 1}, {x, y, float(size), float(size)}, color);
}

SDL_Texture* RenderDevice::CornerTexture(int radius) {
  radius = std::clamp(radius, 1, 1024);
  auto& texture = corners_[radius];
  if (!texture) {
    // A white anti-aliased disc; its quarters are the four corners.
    int size = radius * 2;
    SurfacePtr s = MakeRgbaSurface(size, size);
    for (int y = 0; y < size; ++y) {
      auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
      for (int x = 0; x < size; ++x) {
        float dx = x + 0.5f - radius, dy = y + 0.5f - radius;
        float coverage = std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
        Uint8* p = row + x * 4;
        p[0] = p[1] = p[2] = 255;
        p[3] = Channel(coverage);
      }
    }
    texture.reset(SDL_CreateTextureFromSurface(renderer_, s.get()));
    if (texture) {
      MarkChanged(texture.get());
      SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
      // Drawn at its own size, so the filter changes no pixel; the same one as sprites and
      // labels means one shader fewer for a software GL driver to compile at start-up.
      SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    }
  }
  return texture.get();
}

const CachedLabel* RenderDevice::Label(const void* owner, const std::string& key, const std::function<LabelImage()>& build) {
  CachedLabel* entry = nullptr;
  if (owner) {
    entry = &ownedLabels_[owner];
  } else {
    entry = &sharedLabels_[key];
  }
  auto usable = [&](const CachedLabel& l) { return Usable(l, key); };
  if (owner && !usable(*entry)) {
    // Texts come and go (a tile's character, a count): a label an owner stops showing
    // waits under its key for any owner that shows that text again.
    CachedLabel old = std::move(*entry);
    *entry = CachedLabel{};
    if (auto spare = sharedLabels_.find(key); spare != sharedLabels_.end() && usable(spare->second)) {
      *entry = std::move(spare->second);
      sharedLabels_.erase(spare);
    }
    if (old.lastUsed != 0 && (old.fill || old.width == 0)) {
      CachedLabel& slot = sharedLabels_[old.key];
      Retire(slot.fill);
      Retire(slot.outline);
      slot = std::move(old);
    } else {
      Retire(old.fill);
      Retire(old.outline);
    }
  }
  if (!usable(*entry)) {
    BuildLabel(*entry, key, build);
    labelBuiltFrame_ = frame_;
  }
  entry->lastUsed = std::max<std::uint64_t>(frame_, 1);
  return entry->width > 0 ? entry : nullptr;
}

void RenderDevice::BuildLabel(CachedLabel& entry, const std::string& key, const std::function<LabelImage()>& build) {
  LabelImage image = build();
  CachedLabel fresh;
  fresh.key = key;
  fresh.width = image.width;
  fresh.height = image.height;
  fresh.padding = image.padding;
  fresh.glyphs = std::move(image.glyphs);
  auto upload = [&](const SurfacePtr& surface) {
    TexturePtr t;
    if (!surface) return t;
    t.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (t) {
      MarkChanged(t.get());
      SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
    }
    return t;
  };
  fresh.fill = upload(image.fill);
  fresh.outline = upload(image.outline);
  Retire(entry.fill);
  Retire(entry.outline);
  entry = std::move(fresh);
}

void RenderDevice::LabelAhead(const std::string& key, const std::function<LabelImage()>& build) {
  // A label costs a tenth of a millisecond or so, one a frame: the next picture's labels
  // are made while an effect's frames already have much to do, beside the decoding. A
  // large one (rasterising costs by its pixels) is made in a frame of its own.
  constexpr int kAheadPerFrame = 1;
  constexpr int kAheadPixelsPerFrame = 16 * 1024;
  if (auto found = sharedLabels_.find(key); found != sharedLabels_.end()) {
    if (Usable(found->second, key)) {
      found->second.lastUsed = frame_;
      return;
    }
  }
  if (labelBuiltFrame_ == frame_) return;
  if (aheadFrame_ != frame_) {
    aheadFrame_ = frame_;
    aheadCount_ = 0;
    aheadPixels_ = 0;
  }
  if (aheadCount_ >= kAheadPerFrame || aheadPixels_ >= kAheadPixelsPerFrame) return;
  ++aheadCount_;
  CachedLabel& entry = sharedLabels_[key];
  BuildLabel(entry, key, build);
  entry.lastUsed = std::max<std::uint64_t>(frame_, 1);
  aheadPixels_ += entry.width * entry.height;
}

bool RenderDevice::Hidden(const Vec2 corners[4]) const {
  const Extent e = ExtentOf({corners, 4});
  return Hidden(e.min.x, e.min.y, e.max.x, e.max.y);
}

bool RenderDevice::Hidden(float x0, float y0, float x1, float y1) const {
  if (clips_.empty()) return false;
  const SDL_Rect& c = clips_.back();
  if (c.w <= 0 || c.h <= 0) return true;
  // A pixel of margin: SDL rounds float rectangles its own way.
  return x1 < c.x - 1 || y1 < c.y - 1 || x0 > c.x + c.w + 1 || y0 > c.y + c.h + 1;
}

void RenderDevice::FillRect(Rect rect, Color color) {
  if (color.a <= 0 || rect.w <= 0 || rect.h <= 0) return;
  if (Hidden(rect.x, rect.y, rect.x + rect.w, rect.y + rect.h)) return;
  DrawCommand command;
  command.kind = DrawCommand::Kind::Fill;
  command.color = ToSdl(color);
  // An opaque fill needs no blending, which the software renderer does pixel by pixel.
  command.blend = command.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  command.dst = {rect.x, rect.y, rect.w, rect.h};
  Submit(command);
}

void RenderDevice::FillOpaque(SDL_Rect rect, const SDL_Rect& clip) {
  if (!SDL_IntersectRect(&clip, &rect, &rect)) return;
  // SDL's software fill streams 64-byte blocks past the cache and turns slow by an order
  // of magnitude when a row also has a ragged end written the ordinary way. Rows cut into
  // a 16-byte-aligned run of whole blocks and two short ends fill fast, the same pixels.
  int x0 = rect.x, x1 = rect.x + rect.w;
  int aligned = x0 <= 0 ? 0 : (x0 + 3) / 4 * 4;
  int blocks = aligned < x1 ? (x1 - aligned) / 16 * 16 : 0;
  if (blocks == 0 || (aligned == x0 && aligned + blocks == x1)) {
    SDL_RenderFillRect(renderer_, &rect);
    return;
  }
  SDL_Rect parts[3] = {{x0, rect.y, aligned - x0, rect.h},
                       {aligned, rect.y, blocks, rect.h},
                       {aligned + blocks, rect.y, x1 - aligned - blocks, rect.h}};
  // An empty rectangle would still fill one column.
  for (const SDL_Rect& part : parts)
    if (part.w > 0) SDL_RenderFillRect(renderer_, &part);
}

void RenderDevice::FillRoundedRect(Rect rect, float radius, Color color) {
  FillRoundedRect(rect, radius, QuadColors{{color, color, color, color}});
}

void RenderDevice::FillRoundedRect(Rect rect, float radius, const QuadColors& colors) {
  // Whole pixels, so the nine pieces meet without seams or overlaps.
  int x0 = static_cast<int>(std::lround(rect.x)), x1 = static_cast<int>(std::lround(rect.x + rect.w));
  int y0 = static_cast<int>(std::lround(rect.y)), y1 = static_cast<int>(std::lround(rect.y + rect.h));
  int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) return;
  int r = std::min({static_cast<int>(std::lround(radius)), w / 2, h / 2});
  bool uniform = colors.corners[0] == colors.corners[1] && colors.corners[0] == colors.corners[2] &&
                 colors.corners[0] == colors.corners[3];
  // Draws piece (px, py, pw, ph) of the rectangle with texture part `uv` (or plain).
  auto piece = [&](int px, int py, int pw, int ph, SDL_Texture* texture, Rect uv) {
    if (pw <= 0 || ph <= 0) return;
    float u0 = static_cast<float>(px - x0) / w, u1 = static_cast<float>(px + pw - x0) / w;
    float v0 = static_cast<float>(y1 - (py + ph)) / h, v1 = static_cast<float>(y1 - py) / h;  // v up
    QuadColors pc{{Bilinear(colors, u0, v0), Bilinear(colors, u1, v0), Bilinear(colors, u1, v1), Bilinear(colors, u0, v1)}};
    if (uniform) {
      if (texture) {
        DrawTexture(texture, uv, Rect{float(px), float(py), float(pw), float(ph)}, colors.corners[0]);
      } else {
        FillRect(Rect{float(px), float(py), float(pw), float(ph)}, colors.corners[0]);
      }
      return;
    }
    Vec2 corners[4] = {{float(px), float(py + ph)}, {float(px + pw), float(py + ph)}, {float(px + pw), float(py)}, {float(px), float(py)}};
    DrawQuad(texture, uv, corners, pc);
  };
  if (r < 1) {
    piece(x0, y0, w, h, nullptr, {});
    return;
  }
  SDL_Texture* disc = CornerTexture(r);
  piece(x0, y0, r, r, disc, {0, 0, 0.5f, 0.5f});
  piece(x1 - r, y0, r, r, disc, {0.5f, 0, 0.5f, 0.5f});
  piece(x0, y1 - r, r, r, disc, {0, 0.5f, 0.5f, 0.5f});
  piece(x1 - r, y1 - r, r, r, disc, {0.5f, 0.5f, 0.5f, 0.5f});
  piece(x0 + r, y0, w - 2 * r, r, nullptr, {});
  piece(x0 + r, y1 - r, w - 2 * r, r, nullptr, {});
  piece(x0, y0 + r, w, h - 2 * r, nullptr, {});
}

void RenderDevice::DrawQuad(SDL_Texture* texture, Rect uv, const Vec2 corners[4], const QuadColors& colors) {
  SDL_Vertex v[4];
  QuadVertices(uv, corners, colors, v);
  if (Hidden(corners)) return;
  DrawCommand command;
  command.kind = DrawCommand::Kind::Geometry;
  command.texture = texture;
  if (texture) SDL_GetTextureBlendMode(texture, &command.blend);
  std::copy(std::begin(v), std::end(v), command.vertices.begin());
  Submit(command);
}

void RenderDevice::DrawTexture(SDL_Texture* texture, Rect uv, Rect dst, Color tint) {
  if (!texture || tint.a <= 0 || dst.w == 0 || dst.h == 0) return;
  int tw = 0, th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  SDL_Rect src{static_cast<int>(std::lround(uv.x * tw)), static_cast<int>(std::lround(uv.y * th)),
               static_cast<int>(std::lround(uv.w * tw)), static_cast<int>(std::lround(uv.h * th))};
  if (src.w <= 0 || src.h <= 0) return;
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  if (dst.w < 0) {
    dst.x += dst.w;
    dst.w = -dst.w;
    flip = static_cast<SDL_RendererFlip>(flip | SDL_FLIP_HORIZONTAL);
  }
  if (dst.h < 0) {
    dst.y += dst.h;
    dst.h = -dst.h;
    flip = static_cast<SDL_RendererFlip>(flip | SDL_FLIP_VERTICAL);
  }
  if (Hidden(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h)) return;
  DrawCommand command;
  command.kind = DrawCommand::Kind::Copy;
  command.texture = texture;
  command.color = ToSdl(tint);
  SDL_GetTextureBlendMode(texture, &command.blend);
  command.src = src;
  command.dst = {dst.x, dst.y, dst.w, dst.h};
  command.flip = flip;
  Submit(command);
}

bool RenderDevice::PrescaleTarget(int w, int h, Rect uv, Rect dst, SDL_Rect& src, SDL_Rect& d) const {
  src = UvPixels(uv, w, h);
  // The software renderer drops the fractions of a rectangle, so a picture placed a hair
  // left of its camera's edge (59.99996) would start a pixel outside the clip and be
  // scaled from its full size on every frame. Edges snap to the nearest pixel instead,
  // as the cameras' clips do.
  d = Snapped(dst);
  // A clip through the picture makes SDL scale only the part that shows, which comes out
  // a little different: only pictures the clip leaves whole are pre-scaled.
  bool whole = clips_.empty() || Contains(clips_.back(), d);
  // A copy is scaled from the picture's own pixels: a part reaching past them is left to
  // the renderer, which cuts it to the picture.
  bool inside = Contains({0, 0, w, h}, src);
  return src.w > 0 && src.h > 0 && d.w > 0 && d.h > 0 && (src.w != d.w || src.h != d.h) && whole && inside;
}

void RenderDevice::DrawSprite(const SpriteData& sprite, Rect uv, Rect dst, Color tint) {
  SDL_Texture* texture = SpriteTexture(sprite);
  if (!texture) return;
  if (software_ && tint.a > 0 && dst.w > 0 && dst.h > 0 && !Hidden(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h)) {
    SDL_Rect src, d;
    if (PrescaleTarget(sprite.Width(), sprite.Height(), uv, dst, src, d)) {
      if (SDL_Texture* scaled = ScaledSprite(sprite, texture, src, d)) {
        DrawCommand command;
        command.kind = DrawCommand::Kind::Copy;
        command.texture = scaled;
        command.color = ToSdl(tint);
        // An opaque picture at full alpha covers what is under it: copied, not blended,
        // which the software renderer does several times faster.
        bool cover = command.color.a == 255 && sprites_[sprite.id].opaque;
        command.blend = cover ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        command.src = {0, 0, d.w, d.h};
        command.dst = {float(d.x), float(d.y), float(d.w), float(d.h)};
        Submit(command);
        return;
      }
    }
    // Its first frame at a size, or clipped: scaled while drawing, in the same place.
    dst = {float(d.x), float(d.y), float(d.w), float(d.h)};
  }
  DrawTexture(texture, uv, dst, tint);
}

void RenderDevice::PrepareSprite(const SpriteData& sprite, Rect uv, Rect dst) {
  if (heavyFrame_ == frame_) return;
  auto made = sprites_.find(sprite.id);
  if (made == sprites_.end() || !made->second.texture || made->second.version != sprite.version) {
    // Uploading is one step, scaling the next, each in frames of their own.
    if (!sprite.PixelsReady()) return;
    if (software_) {
      UploadInBands(sprite);
    } else {
      SpriteTexture(sprite);
    }
    return;
  }
  if (!software_ || dst.w <= 0 || dst.h <= 0) return;
  SDL_Rect src, d;
  if (!PrescaleTarget(sprite.Width(), sprite.Height(), uv, dst, src, d)) return;
  const SpriteCopyKey key{sprite.id, sprite.version, src.x, src.y, src.w, src.h, d.w, d.h};
  bool fresh = false;
  ScaledEntry* entry = ScaledEntryFor(key, fresh);
  if (entry && !entry->texture) ScaleInBands(key, *entry, made->second.texture.get());
}

void RenderDevice::KeepSpareLike(SDL_Texture* texture) {
  // A picture whose clearing costs about a millisecond or more; smaller ones fit a frame.
  constexpr int kLargePixels = 512 * 512;
  Uint32 format = 0;
  int access = 0, w = 0, h = 0;
  if (!software_ || SDL_QueryTexture(texture, &format, &access, &w, &h) < 0 || w * h < kLargePixels ||
      HoldsSpare(format, access, w, h, true))
    return;
  TexturePtr spare(SDL_CreateTexture(renderer_, format, access, w, h));
  KeepSpare(spare);
}

void RenderDevice::DrawTurnedSprite(const SpriteData& sprite, Rect uv, const Vec2 corners[4], Color tint) {
  SDL_Texture* texture = SpriteTexture(sprite);
  if (!texture || tint.a <= 0) return;
  if (surface_ && !SDL_GetRenderTarget(renderer_)) {
    if (Hidden(corners)) return;
    const SDL_Rect part = UvPixels(uv, sprite.Width(), sprite.Height());
    if (auto placed = turned_->Place(sprite, texture, part, corners, frame_)) {
      DrawCommand command;
      command.kind = DrawCommand::Kind::Turned;
      command.color = ToSdl(tint);
      command.picture = placed->picture;
      command.pictureKey = placed->key;
      command.placement = placed->placement;
      command.bounds = placed->reach;
      // Should the target change before it is drawn: as triangles.
      command.texture = texture;
      QuadVertices(uv, corners, QuadColors{{tint, tint, tint, tint}}, command.vertices.data());
      Submit(command);
      return;
    }
  }
  DrawQuad(texture, uv, corners, QuadColors{{tint, tint, tint, tint}});
}

void RenderDevice::UploadInBands(const SpriteData& sprite) {
  // A large picture's texture is made in one frame (its memory is cleared then) and filled
  // a quarter a frame after, as SDL_CreateTextureFromSurface would fill it.
  constexpr int kBands = 4;
  SDL_Surface* pixels = sprite.Pixels();
  if (upload_ && (upload_->sprite != sprite.id || upload_->version != sprite.version)) DropUpload();
  heavyFrame_ = frame_;
  if (!upload_) {
    TexturePtr texture = MakeSpriteTexture(*pixels);
    if (!texture) return;
    upload_ = BandedUpload{sprite.id, sprite.version, std::move(texture)};
    return;
  }
  BandedUpload& up = *upload_;
  const int rows = std::min((pixels->h + kBands - 1) / kBands, pixels->h - up.nextRow);
  const SDL_Rect band{0, up.nextRow, pixels->w, rows};
  const auto* first = static_cast<const Uint8*>(pixels->pixels) + static_cast<std::ptrdiff_t>(up.nextRow) * pixels->pitch;
  if (rows > 0) {
    if (SDL_UpdateTexture(up.texture.get(), &band, first, pixels->pitch) < 0) {
      DropUpload();
      return;
    }
    SDL_Surface part{};
    part.w = pixels->w;
    part.h = rows;
    part.pitch = pixels->pitch;
    part.pixels = const_cast<Uint8*>(first);
    up.opaque = up.opaque && Opaque(part);
    up.nextRow += rows;
  }
  if (up.nextRow < pixels->h) return;
  SpriteEntry& entry = sprites_[sprite.id];
  Retire(entry.texture);
  entry.texture = std::move(up.texture);
  entry.version = sprite.version;
  entry.opaque = up.opaque;
  entry.madeAt = frame_;
  upload_.reset();
  MarkChanged(entry.texture.get());
  sprite.ReleasePixels();
  SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
}

void RenderDevice::DropUpload() {
  if (upload_) Retire(upload_->texture);
  upload_.reset();
}

TexturePtr RenderDevice::MakeSpriteTexture(const SDL_Surface& pixels) {
  return MakeTexture(pixels.format->format, software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, pixels.w,
                     pixels.h);
}

void RenderDevice::DrawsInto(SDL_Surface* surface) {
  surface_ = turned_ && surface && surface->format->format == SDL_PIXELFORMAT_ARGB8888 ? surface : nullptr;
}

SDL_Texture* RenderDevice::ScaledSprite(const SpriteData& sprite, SDL_Texture* texture, const SDL_Rect& src,
                                        const SDL_Rect& dst) {
  const SpriteCopyKey key{sprite.id, sprite.version, src.x, src.y, src.w, src.h, dst.w, dst.h};
  bool fresh = false;
  ScaledEntry* entry = ScaledEntryFor(key, fresh);
  if (!entry) return nullptr;
  if (entry->texture) return entry->texture.get();
  if (entry->firstUsed == frame_ && sprites_[sprite.id].madeAt != frame_) {
    if (fresh) TrimScaledSprites();
    return nullptr;
  }
  return MakeScaled(key, *entry, texture);
}

RenderDevice::ScaledEntry* RenderDevice::ScaledEntryFor(const SpriteCopyKey& key, bool& fresh) {
  if (static_cast<std::size_t>(key.w) * key.h > kScaledPixelBudget / 4) return nullptr;
  auto [it, added] = scaled_.try_emplace(key);
  fresh = added;
  if (added) it->second.firstUsed = frame_;
  it->second.lastUsed = frame_;
  return &it->second;
}

SDL_Texture* RenderDevice::MakeScaled(const SpriteCopyKey& key, ScaledEntry& entry, SDL_Texture* texture) {
  if ((!scaling_ || scaling_->key != key) && !StartScaling(key, texture)) return nullptr;
  heavyFrame_ = frame_;
  if (!ScaleRows(*scaling_, texture, key.h)) {
    DropScaling();
    return nullptr;
  }
  if (wholeUploadFrame_ == frame_) KeepSpareLike(scaling_->texture.get());
  return KeepScaled(entry);
}

void RenderDevice::ScaleInBands(const SpriteCopyKey& key, ScaledEntry& entry, SDL_Texture* texture) {
  // A band of this many pixels takes a sixth of a millisecond or so.
  constexpr int kBandPixels = 128 * 1024;
  const int rows = std::max(1, kBandPixels / key.w);
  heavyFrame_ = frame_;
  if (!scaling_ || scaling_->key != key) {
    // A new texture's memory is cleared: a large one is all of this frame's step.
    const bool cheap = key.w * key.h <= kBandPixels || HoldsSpare(CopyFormat(texture), SDL_TEXTUREACCESS_STREAMING, key.w, key.h);
    if (!StartScaling(key, texture) || !cheap) return;
  }
  if (!ScaleRows(*scaling_, texture, rows)) {
    DropScaling();
    return;
  }
  if (scaling_->nextRow >= key.h) KeepScaled(entry);
}

Uint32 RenderDevice::CopyFormat(SDL_Texture* texture) {
  // The sprite texture's own layout: then blending the copy takes the same blitter as
  // blending while scaling.
  Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
  SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
  return format;
}

bool RenderDevice::StartScaling(const SpriteCopyKey& key, SDL_Texture* texture) {
  DropScaling();
  const Uint32 format = CopyFormat(texture);
  if (format == SDL_PIXELFORMAT_UNKNOWN) return false;
  TexturePtr copy = MakeTexture(format, SDL_TEXTUREACCESS_STREAMING, key.w, key.h);
  if (!copy) return false;
  scaling_.emplace(BandedScale{key, std::move(copy), LinearScale(key.partW, key.partH, key.w, key.h)});
  return true;
}

bool RenderDevice::ScaleRows(BandedScale& scale, SDL_Texture* texture, int rows) {
  const int first = scale.nextRow, last = std::min(scale.key.h, first + rows);
  if (first >= last) return true;
  const SDL_Rect part = scale.key.Part();
  const SDL_Rect band{0, first, scale.key.w, last - first};
  void* from = nullptr;
  void* to = nullptr;
  int fromPitch = 0, toPitch = 0;
  if (SDL_LockTexture(texture, &part, &from, &fromPitch) < 0) return false;
  if (SDL_LockTexture(scale.texture.get(), &band, &to, &toPitch) < 0) {
    SDL_UnlockTexture(texture);
    return false;
  }
  scale.scale.Rows(static_cast<const std::uint8_t*>(from), fromPitch, static_cast<std::uint8_t*>(to), toPitch, first, last);
  SDL_UnlockTexture(scale.texture.get());
  SDL_UnlockTexture(texture);
  scale.nextRow = last;
  return true;
}

SDL_Texture* RenderDevice::KeepScaled(ScaledEntry& entry) {
  MarkChanged(scaling_->texture.get());
  SDL_SetTextureBlendMode(scaling_->texture.get(), SDL_BLENDMODE_BLEND);
  entry.texture = std::move(scaling_->texture);
  scaledPixels_ += static_cast<std::size_t>(scaling_->key.w) * scaling_->key.h;
  scaling_.reset();
  SDL_Texture* result = entry.texture.get();
  TrimScaledSprites();
  return result;
}

void RenderDevice::DropScaling() {
  if (scaling_) Retire(scaling_->texture);
  scaling_.reset();
}

void RenderDevice::TrimScaledSprites() {
  while (scaledPixels_ > kScaledPixelBudget || scaled_.size() > kScaledMaxEntries) {
    auto oldest = std::min_element(scaled_.begin(), scaled_.end(),
                                   [](auto& a, auto& b) { return a.second.lastUsed < b.second.lastUsed; });
    // What this frame draws stays, even over the budget.
    if (oldest == scaled_.end() || oldest->second.lastUsed == frame_) return;
    if (oldest->second.texture) scaledPixels_ -= static_cast<std::size_t>(oldest->first.w) * oldest->first.h;
    Retire(oldest->second.texture);
    scaled_.erase(oldest);
  }
}

void RenderDevice::FillGradient(const GradientBackdrop& backdrop, Rect rect) {
  const bool vertical = backdrop.vertical;
  if (backdrop.keys.empty()) return;
  int x0 = static_cast<int>(std::lround(rect.x)), y0 = static_cast<int>(std::lround(rect.y));
  int w = static_cast<int>(std::lround(rect.x + rect.w)) - x0, h = static_cast<int>(std::lround(rect.y + rect.h)) - y0;
  if (w <= 0 || h <= 0) return;
  std::string& key = ScratchKey();
  bool opaque = true;
  auto put = [&key](const auto& v) { key.append(reinterpret_cast<const char*>(&v), sizeof(v)); };
  put(w);
  put(h);
  put(vertical);
  for (const auto& k : backdrop.keys) {
    put(k.position);
    put(k.color);
    opaque = opaque && k.color.a >= 1;
  }
  CachedGradient& entry = gradients_[&backdrop];
  if (entry.key != key || !entry.texture) {
    // One colour per row (or column), painted in the renderer's native 32-bit layout.
    int steps = vertical ? h : w;
    std::vector<Uint32> line(static_cast<std::size_t>(steps));
    for (int i = 0; i < steps; ++i) {
      float t = vertical ? 1 - (i + 0.5f) / h : (i + 0.5f) / w;
      SDL_Color s = ToSdl(backdrop.Evaluate(t));
      line[i] = (Uint32(s.a) << 24) | (Uint32(s.r) << 16) | (Uint32(s.g) << 8) | s.b;
    }
    entry.key = key;
    Retire(entry.texture);
    // Painted row by row straight into the texture: a backdrop is made again whenever the
    // scene's size changes (the banner's strip), in the frame that shows it.
    entry.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h));
    if (!entry.texture) return;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(entry.texture.get(), nullptr, &pixels, &pitch) < 0) {
      entry.texture.reset();
      return;
    }
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch);
      if (vertical) {
        std::fill_n(row, w, line[static_cast<std::size_t>(y)]);
      } else {
        std::copy(line.begin(), line.end(), row);
      }
    }
    SDL_UnlockTexture(entry.texture.get());
    MarkChanged(entry.texture.get());
  }
  entry.lastUsed = frame_;
  SDL_SetTextureBlendMode(entry.texture.get(), opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  DrawTexture(entry.texture.get(), {0, 0, 1, 1}, Rect{float(x0), float(y0), float(w), float(h)}, Color::White());
}

void RenderDevice::SetTargetSize(int width, int height) {
  targetWidth_ = width;
  targetHeight_ = height;
}

void RenderDevice::PushClip(Rect rect) {
  int x0 = static_cast<int>(std::floor(rect.x)), y0 = static_cast<int>(std::floor(rect.y));
  int x1 = static_cast<int>(std::ceil(rect.x + rect.w)), y1 = static_cast<int>(std::ceil(rect.y + rect.h));
  SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  if (!clips_.empty()) {
    SDL_Rect out;
    if (!SDL_IntersectRect(&clips_.back(), &r, &out)) out = {clips_.back().x, clips_.back().y, 0, 0};
    r = out;
  }
  clips_.push_back(r);
}

void RenderDevice::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
}

Rect RenderDevice::CurrentClip() const {
  if (clips_.empty()) return {0, 0, float(targetWidth_), float(targetHeight_)};
  const SDL_Rect& c = clips_.back();
  return {float(c.x), float(c.y), float(c.w), float(c.h)};
}

SDL_Rect RenderDevice::ClipRect() const {
  SDL_Rect target{0, 0, targetWidth_, targetHeight_};
  return clips_.empty() ? target : Intersection(clips_.back(), target);
}

void RenderDevice::MarkChanged(SDL_Texture* texture) {
  static std::uintptr_t stamps = 0;
  if (texture) SDL_SetTextureUserData(texture, reinterpret_cast<void*>(++stamps));
}

void RenderDevice::Retire(TexturePtr& texture) {
  if (recordingDepth_ > 0 && texture) {
    retired_.push_back(std::move(texture));
  } else {
    KeepSpare(texture);
  }
}

void RenderDevice::KeepSpare(TexturePtr& texture) {
  // Only a picture's worth is worth keeping: SDL clears a new texture's memory, which for a
  // picture is milliseconds of a frame.
  constexpr int kSparePixels = 256 * 256;
  constexpr std::size_t kSpares = 3;
  Uint32 format = 0;
  int access = 0, w = 0, h = 0;
  if (!texture || !software_ || SDL_QueryTexture(texture.get(), &format, &access, &w, &h) < 0 || w * h < kSparePixels) {
    texture.reset();
    return;
  }
  if (spares_.size() >= kSpares) spares_.erase(spares_.begin());
  spares_.push_back({std::move(texture), frame_});
}

bool RenderDevice::HoldsSpare(Uint32 format, int access, int w, int h, bool orRetired) const {
  return std::any_of(spares_.begin(), spares_.end(), [&](const Spare& s) { return OfKind(s.texture.get(), format, access, w, h); }) ||
         (orRetired &&
          std::any_of(retired_.begin(), retired_.end(), [&](const TexturePtr& t) { return OfKind(t.get(), format, access, w, h); }));
}

TexturePtr RenderDevice::MakeTexture(Uint32 format, int access, int w, int h) {
  for (auto it = spares_.begin(); it != spares_.end(); ++it) {
    if (!OfKind(it->texture.get(), format, access, w, h)) continue;
    TexturePtr texture = std::move(it->texture);
    spares_.erase(it);
    // As SDL makes a texture (a spare keeps the scaling of its kind); every pixel is
    // written before it is drawn.
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture.get(), 255, 255, 255);
    SDL_SetTextureAlphaMod(texture.get(), 255);
    return texture;
  }
  return TexturePtr(SDL_CreateTexture(renderer_, format, access, w, h));
}

void RenderDevice::Submit(DrawCommand& command) {
  command.clip = ClipRect();
  const bool whole = WholeRect(command.dst);
  if (command.kind == DrawCommand::Kind::Turned) {
    // The reach the placement gave; drawn the same under any clip.
    command.bounds = Intersection(command.bounds, command.clip);
  } else if (command.kind == DrawCommand::Kind::Geometry) {
    float x0 = command.vertices[0].position.x, x1 = x0, y0 = command.vertices[0].position.y, y1 = y0;
    for (const SDL_Vertex& v : command.vertices) {
      x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
      y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    command.bounds = Intersection(Reach(x0, y0, x1, y1), command.clip);
    command.exact = !software_;
  } else {
    const SDL_FRect& d = command.dst;
    command.bounds = Intersection(Reach(d.x, d.y, d.x + d.w, d.y + d.h), command.clip);
    command.exact = !software_ || command.kind == DrawCommand::Kind::Fill ||
                    (command.flip == SDL_FLIP_NONE && whole && int(d.w) == command.src.w && int(d.h) == command.src.h);
    if (command.blend == SDL_BLENDMODE_NONE && whole) command.cover = Intersection(ToInt(d), command.clip);
  }
  if (command.bounds.w <= 0 || command.bounds.h <= 0) return;

  std::uint64_t key = Mix(Mix(static_cast<std::uint64_t>(command.kind), command.blend), command.color);
  if (command.texture) {
    std::uintptr_t stamp = Stamp(command.texture);
    // Nothing tells when an unmarked texture's pixels change: it never matches.
    key = Mix(key, stamp ? stamp : ++unmarkedDraws_ | std::uint64_t(1) << 63);
  }
  key = Mix(Mix(key, command.src), command.clip);
  key = Mix(Mix(key, Bits(command.dst.x) | Bits(command.dst.y) << 32), Bits(command.dst.w) | Bits(command.dst.h) << 32);
  key = Mix(key, command.flip);
  if (command.kind == DrawCommand::Kind::Turned) {
    const TurnedPlacement& p = command.placement;
    key = Mix(Mix(key, command.pictureKey), Bits(p.origin.x) | Bits(p.origin.y) << 32);
    key = Mix(Mix(key, Bits(p.xAxis.x) | Bits(p.xAxis.y) << 32), Bits(p.yAxis.x) | Bits(p.yAxis.y) << 32);
  }
  if (command.kind == DrawCommand::Kind::Geometry)
    for (const SDL_Vertex& v : command.vertices) {
      key = Mix(Mix(key, Bits(v.position.x) | Bits(v.position.y) << 32), Bits(v.tex_coord.x) | Bits(v.tex_coord.y) << 32);
      key = Mix(key, v.color);
    }
  command.key = key;
  if (surface_ && command.kind == DrawCommand::Kind::Copy) surfaceDrawing_->Note(command, Stamp(command.texture), frame_);

  if (recordingDepth_ > 0) {
    commands_.push_back(command);
  } else {
    Execute(command, command.clip);
    drawWhole_ = true;  // what the last frame left is gone
  }
}

void RenderDevice::Execute(const DrawCommand& command, const SDL_Rect& clip) {
  if (clip.w <= 0 || clip.h <= 0) return;
  SDL_RenderSetClipRect(renderer_, &clip);
  // SDL's blitters are slow at blending: straight into the surface where it can be done so.
  const bool direct = surface_ && !SDL_GetRenderTarget(renderer_);
  switch (command.kind) {
    case DrawCommand::Kind::Fill: {
      if (direct && surfaceDrawing_->Fill(command, clip, *surface_)) break;
      const SDL_Color& c = command.color;
      SDL_SetRenderDrawBlendMode(renderer_, command.blend);
      SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
      if (command.blend == SDL_BLENDMODE_NONE && software_ && WholeRect(command.dst)) {
        FillOpaque(ToInt(command.dst), clip);
      } else {
        SDL_RenderFillRectF(renderer_, &command.dst);
      }
      break;
    }
    case DrawCommand::Kind::Copy: {
      if (direct && surfaceDrawing_->Copy(command, Stamp(command.texture), clip, *surface_)) break;
      const SDL_Color& c = command.color;
      SDL_SetTextureColorMod(command.texture, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(command.texture, c.a);
      SDL_SetTextureBlendMode(command.texture, command.blend);
      if (command.flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer_, command.texture, &command.src, &command.dst);
      } else {
        SDL_RenderCopyExF(renderer_, command.texture, &command.src, &command.dst, 0, nullptr, command.flip);
      }
      break;
    }
    case DrawCommand::Kind::Turned:
      if (direct) {
        ExecuteTurned(command, clip);
        break;
      }
      [[fallthrough]];
    case DrawCommand::Kind::Geometry: {
      static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
      if (command.texture) {
        SDL_SetTextureColorMod(command.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(command.texture, 255);
        SDL_SetTextureBlendMode(command.texture, command.blend);
      } else {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      }
      SDL_RenderGeometry(renderer_, command.texture, command.vertices.data(), 4, kIndices, 6);
      break;
    }
  }
}

void RenderDevice::ExecuteTurned(const DrawCommand& command, const SDL_Rect& clip) {
  // What SDL has queued lands first.
  SDL_RenderFlush(renderer_);
  SDL_Rect area = Intersection(command.bounds, clip);
  std::uint32_t* origin = RendererOrigin(renderer_, *surface_, area);
  if (area.w <= 0 || area.h <= 0) return;
  BlendTurned(*command.picture, command.placement, command.color, command.bounds.x, area, origin, surface_->pitch);
}

void RenderDevice::BeginRecording() {
  if (recordingDepth_++ > 0) return;
  commands_.clear();
  flushed_.clear();
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  if (target != frameTarget_ || w != frameWidth_ || h != frameHeight_) drawWhole_ = true;
  frameTarget_ = target;
  frameWidth_ = w;
  frameHeight_ = h;
}

void RenderDevice::Replay(const SDL_Rect& area) {
  if (area.w <= 0 || area.h <= 0) return;
  std::size_t first = 0;
  for (std::size_t i = commands_.size(); i-- > 0;)
    if (commands_[i].cover.w > 0 && Inside(commands_[i].cover, area)) {
      first = i;
      break;
    }
  covers_.clear();
  for (std::size_t i = first + 1; i < commands_.size(); ++i)
    if (commands_[i].cover.w > 0 && Overlap(commands_[i].cover, area)) covers_.push_back(i);
  std::size_t later = 0;  // the first of the covers drawn after the command
  for (std::size_t i = first; i < commands_.size(); ++i) {
    const DrawCommand& command = commands_[i];
    while (later < covers_.size() && covers_[later] <= i) ++later;
    if (!Overlap(command.bounds, area)) continue;
    // An inexact command lies wholly inside the area (SettleDamage saw to it) and is drawn
    // under its own clip, exactly as in a frame drawn whole.
    Execute(command, command.exact ? Uncovered(Intersection(command.bounds, Intersection(command.clip, area)), later)
                                   : command.clip);
  }
}

SDL_Rect RenderDevice::Uncovered(SDL_Rect part, std::size_t later) const {
  // Rows a later command paints over whole (the picture over the backdrop, over the fill
  // under it) are not drawn first.
  for (bool trimmed = true; trimmed && part.w > 0 && part.h > 0;) {
    trimmed = false;
    for (std::size_t k = later; k < covers_.size() && part.h > 0; ++k) {
      const SDL_Rect& c = commands_[covers_[k]].cover;
      if (c.x > part.x || c.x + c.w < part.x + part.w || c.y >= part.y + part.h || c.y + c.h <= part.y) continue;
      if (c.y <= part.y) {
        const int end = std::min(c.y + c.h, part.y + part.h);
        part.h -= end - part.y;
        part.y = end;
        trimmed = true;
      } else if (c.y + c.h >= part.y + part.h) {
        part.h = c.y - part.y;
        trimmed = true;
      }
    }
  }
  return part;
}

void RenderDevice::Flush(SDL_Rect area) {
  if (recordingDepth_ == 0) return;
  flushRegion_.assign(1, Intersection(area, {0, 0, frameWidth_, frameHeight_}));
  SettleDamage(flushRegion_, commands_);
  for (const SDL_Rect& r : flushRegion_) {
    Replay(r);
    flushed_.push_back(r);
  }
}

void RenderDevice::EndRecording(bool keep) {
  if (recordingDepth_ == 0 || --recordingDepth_ > 0) return;
  if (!keep) {
    // Whatever was drawn early for reading back is in the target now, unlike the last frame.
    if (!flushed_.empty()) drawWhole_ = true;
  } else {
    damage_.clear();
    const SDL_Rect whole{0, 0, frameWidth_, frameHeight_};
    if (drawWhole_) {
      damage_.push_back(whole);
    } else {
      damageFinder_.Compare(previous_, commands_, damage_);
      damage_.insert(damage_.end(), flushed_.begin(), flushed_.end());
    }
    SettleDamage(damage_, commands_);
    for (SDL_Rect& area : damage_) area = Intersection(area, whole);
    std::erase_if(damage_, [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; });
    for (const SDL_Rect& area : damage_) Replay(area);
    SDL_RenderSetClipRect(renderer_, nullptr);
    previous_.swap(commands_);
    drawWhole_ = false;
  }
  commands_.clear();
  flushed_.clear();
  for (TexturePtr& texture : retired_) KeepSpare(texture);
  retired_.clear();
  if (turned_) turned_->DropForgotten();
}

}  // namespace engine
