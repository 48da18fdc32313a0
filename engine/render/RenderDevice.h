#pragma once
// Internal: drawing on one SDL_Renderer, and everything cached for it: sprite textures,
// label textures, the rounded-corner and soft-dot shapes, the fonts.
//
// A RenderDevice must be destroyed before its SDL_Renderer (it releases every texture it
// made). While one exists for a renderer, RenderDevice::For finds it, so the frame
// renderer and the GUI pass share one cache. All coordinates are screen pixels, y down.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct SpriteData;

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

  SDL_Texture* SpriteTexture(const SpriteData& sprite);
  // A white disc fading to its rim (the default particle).
  SDL_Texture* SoftDot();

  // Labels. `owner` identifies a label across frames (its Text component); the entry is
  // rebuilt when its key changes. Without an owner, labels are cached by key alone.
  const CachedLabel* Label(const void* owner, const std::string& key, const std::function<LabelImage()>& build);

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
  // A linear gradient over the rectangle: colours per key position (sorted, 0..1) along y
  // (bottom is 0) or along x. It is painted once into a texture kept for `owner` until
  // the keys or the size change.
  void FillGradient(const void* owner, Rect rect, const std::vector<std::pair<float, Color>>& keys, bool vertical);

  // Clipping: each push intersects with the current clip.
  void PushClip(Rect rect);
  void PopClip();
  // The current clip, or the whole target when none.
  Rect CurrentClip() const;
  void SetTargetSize(int width, int height);

 private:
  SDL_Texture* CornerTexture(int radius);
  void ApplyClip();

  SDL_Renderer* renderer_;
  std::shared_ptr<FontLibrary> fonts_;  // one for all devices alive at a time
  struct SpriteEntry {
    TexturePtr texture;
    std::uint32_t version = 0;
  };
  std::unordered_map<std::uint64_t, SpriteEntry> sprites_;
  std::unordered_map<int, TexturePtr> corners_;
  TexturePtr softDot_;
  std::unordered_map<const void*, CachedLabel> ownedLabels_;
  std::unordered_map<std::string, CachedLabel> sharedLabels_;
  struct CachedGradient {
    std::string key;
    TexturePtr texture;
    std::uint64_t lastUsed = 0;
  };
  std::unordered_map<const void*, CachedGradient> gradients_;
  std::uint64_t frame_ = 0;
  std::vector<SDL_Rect> clips_;
  int targetWidth_ = 0;
  int targetHeight_ = 0;
};

SDL_Color ToSdl(Color c);

}  // namespace engine
