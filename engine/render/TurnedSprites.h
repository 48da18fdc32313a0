#pragma once
// Internal: turned sprites for the software renderer, which draws a turned picture as
// triangles at a couple of hundred instructions a pixel. Here a sprite is scaled once to
// each size it is drawn at (TurnedBlit), turned into a texture of the pixels it covers, and
// that texture is copied into the frame, which blends at one to one, a fast path.
//
// A look (the picture at its size, where it lies within its pixels, its tint) keeps its
// texture while it is drawn frame after frame, so a picture that stands still is turned
// once; looks not drawn for two frames hand their textures on to new looks.

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/TurnedBlit.h"

namespace engine {

struct SpriteData;

class TurnedSprites {
 public:
  explicit TurnedSprites(SDL_Renderer* renderer) : renderer_(renderer) {}
  TurnedSprites(const TurnedSprites&) = delete;
  TurnedSprites& operator=(const TurnedSprites&) = delete;

  struct Turned {
    SDL_Texture* texture;  // the look, from its top-left corner
    SDL_Rect area;         // the screen pixels it covers
  };
  // Part `part` (sprite pixels) of the sprite, whose texture is `texture`, on the
  // parallelogram with screen corners bottom-left, bottom-right, top-right, top-left,
  // tinted, inside `clip`; none when it shows nothing or cannot be drawn so (the caller
  // draws it as triangles). The look's texture keeps its pixels until the next frame
  // starts at least.
  std::optional<Turned> Draw(const SpriteData& sprite, SDL_Texture* texture, SDL_Rect part, const Vec2 corners[4],
                             SDL_Color tint, SDL_Rect clip, std::uint64_t frame);
  struct Placed {
    const TurnedPicture* picture;  // kept until the next frame starts at least
    std::uint64_t key;             // what picture it is
    TurnedPlacement placement;
    SDL_Rect reach;
  };
  // The same sprite part ready to be blended by the caller: the picture at the size the
  // parallelogram has, and where it lands.
  std::optional<Placed> Place(const SpriteData& sprite, SDL_Texture* texture, SDL_Rect part, const Vec2 corners[4],
                              std::uint64_t frame);
  // At the start of each frame: textures of looks not drawn in the last one are free again;
  // pictures and textures not used for a while go.
  void Trim(std::uint64_t frame);
  void Forget(std::uint64_t spriteId);

  std::size_t Looks() const { return looks_.size(); }
  std::size_t PicturesOf(std::uint64_t spriteId) const;

 private:
  struct PictureKey {
    std::uint64_t sprite;
    std::uint32_t version;
    int partX, partY, partW, partH, w, h;
    bool operator==(const PictureKey&) const = default;
  };
  struct LookKey {
    PictureKey picture;
    float originX, originY;  // from the area's top-left corner
    float xAxisX, xAxisY, yAxisX, yAxisY;
    std::uint32_t tint;
    int areaW, areaH;
    bool operator==(const LookKey&) const = default;
  };
  struct Hash {
    std::size_t operator()(const PictureKey& k) const;
    std::size_t operator()(const LookKey& k) const;
  };
  struct Picture {
    TurnedPicture pixels;
    std::uint64_t lastUsed = 0;
  };
  struct Source {
    std::uint32_t version = 0;
    TurnedPicture pixels;  // the whole sprite
    std::uint64_t lastUsed = 0;
  };
  struct Canvas {
    TexturePtr texture;
    int w = 0, h = 0;
    std::uint64_t lastUsed = 0;
  };
  struct Look {
    LookKey key;
    std::size_t hash = 0;
    Canvas canvas;
    std::uint64_t lastUsed = 0;
  };

  struct Fitted {
    PictureKey key;
    TurnedPlacement at;
    SDL_Rect reach;
  };
  static std::optional<Fitted> Fit(const SpriteData& sprite, SDL_Rect part, const Vec2 corners[4]);
  const TurnedPicture* PictureFor(SDL_Texture* texture, const PictureKey& key, std::uint64_t frame);
  // The texture's pixels, read back through the renderer: a sprite lets its own go once
  // its texture has them, and decoding the file again costs far more.
  SurfacePtr ReadBack(SDL_Texture* texture);
  Canvas TakeCanvas(int w, int h, std::uint64_t frame);

  SDL_Renderer* renderer_;
  std::unordered_map<std::uint64_t, Source> sources_;
  std::unordered_map<PictureKey, Picture, Hash> pictures_;
  std::size_t picturePixels_ = 0;
  // A list, not a map: some hundred looks a frame come and go, and a map would allocate
  // for each.
  std::vector<Look> looks_;
  std::vector<Canvas> free_;
};

}  // namespace engine
