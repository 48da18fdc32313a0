#pragma once
// Internal: turned sprites for the software renderer, which draws a turned picture as
// triangles at a couple of hundred instructions a pixel. Here a sprite is scaled once to
// each size it is drawn at (TurnedBlit) and kept; each draw then blends it, turned, into
// the renderer's surface.

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/SpriteCopyKey.h"
#include "engine/render/TurnedBlit.h"

namespace engine {

struct SpriteData;

class TurnedSprites {
 public:
  explicit TurnedSprites(SDL_Renderer* renderer) : renderer_(renderer) {}
  TurnedSprites(const TurnedSprites&) = delete;
  TurnedSprites& operator=(const TurnedSprites&) = delete;

  struct Placed {
    const TurnedPicture* picture;  // kept until the next frame starts at least
    std::uint64_t key;             // what picture it is
    TurnedPlacement placement;
    SDL_Rect reach;
  };
  // Part `part` (sprite pixels) of the sprite, whose texture is `texture`, scaled to the
  // size of the parallelogram with screen corners bottom-left, bottom-right, top-right,
  // top-left, and where it lands; none when it cannot be turned so (the caller draws it as
  // triangles).
  std::optional<Placed> Place(const SpriteData& sprite, SDL_Texture* texture, SDL_Rect part, const Vec2 corners[4],
                              std::uint64_t frame);
  // Now and then: pictures not used for a while go.
  void Trim(std::uint64_t frame);
  void Forget(std::uint64_t spriteId);
  // Pictures that went (their sprite did, or they were not used for a while) are kept
  // until this is called, as a frame being recorded may still draw them.
  void DropForgotten() { retired_.clear(); }

 private:
  struct Picture {
    TurnedPicture pixels;
    std::uint64_t lastUsed = 0;
  };
  struct Source {
    std::uint32_t version = 0;
    SurfacePtr pixels;  // the whole sprite, RGBA32
    std::uint64_t lastUsed = 0;
  };

  const TurnedPicture* PictureFor(SDL_Texture* texture, const SpriteCopyKey& key, std::uint64_t frame);
  // The texture's pixels, read back through the renderer: a sprite lets its own go once
  // its texture has them, and decoding the file again costs far more.
  SurfacePtr ReadBack(SDL_Texture* texture);
  using Pictures = std::unordered_map<SpriteCopyKey, Picture, SpriteCopyKey::Hash>;
  // Takes the picture out; the next one.
  Pictures::iterator Drop(Pictures::iterator picture);

  SDL_Renderer* renderer_;
  std::unordered_map<std::uint64_t, Source> sources_;
  Pictures pictures_;
  std::size_t picturePixels_ = 0;
  std::vector<Pictures::node_type> retired_;
};

}  // namespace engine
