#pragma once
// Internal: drawing on one SDL_Renderer, and everything cached for it: sprite textures,
// label textures, the rounded-corner and soft-dot shapes, the fonts.
//
// A RenderDevice must be destroyed before its SDL_Renderer (it releases every texture it
// made). While one exists for a renderer, RenderDevice::For finds it, so the frame
// renderer and the GUI pass share one cache. All coordinates are screen pixels, y down.
//
// A frame is recorded (see Recording) and then drawn again only where it differs from the
// frame drawn before it, so the target keeps the last frame's pixels in between: nothing
// but this device may draw into it. Outside a recording every draw happens at once, and
// the next frame is drawn whole.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/LinearScale.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/SpriteCopyKey.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct SpriteData;
class GradientBackdrop;
class SurfaceDrawing;
class TurnedSprites;

// The font library of every render device alive (and of text measuring); made anew when
// none is alive.
std::shared_ptr<FontLibrary> SharedFonts();

// A label ready to draw: its textures and, when asked for, its glyph quads.
struct CachedLabel {
  std::string key;
  TexturePtr fill;
  TexturePtr outline;
  int width = 0;
  int height = 0;
  int padding = 0;
  std::vector<LabelGlyph> glyphs;
  std::uint64_t lastUsed = 0;
};

class RenderDevice {
 public:
  explicit RenderDevice(SDL_Renderer* renderer);  // non-owning
  ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  // The device registered for `renderer`, or null.
  static RenderDevice* For(SDL_Renderer* renderer);
  // Drops every device's texture of a sprite that is going away.
  static void ForgetSprite(std::uint64_t spriteId);

  SDL_Renderer* Renderer() const { return renderer_; }
  FontLibrary& Fonts() { return *fonts_; }
  // Advances the cache clock and drops labels unused for a while.
  void BeginFrame();

  // Records the draws of one frame while it lives (nested ones join the outermost). When
  // the outermost ends, the frame is drawn where it differs from the last one kept, or,
  // when `keep` is false (a frame that is never shown), thrown away.
  class Recording {
   public:
    explicit Recording(RenderDevice& device, bool keep = true) : device_(device), keep_(keep) { device.BeginRecording(); }
    ~Recording() { device_.EndRecording(keep_); }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

   private:
    RenderDevice& device_;
    bool keep_;
  };
  // Draws what the frame has recorded so far inside `area`, so that its pixels can be read.
  void Flush(SDL_Rect area);
  // The last frame kept drew something: it differs from the one before.
  bool LastFrameChanged() const { return !damage_.empty(); }
  // Where the last frame kept differs from the one before: rectangles inside the target
  // that do not overlap.
  const std::vector<SDL_Rect>& LastDamage() const { return damage_; }
  // Draws the next frame whole: something else drew into the target.
  void Invalidate() { drawWhole_ = true; }
  // A texture whose pixels were just made or changed: a draw of it is not the draw of
  // the last frame. Every texture drawn through a device must be marked once it has its
  // pixels; one never marked is drawn again every frame.
  static void MarkChanged(SDL_Texture* texture);

  SDL_Texture* SpriteTexture(const SpriteData& sprite);
  // This device keeps a texture (plain or pre-scaled) made from the sprite.
  bool HoldsTextureOf(std::uint64_t spriteId) const;
  // Pre-scaled copies of the sprite this device keeps.
  int ScaledCopiesOf(std::uint64_t spriteId) const;
  // A disc of `color` fading to its rim, `diameter` pixels across, centred near `centre`
  // (the default particle). It is made at each whole-pixel size and drawn at its own size
  // on whole pixels: a plain copy, not a scaled blend.
  void DrawSoftDot(Vec2 centre, float diameter, Color color);

  // An empty string for building a cache key, reused so that keys built every frame
  // allocate nothing once it has grown. Valid until the next call.
  std::string& ScratchKey() {
    scratchKey_.clear();
    return scratchKey_;
  }
  // Labels. `owner` identifies a label across frames (its Text component); the entry is
  // rebuilt when its key changes. Without an owner, labels are cached by key alone.
  const CachedLabel* Label(const void* owner, const std::string& key, const std::function<LabelImage()>& build);
  // Makes the label under `key` ahead, for an owner that will show it: kept with the
  // labels waiting for an owner. Builds a few a frame, none in a frame that built another
  // label already; a label made ahead is kept while it is asked for.
  void LabelAhead(const std::string& key, const std::function<LabelImage()>& build);

  // Drawing.
  void FillRect(Rect rect, Color color);
  void FillRoundedRect(Rect rect, float radius, Color color);
  // Corner colours in QuadColors order (bottom-left, bottom-right, top-right, top-left).
  void FillRoundedRect(Rect rect, float radius, const QuadColors& colors);
  // Draws `texture` (null: plain colour) mapped from `uv` (normalised) onto the quad with
  // screen corners bottom-left, bottom-right, top-right, top-left, each with its colour.
  void DrawQuad(SDL_Texture* texture, Rect uv, const Vec2 corners[4], const QuadColors& colors);
  // Axis-aligned, one colour: the fast path.
  void DrawTexture(SDL_Texture* texture, Rect uv, Rect dst, Color tint);
  // DrawTexture for a sprite. The software renderer scales pictures slowly, so a sprite
  // drawn at the same pixel size frame after frame is scaled once and kept; there its
  // edges snap to the nearest pixel.
  void DrawSprite(const SpriteData& sprite, Rect uv, Rect dst, Color tint);
  // Readies a sprite to be drawn by DrawSprite(sprite, uv, dst) in a later frame without
  // drawing it, once its pixels are decoded: a step (its texture, filled a band a frame,
  // then its pre-scaled copy, made a band a frame) in a frame that uploaded and scaled no
  // picture yet. Each call keeps what was made from going stale.
  void PrepareSprite(const SpriteData& sprite, Rect uv, Rect dst);
  // DrawQuad for a sprite in one colour. The software renderer draws a turned picture as
  // triangles, slowly: while it draws into its own surface (see DrawsInto), TurnedSprites
  // turns the picture and blends it in.
  void DrawTurnedSprite(const SpriteData& sprite, Rect uv, const Vec2 corners[4], Color tint);
  // The surface a software renderer was made for (ARGB8888), which it draws into while no
  // texture is the target.
  void DrawsInto(SDL_Surface* surface);
  // The backdrop's gradient over the rectangle, painted once into a texture kept for the
  // backdrop until its keys or the size change.
  void FillGradient(const GradientBackdrop& backdrop, Rect rect);

  // Clipping: each push intersects with the current clip.
  void PushClip(Rect rect);
  void PopClip();
  // The current clip, or the whole target when none.
  Rect CurrentClip() const;
  void SetTargetSize(int width, int height);

 private:
  SDL_Texture* CornerTexture(int radius);
  void BeginRecording();
  void EndRecording(bool keep);
  // Finds the command's bounds, cover and key, then records or draws it.
  void Submit(DrawCommand& command);
  void Execute(const DrawCommand& command, const SDL_Rect& clip);
  void ExecuteTurned(const DrawCommand& command, const SDL_Rect& clip);
  // Draws every command that touches `area`, from the last that covers it all.
  void Replay(const SDL_Rect& area);
  // The part of `part` (an exact command's) that no cover of covers_ from `later` on
  // paints over whole, trimmed by rows.
  SDL_Rect Uncovered(SDL_Rect part, std::size_t later) const;
  SDL_Rect ClipRect() const;
  // Destroys a texture, or keeps it until the frame is drawn when a command may use it.
  void Retire(TexturePtr& texture);
  // A texture done with: a picture-sized one is kept a while for MakeTexture, others go.
  void KeepSpare(TexturePtr& texture);
  // A texture as SDL_CreateTexture makes it, from a spare of that kind when one is kept.
  TexturePtr MakeTexture(Uint32 format, int access, int w, int h);
  // True when nothing of the screen rectangle can show through the current clip.
  bool Hidden(float x0, float y0, float x1, float y1) const;
  // True when nothing of the quad with these corners can show through the current clip.
  bool Hidden(const Vec2 corners[4]) const;
  void FillOpaque(SDL_Rect rect, const SDL_Rect& clip);
  // Where DrawSprite takes a w x h picture from and puts it: true when a pre-scaled copy
  // may stand for scaling while drawing.
  bool PrescaleTarget(int w, int h, Rect uv, Rect dst, SDL_Rect& src, SDL_Rect& d) const;
  // The sprite pre-scaled to `dst`, or null when it must be scaled while drawing.
  SDL_Texture* ScaledSprite(const SpriteData& sprite, SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst);
  void TrimScaledSprites();

  SDL_Renderer* renderer_;
  std::shared_ptr<FontLibrary> fonts_;  // one for all devices alive at a time
  struct SpriteEntry {
    TexturePtr texture;
    std::uint32_t version = 0;
    bool opaque = false;  // every pixel's alpha is full
    std::uint64_t madeAt = 0;  // the frame its texture was made in
  };
  std::unordered_map<std::uint64_t, SpriteEntry> sprites_;
  // Pre-scaled sprites by sprite, version, source part and size. An entry gets its
  // texture on its second frame at that size, so a sprite whose size animates never
  // pays for scaling twice; a sprite new this frame gets it at once (a new picture is
  // scaled once, not while drawing and then again).
  struct ScaledEntry {
    TexturePtr texture;
    std::uint64_t firstUsed = 0;
    std::uint64_t lastUsed = 0;
  };
  std::unordered_map<SpriteCopyKey, ScaledEntry, SpriteCopyKey::Hash> scaled_;
  // The entry of a pre-scaled copy, used this frame (`fresh`: new in it); null for a copy
  // too big to keep.
  ScaledEntry* ScaledEntryFor(const SpriteCopyKey& key, bool& fresh);
  // The copy made whole, or the rest of it when it is being made in bands.
  SDL_Texture* MakeScaled(const SpriteCopyKey& key, ScaledEntry& entry, SDL_Texture* texture);
  // A pre-scaled copy PrepareSprite makes a band of rows a frame, the entry's once full.
  // The software renderer's sprite textures can be locked, so the copy is scaled from
  // the texture's own pixels.
  struct BandedScale {
    SpriteCopyKey key;
    TexturePtr texture;
    LinearScale scale;
    int nextRow = 0;
  };
  std::optional<BandedScale> scaling_;
  void ScaleInBands(const SpriteCopyKey& key, ScaledEntry& entry, SDL_Texture* texture);
  static Uint32 CopyFormat(SDL_Texture* texture);
  // Starts the copy under `key` in scaling_, dropping any other; false when no texture can be had.
  bool StartScaling(const SpriteCopyKey& key, SDL_Texture* texture);
  // Scales up to `rows` more rows into the copy; false when the textures cannot be read or written.
  bool ScaleRows(BandedScale& scale, SDL_Texture* texture, int rows);
  // Hands the copy, full now, to its entry.
  SDL_Texture* KeepScaled(ScaledEntry& entry);
  void DropScaling();
  // The texture a sprite's pixels are uploaded into: one the software renderer can read.
  TexturePtr MakeSpriteTexture(const SDL_Surface& pixels);
  // In a frame that uploads a picture at once (a scene's first, milliseconds already),
  // one more texture of its kind is made as a spare unless one is kept: the next picture
  // is most likely of its size, and a new texture's fresh memory, cleared, would cost a
  // frame of its own when readying that one.
  void KeepSpareLike(SDL_Texture* texture);
  // A spare of that kind is kept (or, `orRetired`, will be once this frame is drawn).
  bool HoldsSpare(Uint32 format, int access, int w, int h, bool orRetired = false) const;
  // A sprite texture PrepareSprite fills a band of rows a frame, the sprite's entry once full.
  struct BandedUpload {
    std::uint64_t sprite = 0;
    std::uint32_t version = 0;
    TexturePtr texture;
    int nextRow = 0;
    bool opaque = true;  // so far
  };
  std::optional<BandedUpload> upload_;
  void UploadInBands(const SpriteData& sprite);
  void DropUpload();
  std::uint64_t heavyFrame_ = 0;  // the last frame a picture was uploaded or scaled in
  std::uint64_t wholeUploadFrame_ = 0;  // the last frame a picture was uploaded in at once
  std::size_t scaledPixels_ = 0;
  bool software_ = false;
  std::unique_ptr<TurnedSprites> turned_;  // the software renderer's
  std::unique_ptr<SurfaceDrawing> surfaceDrawing_;  // the software renderer's
  SDL_Surface* surface_ = nullptr;         // its own, when known
  std::unordered_map<int, TexturePtr> corners_;
  struct CachedDot {
    TexturePtr texture;
    std::uint64_t lastUsed = 0;
  };
  std::unordered_map<int, CachedDot> softDots_;  // by diameter
  std::unordered_map<const void*, CachedLabel> ownedLabels_;
  std::unordered_map<std::string, CachedLabel> sharedLabels_;
  // Builds the entry's textures anew.
  void BuildLabel(CachedLabel& entry, const std::string& key, const std::function<LabelImage()>& build);
  std::uint64_t labelBuiltFrame_ = 0;  // the last frame Label built a label in
  std::uint64_t aheadFrame_ = 0;       // the frame of aheadCount_ labels built ahead
  int aheadCount_ = 0;
  int aheadPixels_ = 0;  // of those labels
  struct CachedGradient {
    std::string key;
    TexturePtr texture;
    std::uint64_t lastUsed = 0;
  };
  std::unordered_map<const void*, CachedGradient> gradients_;
  std::uint64_t frame_ = 0;
  std::string scratchKey_;
  std::vector<SDL_Rect> clips_;
  int targetWidth_ = 0;
  int targetHeight_ = 0;

  int recordingDepth_ = 0;
  std::vector<DrawCommand> commands_;  // this frame's, while recording
  std::vector<DrawCommand> previous_;  // the last frame kept
  DamageFinder damageFinder_;
  std::vector<SDL_Rect> damage_;
  std::vector<SDL_Rect> flushed_;  // drawn early this frame
  std::vector<SDL_Rect> flushRegion_;
  std::vector<std::size_t> covers_;  // Replay's: the commands with a cover in its area
  std::vector<TexturePtr> retired_;
  struct Spare {
    TexturePtr texture;
    std::uint64_t since = 0;  // the frame it was kept in
  };
  std::vector<Spare> spares_;
  bool drawWhole_ = true;
  SDL_Texture* frameTarget_ = nullptr;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  std::uint64_t unmarkedDraws_ = 0;
};

SDL_Color ToSdl(Color c);

}  // namespace engine
