#pragma once
// Internal: a frame's drawing as a list of commands, so that the next frame draws again
// only where it differs. A command knows every pixel it can change and carries a key that
// two commands share only when they draw the same pixels over the same pixels.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/render/TurnedBlit.h"

namespace engine {

struct DrawCommand {
  // Turned: a turned picture blended straight into the software renderer's own surface.
  enum class Kind : std::uint8_t { Fill, Copy, Geometry, Turned };
  Kind kind = Kind::Fill;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_Color color{255, 255, 255, 255};  // the fill, or the texture's colour and alpha
  SDL_Texture* texture = nullptr;
  SDL_Rect src{};   // Copy
  SDL_FRect dst{};  // Fill and Copy
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  // Geometry: two triangles. Turned: the same, drawn should the target not be the surface.
  std::array<SDL_Vertex, 4> vertices{};
  const TurnedPicture* picture = nullptr;  // Turned: the picture, which one it is, where it lands
  std::uint64_t pictureKey = 0;
  TurnedPlacement placement{};
  SDL_Rect clip{};    // the clip it was drawn under
  SDL_Rect bounds{};  // every pixel it can change, inside the clip
  SDL_Rect cover{};   // pixels it paints over whatever was there; often empty
  // Drawn under a smaller clip, it still draws the same pixels where it draws at all. The
  // software renderer's scaled copies and triangles do not: they are only ever drawn whole.
  bool exact = true;
  std::uint64_t key = 0;
};

bool Overlap(const SDL_Rect& a, const SDL_Rect& b);
bool Inside(const SDL_Rect& outer, const SDL_Rect& inner);
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b);
SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b);  // empty (w = h = 0) when apart

class DamageFinder {
 public:
  // Adds to `damage` where drawing `now` can give other pixels than drawing `before` did:
  // the commands without an equal in the other list, and those drawn in another order.
  void Compare(std::span<const DrawCommand> before, std::span<const DrawCommand> now, std::vector<SDL_Rect>& damage);

 private:
  std::vector<std::pair<std::uint64_t, std::uint32_t>> sorted_;  // `before` by key
  std::vector<bool> matched_;
};

// Merges overlapping rectangles of `damage` until none overlap, and grows them so that
// each inexact command of `commands` lies wholly inside one of them or outside all.
void SettleDamage(std::vector<SDL_Rect>& damage, std::span<const DrawCommand> commands);

}  // namespace engine
