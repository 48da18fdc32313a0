#pragma once
// Internal: the software renderer's plain copies and blended fills drawn straight into its
// own surface (SurfaceBlit), the same pixels in a fraction of the time its blitters take.
//
// A streaming texture's pixels are read where they lie, locked. Other textures' pixels SDL
// gives no way to, so they are read back through the renderer once, the second frame a
// texture is drawn (one drawn a single time is left to SDL), and kept while it is drawn. A
// copy kept is known by its texture and the texture's stamp (RenderDevice::MarkChanged),
// made anew whenever its pixels change, so it never stands for other pixels.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/DrawList.h"
#include "engine/render/SdlHandles.h"

namespace engine {

// The texture's pixels in `format`, through the renderer, into `pixels` (`pitch` bytes a
// row, room for the whole texture). The texture's own blending and tint are kept. A
// texture that cannot be a target is copied into `scratch` first, made or grown as need be.
bool ReadTexturePixels(SDL_Renderer* renderer, SDL_Texture* texture, Uint32 format, void* pixels, int pitch,
                       TexturePtr& scratch);

// Narrows `area` (the renderer's coordinates) to what lies on `surface` inside the
// viewport; the surface's pixel at the renderer's (0, 0).
std::uint32_t* RendererOrigin(SDL_Renderer* renderer, SDL_Surface& surface, SDL_Rect& area);

class SurfaceDrawing {
 public:
  explicit SurfaceDrawing(SDL_Renderer* renderer) : renderer_(renderer) {}
  SurfaceDrawing(const SurfaceDrawing&) = delete;
  SurfaceDrawing& operator=(const SurfaceDrawing&) = delete;

  // A copy recorded in `frame`, its texture stamped `stamp`: the texture is read back when
  // this copy could be drawn here and the texture was drawn in an earlier frame too.
  void Note(const DrawCommand& copy, std::uintptr_t stamp, std::uint64_t frame);
  // Draws the copy (its texture stamped `stamp`, 0 for none) into `surface`, the
  // renderer's target, under `clip`, the renderer's clip now; false when SDL must draw it.
  bool Copy(const DrawCommand& copy, std::uintptr_t stamp, const SDL_Rect& clip, SDL_Surface& surface);
  // Likewise a blended fill.
  bool Fill(const DrawCommand& fill, const SDL_Rect& clip, SDL_Surface& surface);
  // Now and then: copies not drawn for a while go.
  void Trim(std::uint64_t frame);

 private:
  struct Held {
    std::uintptr_t stamp = 0;                 // the texture's pixels this stands for
    std::unique_ptr<std::uint32_t[]> pixels;  // w x h, once read back
    int w = 0, h = 0;
    Uint32 format = 0;
    std::uint64_t firstSeen = 0, lastUsed = 0;
    bool unreadable = false;  // never read back: streaming, too big, or the read failed
  };
  // The size the copy lands at, as SDL rounds it; false when it is scaled or takes pixels
  // from outside the texture.
  static bool Placement(const DrawCommand& copy, int textureW, int textureH, SDL_Rect& dst);
  void ReadBack(SDL_Texture* texture, Held& held, std::uint64_t frame);

  SDL_Renderer* renderer_;
  // By texture, not by stamp: a texture drawn anew every frame (an effect's) keeps one
  // entry instead of making one a frame.
  std::unordered_map<const SDL_Texture*, Held> held_;
  std::size_t heldPixels_ = 0;
  std::uint64_t readFrame_ = 0;  // the frame readPixels_ were read back in
  std::size_t readPixels_ = 0;
  TexturePtr scratch_;  // what textures are copied into to be read
};

}  // namespace engine
