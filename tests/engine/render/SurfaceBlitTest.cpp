// Copies and fills drawn straight into the software renderer's surface must give the
// renderer's own pixels to the byte, whatever the layout, blending, tint, size, place and
// clip; what cannot be drawn so must be left to the renderer.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/SdlHandles.h"
#include "engine/render/SurfaceBlit.h"
#include "engine/render/SurfaceDrawing.h"

using namespace engine;

namespace {

// Steps a 32-bit generator that wraps on overflow and keeps its place in `state`, so one seed
// gives the same pixels on every run. Folding the high bits onto the low ones matters because
// Picture picks the kind of pixel by the lowest two bits, which repeat quickly in such a
// generator.
std::uint32_t Noise(std::uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state ^ state >> 15;
}

// Pixels of every kind, fully transparent and opaque ones often (the blends treat them
// apart), or, swept, every colour against every alpha in each channel.
SurfacePtr Picture(int w, int h, Uint32 format, std::uint32_t seed, bool sweep = false) {
  SurfacePtr s(SdlCheck(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format), "SDL_CreateRGBSurfaceWithFormat"));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint32_t v = Noise(seed);
      if (sweep) {
        // Needs w and h of at most 256, as each coordinate fills one byte. At x = 10, y = 3 the
        // bytes are 03, 0A, F5 (255 - 10) and 75 (373 & 255), giving 0x030AF575. Row y is the
        // alpha in both ARGB8888 and ABGR8888, since both keep it in the top byte.
        v = static_cast<std::uint32_t>(y) << 24 | static_cast<std::uint32_t>(x) << 16 |
            static_cast<std::uint32_t>(255 - x) << 8 | static_cast<std::uint32_t>((x * 37 + y) & 255);
      } else if ((v & 3) == 0) {
        // About a quarter of the pixels lose their alpha here but keep their colour, so a blend
        // that lets the colour of a transparent pixel through shows up as a difference.
        v &= 0x00FFFFFFu;
      } else if ((v & 3) == 1) {
        v |= 0xFF000000u;
      }
      // The pitch counts bytes and may exceed w * 4, so the row is found on a byte pointer before
      // the cast to whole pixels.
      reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] = v;
    }
  return s;
}

// Two targets with the same noisy pixels: one the renderer draws into, one drawn here.
struct Pair {
  // The surfaces stand before the renderers because members are built in this order and destroyed
  // in reverse: each renderer needs its surface from creation until it is gone.
  SurfacePtr sdlSurface, ownSurface;
  RendererPtr sdl, own;
  explicit Pair(int w, int h, std::uint32_t seed = 7)
      : sdlSurface(Picture(w, h, SDL_PIXELFORMAT_ARGB8888, seed)), ownSurface(Picture(w, h, SDL_PIXELFORMAT_ARGB8888, seed)),
        sdl(SdlCheck(SDL_CreateSoftwareRenderer(sdlSurface.get()), "SDL_CreateSoftwareRenderer")),
        own(SdlCheck(SDL_CreateSoftwareRenderer(ownSurface.get()), "SDL_CreateSoftwareRenderer")) {}
  // The first pixel that differs, or an empty string.
  std::string Difference() const {
    for (int y = 0; y < sdlSurface->h; ++y)
      for (int x = 0; x < sdlSurface->w; ++x) {
        // Compares whole 32-bit values, so the target's alpha must match as well as its colour.
        // Both surfaces are ARGB8888, which lets the raw values be compared directly.
        auto at = [&](const SurfacePtr& s) { return reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x]; };
        if (at(sdlSurface) != at(ownSurface)) {
          char text[96];
          std::snprintf(text, sizeof text, "at (%d, %d): %08x drawn, %08x by the renderer", x, y, at(ownSurface), at(sdlSurface));
          return text;
        }
      }
    return {};
  }
};

// The tint's alpha goes in as the alpha modulation and its other channels as the colour
// modulation. The texture belongs to `renderer` and must be released before it, so callers declare
// it after their Pair.
TexturePtr TextureOf(SDL_Renderer* renderer, SDL_Surface* picture, SDL_Color tint, SDL_BlendMode blend) {
  TexturePtr t(SdlCheck(SDL_CreateTextureFromSurface(renderer, picture), "SDL_CreateTextureFromSurface"));
  SDL_SetTextureColorMod(t.get(), tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(t.get(), tint.a);
  SDL_SetTextureBlendMode(t.get(), blend);
  return t;
}

struct Blending {
  const char* name;
  Uint32 format;
  SDL_BlendMode blend;
  SDL_Color tint;
};
// Every row must be one CopiesExactly accepts, as the copy test asserts. That is why the replaced
// rows are untinted, and the blended rows in the target's own layout have a tint or a fade: the
// opposite combinations are refused in LeavesToTheRendererWhatItBlendsAnotherWay.
const Blending kBlendings[] = {
    {"blended", SDL_PIXELFORMAT_ABGR8888, SDL_BLENDMODE_BLEND, {255, 255, 255, 255}},
    {"blended, faded", SDL_PIXELFORMAT_ABGR8888, SDL_BLENDMODE_BLEND, {255, 255, 255, 204}},
    {"blended, tinted", SDL_PIXELFORMAT_ABGR8888, SDL_BLENDMODE_BLEND, {236, 228, 212, 255}},
    {"blended, tinted and faded", SDL_PIXELFORMAT_ABGR8888, SDL_BLENDMODE_BLEND, {35, 107, 57, 68}},
    {"blended, greyed and faded", SDL_PIXELFORMAT_ABGR8888, SDL_BLENDMODE_BLEND, {158, 153, 148, 97}},
    {"blended, one channel tinted", SDL_PIXELFORMAT_ABGR8888, SDL_BLENDMODE_BLEND, {255, 254, 255, 255}},
    {"blended, all but gone", SDL_PIXELFORMAT_ABGR8888, SDL_BLENDMODE_BLEND, {0, 128, 1, 1}},
    {"blended, gone", SDL_PIXELFORMAT_ABGR8888, SDL_BLENDMODE_BLEND, {255, 255, 255, 0}},
    {"replaced", SDL_PIXELFORMAT_ABGR8888, SDL_BLENDMODE_NONE, {255, 255, 255, 255}},
    {"target's layout, tinted", SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND, {200, 90, 255, 150}},
    {"target's layout, faded", SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND, {255, 255, 255, 77}},
    {"target's layout, replaced", SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_NONE, {255, 255, 255, 255}},
};

TEST(SurfaceBlit, CopiesAsTheRendererDoes) {
  struct Size {
    int w, h;
    bool sweep;
  };
  // Widths around the four pixels done at a time, and every colour against every alpha.
  const Size sizes[] = {{1, 1, false}, {3, 2, false}, {4, 3, false}, {19, 7, false}, {256, 256, true}};
  for (const Blending& b : kBlendings)
    for (const Size& size : sizes) {
      SCOPED_TRACE(std::string(b.name) + ", " + std::to_string(size.w) + "x" + std::to_string(size.h));
      ASSERT_TRUE(CopiesExactly(b.format, b.blend, b.tint));
      // Leaves a border round the picture, which is placed at (5, 3): 5 columns left, 4 right, 3
      // rows above and 2 below. Anything written outside the rectangle lands there and is found by
      // Difference.
      Pair pair(size.w + 9, size.h + 5);
      SurfacePtr picture = Picture(size.w, size.h, b.format, size.w * 31 + size.h, size.sweep);
      TexturePtr texture = TextureOf(pair.sdl.get(), picture.get(), b.tint, b.blend);
      const SDL_Rect dst{5, 3, size.w, size.h};
      SDL_RenderCopy(pair.sdl.get(), texture.get(), nullptr, &dst);
      // SDL queues draw calls, so without the flush the surface might not hold the copy yet when
      // it is compared.
      SDL_RenderFlush(pair.sdl.get());
      // The same place as `dst`, by hand: three rows down in bytes, then five pixels across.
      // CopyPixels gets no clip, so the whole size must fit in the target.
      auto* to = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(pair.ownSurface->pixels) + 3 * pair.ownSurface->pitch) + 5;
      CopyPixels(static_cast<const std::uint32_t*>(picture->pixels), picture->pitch, b.format, b.blend, b.tint, size.w, size.h,
                 to, pair.ownSurface->pitch);
      EXPECT_EQ(pair.Difference(), "");
    }
}

TEST(SurfaceBlit, LeavesToTheRendererWhatItBlendsAnotherWay) {
  const SDL_Color white{255, 255, 255, 255}, tinted{200, 100, 50, 255};
  // Refused with a white tint only: the same layout and blend are accepted in kBlendings once
  // tinted or faded.
  EXPECT_FALSE(CopiesExactly(SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND, white));
  EXPECT_FALSE(CopiesExactly(SDL_PIXELFORMAT_ABGR8888, SDL_BLENDMODE_ADD, white));
  EXPECT_FALSE(CopiesExactly(SDL_PIXELFORMAT_ABGR8888, SDL_BLENDMODE_MOD, tinted));
  // Replacing is accepted for this layout with a white tint, so here it is the tint that rules it
  // out.
  EXPECT_FALSE(CopiesExactly(SDL_PIXELFORMAT_ABGR8888, SDL_BLENDMODE_NONE, tinted));
  EXPECT_FALSE(CopiesExactly(SDL_PIXELFORMAT_RGB888, SDL_BLENDMODE_BLEND, tinted));
}

TEST(SurfaceBlit, FillsAsTheRendererDoes) {
  const SDL_Color colours[] = {{35, 107, 57, 204}, {255, 255, 255, 1}, {0, 0, 0, 128}, {200, 13, 99, 68}, {9, 250, 77, 254},
                               {120, 130, 140, 255}};
  for (const SDL_Color& c : colours)
    for (int w : {1, 5, 256}) {
      SCOPED_TRACE("alpha " + std::to_string(c.a) + ", width " + std::to_string(w));
      // The alpha doubles as the seed, giving each colour another background. The spare 4 columns
      // and 3 rows leave a border round the rectangle at (2, 1) that must stay untouched.
      Pair pair(w + 4, 40, c.a);
      // A renderer's draw blend mode starts as none, which would write the colour over the target
      // instead of blending it.
      SDL_SetRenderDrawBlendMode(pair.sdl.get(), SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(pair.sdl.get(), c.r, c.g, c.b, c.a);
      const SDL_Rect rect{2, 1, w, 37};
      SDL_RenderFillRect(pair.sdl.get(), &rect);
      SDL_RenderFlush(pair.sdl.get());
      BlendFill(c, w, 37, reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(pair.ownSurface->pixels) + pair.ownSurface->pitch) + 2,
                pair.ownSurface->pitch);
      EXPECT_EQ(pair.Difference(), "");
    }
}

// Drawn by SurfaceDrawing as the device would, under its clip and the renderer's
// viewport, against the renderer drawing the same.
struct Placed {
  const char* name;
  SDL_Rect src;
  SDL_FRect dst;
  SDL_Rect clip;
  SDL_Rect viewport;  // none when empty
};
// Places and clips count from the viewport's corner. In the last row the picture starts at 16 + 70
// = 86 across and 8 + 50 = 58 down, while the viewport ends at 116 and 78, so 30 columns and 20
// rows remain. In the row before, -0.5 becomes 15.5 on the target: truncating before adding the 16
// would give column 16, truncating after gives 15.
const Placed kPlaces[] = {
    {"whole", {0, 0, 40, 30}, {10, 12, 40, 30}, {0, 0, 120, 90}, {}},
    {"clipped through", {0, 0, 40, 30}, {10, 12, 40, 30}, {23, 15, 17, 9}, {}},
    {"over the target's edges", {0, 0, 40, 30}, {-7, -5, 40, 30}, {-20, -20, 200, 200}, {}},
    {"a part of the picture", {8, 4, 20, 11}, {50, 40, 20, 11}, {0, 0, 120, 90}, {}},
    {"between pixels", {0, 0, 40, 30}, {10.6f, 12.4f, 40.7f, 30.2f}, {0, 0, 120, 90}, {}},
    {"in a viewport, left of it", {0, 0, 40, 30}, {-0.5f, 3.5f, 40, 30}, {-5, 0, 60, 50}, {16, 8, 100, 70}},
    {"in a viewport, past its end", {0, 0, 40, 30}, {70, 50, 40, 30}, {0, 0, 120, 90}, {16, 8, 100, 70}},
};

// Sets the same state on either renderer. A place without a viewport leaves the current one alone,
// which works because each case starts with a new Pair.
void Prepare(SDL_Renderer* r, const Placed& p) {
  if (p.viewport.w > 0) SDL_RenderSetViewport(r, &p.viewport);
  SDL_RenderSetClipRect(r, &p.clip);
}

// A texture the renderer's pixels can be read from where they are (streaming), or one
// read back.
TexturePtr OwnTexture(SDL_Renderer* renderer, SDL_Surface* picture, bool streaming) {
  // The case's tint and blend are deliberately not set on this texture. They reach SurfaceDrawing
  // through the DrawCommand alone, so a match proves they were taken from there.
  if (!streaming) return TextureOf(renderer, picture, {255, 255, 255, 255}, SDL_BLENDMODE_BLEND);
  TexturePtr t(SdlCheck(SDL_CreateTexture(renderer, picture->format->format, SDL_TEXTUREACCESS_STREAMING, picture->w, picture->h),
                        "SDL_CreateTexture"));
  // The texture was created in the picture's own format, so its bytes go in unconverted; the null
  // rectangle means the whole texture.
  SDL_UpdateTexture(t.get(), nullptr, picture->pixels, picture->pitch);
  return t;
}

TEST(SurfaceDrawing, DrawsCopiesAsTheRendererDoes) {
  for (bool streaming : {false, true})
    for (const Blending& b : kBlendings)
      for (const Placed& p : kPlaces) {
        SCOPED_TRACE(std::string(streaming ? "streaming, " : "") + b.name + ", " + p.name);
        Pair pair(120, 90);
        SurfacePtr picture = Picture(40, 30, b.format, 5);
        TexturePtr sdlTexture = TextureOf(pair.sdl.get(), picture.get(), b.tint, b.blend);
        TexturePtr ownTexture = OwnTexture(pair.own.get(), picture.get(), streaming);
        Prepare(pair.sdl.get(), p);
        SDL_RenderCopyF(pair.sdl.get(), sdlTexture.get(), &p.src, &p.dst);
        SDL_RenderFlush(pair.sdl.get());

        SurfaceDrawing drawing(pair.own.get());
        DrawCommand copy;
        copy.kind = DrawCommand::Kind::Copy;
        copy.texture = ownTexture.get();
        copy.src = p.src;
        copy.dst = p.dst;
        copy.color = b.tint;
        copy.blend = b.blend;
        const std::uintptr_t stamp = 17;
        drawing.Note(copy, stamp, 1);
        // Set after Note, and again after the second Note below, so that Copy meets the viewport
        // and clip of the case whatever Note did to the renderer's state.
        Prepare(pair.own.get(), p);
        if (!streaming) {
          // A refused Copy must also leave the surface alone: in the blended cases pixels drawn
          // here would be blended twice, and Difference would report them after the accepted Copy.
          EXPECT_FALSE(drawing.Copy(copy, stamp, p.clip, *pair.ownSurface)) << "a texture drawn once is left to SDL";
          drawing.Note(copy, stamp, 2);
          Prepare(pair.own.get(), p);
        }
        // A streaming texture gets here after one Note, any other after two. The place "between
        // pixels" must pass too, although its 40.7 by 30.2 is not exactly the 40 by 30 source.
        ASSERT_TRUE(drawing.Copy(copy, stamp, p.clip, *pair.ownSurface));
        EXPECT_EQ(pair.Difference(), "");
        // Scaled, or a texture never read back, SDL draws it.
        copy.dst.w -= 1;
        EXPECT_FALSE(drawing.Copy(copy, stamp, p.clip, *pair.ownSurface));
        // Puts the width back so that the stamp alone can be the reason for the next refusal.
        copy.dst.w += 1;
        if (!streaming) {
          // The texture is the same but this stamp was never noted, so pixels kept under 17 must
          // not be used for 18.
          EXPECT_FALSE(drawing.Copy(copy, stamp + 1, p.clip, *pair.ownSurface));
        }
      }
}

TEST(SurfaceDrawing, DrawsBlendedFillsAsTheRendererDoes) {
  for (const Placed& p : kPlaces) {
    SCOPED_TRACE(p.name);
    Pair pair(120, 90);
    const SDL_Color colour{35, 107, 57, 204};
    Prepare(pair.sdl.get(), p);
    SDL_SetRenderDrawBlendMode(pair.sdl.get(), SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(pair.sdl.get(), colour.r, colour.g, colour.b, colour.a);
    SDL_RenderFillRectF(pair.sdl.get(), &p.dst);
    SDL_RenderFlush(pair.sdl.get());

    SurfaceDrawing drawing(pair.own.get());
    DrawCommand fill;
    fill.kind = DrawCommand::Kind::Fill;
    // Fills take the same fractional, clipped and offset places as copies; `src` plays no part,
    // and with no texture to read back no Note comes first.
    fill.dst = p.dst;
    fill.color = colour;
    Prepare(pair.own.get(), p);
    ASSERT_TRUE(drawing.Fill(fill, p.clip, *pair.ownSurface));
    EXPECT_EQ(pair.Difference(), "");
  }
}


// One target serves every read back: textures of other sizes, read one after the other,
// each draw as the renderer draws them.
TEST(SurfaceDrawing, ReadsBackTexturesOfEverySizeThroughOneTarget) {
  // Both targets live through the whole loop, so each comparison also covers what the earlier
  // rounds drew.
  Pair pair(120, 90);
  SurfaceDrawing drawing(pair.own.get());
  const SDL_Color tint{200, 180, 255, 230};
  const SDL_Rect clip{0, 0, 120, 90};
  std::uintptr_t stamp = 40;
  // No size contains all the others: the second is widest, the third tallest. The first size
  // returns at the end, after the shared target has served both.
  for (SDL_Point size : {SDL_Point{40, 30}, SDL_Point{70, 20}, SDL_Point{10, 50}, SDL_Point{40, 30}}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    SurfacePtr picture = Picture(size.x, size.y, SDL_PIXELFORMAT_ABGR8888, static_cast<std::uint32_t>(stamp));
    TexturePtr sdlTexture = TextureOf(pair.sdl.get(), picture.get(), tint, SDL_BLENDMODE_BLEND);
    TexturePtr ownTexture = TextureOf(pair.own.get(), picture.get(), {255, 255, 255, 255}, SDL_BLENDMODE_BLEND);
    const SDL_Rect src{0, 0, size.x, size.y};
    // The stamp runs from 40 to 43 here, so the left edge falls at 5, 6, 0 and 1. Even the 70 wide
    // picture ends at 76, within the clip.
    const SDL_FRect dst{static_cast<float>(stamp % 7), 3, static_cast<float>(size.x), static_cast<float>(size.y)};
    SDL_RenderCopyF(pair.sdl.get(), sdlTexture.get(), &src, &dst);
    SDL_RenderFlush(pair.sdl.get());
    DrawCommand copy;
    copy.kind = DrawCommand::Kind::Copy;
    copy.texture = ownTexture.get();
    copy.src = src;
    copy.dst = dst;
    copy.color = tint;
    ++stamp;
    // Raised first, the stamp is new for each texture, and the last argument keeps growing across
    // them: 82 and 83 for stamp 41, then 84 and 85 for 42. Two calls are needed because a texture
    // noted once is not drawn by Copy.
    drawing.Note(copy, stamp, stamp * 2);
    drawing.Note(copy, stamp, stamp * 2 + 1);
    ASSERT_TRUE(drawing.Copy(copy, stamp, clip, *pair.ownSurface));
    EXPECT_EQ(pair.Difference(), "");
  }
}

}  // namespace
