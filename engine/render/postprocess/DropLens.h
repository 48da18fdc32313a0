#pragma once
// One drop on the glass in front of a picture: the picture seen through it (a water drop
// shows it upside down and smaller, a bubble magnified), shaded towards the rim, with a
// highlight from the upper left. Pixels outside the drop are left alone.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderTarget.h"

namespace engine {

struct DropShape {
  float x = 0, y = 0;   // centre, pixels
  float radius = 0;     // pixels
  float stretch = 1;    // height over width
  float alpha = 1;      // 0 to 1
  bool bubble = false;
  std::uint32_t id = 0;  // the same drop from frame to frame; 0: a drop of one frame
};

// The pixels the drop covers, clamped to the target.
PixelBox BoxOf(const DropShape& drop, int width, int height);

// Draws drops, each into `target`, seeing the picture in `source` (the target's pixels
// before any drop was drawn, at least inside the drop's box). The look of a drop of each
// whole-pixel size is worked out once and kept. A drop with an id that stays on the same
// pixel over the same picture (`picture`: the source's key, or none) keeps what it
// showed, so on the next frame only its fading and what lies under its rim are worked out
// again.
class DropPainter {
 public:
  void Draw(RenderTarget& target, const std::vector<std::uint32_t>& source, const DropShape& drop,
            std::optional<std::uint64_t> picture = std::nullopt);
  // Forgets what the drops not drawn since the last call showed.
  void ForgetUndrawn();
  // Makes the looks of drops of these shapes that may show, at most about `texels` of
  // them a call, so that a drop of a new size does not make its look in the frame it
  // first shows.
  void MakeAhead(const std::vector<DropShape>& shapes, std::size_t texels);

 private:
  struct Texel {
    std::int16_t dx, dy;      // from the centre
    std::int16_t sx, sy;      // where the picture is seen, from the centre
    std::uint32_t light;      // added to each channel: brightness, and a touch of blue in bubbles
    std::uint8_t shade;       // 0 to 255 of the seen colour
    std::uint16_t coverage;   // 0 to 256, anti-aliased rim
  };
  struct Key {
    int radius, stretch;
    bool bubble;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const { return static_cast<std::size_t>(k.radius * 131 + k.stretch * 7 + k.bubble); }
  };
  // The texels of one row are neighbours, left to right; those of whole coverage are one
  // run among them (empty when none).
  struct Row {
    int dy = 0, dx = 0;  // of the first texel
    std::uint32_t first = 0, count = 0;
    std::uint32_t solid0 = 0, solid1 = 0;  // from `first`
  };
  // A drop's look of one size: its texels by rows, and the boxes (from the centre) of the
  // pixels they write and of those they see.
  struct Look {
    std::vector<Texel> texels;
    std::vector<Row> rows;
    PixelBox reach{0, 0, 0, 0}, sees{0, 0, 0, 0};
  };
  static Key KeyOf(const DropShape& drop);
  const Look& Stamp(const Key& key);
  // A look being made a few rows at a time: its texels up to row `y`.
  struct Making {
    Key key;
    int y = 0;
    Look look;
  };
  // Makes rows of texels, about `texels` at most: true once the last row is made.
  bool MakeRows(Making& making, std::size_t texels) const;
  // The rows and boxes of a look whose texels are made.
  static void Finish(Look& look, int halfHeight);
  Look& Keep(Making& making);
  std::unordered_map<Key, Look, KeyHash> stamps_;
  std::optional<Making> making_;
  // What a drop showed: the colour of each of its look's texels before its rim and fading
  // mix it over what lies under it (`count` colours at `offset` in colors_).
  struct Shown {
    std::uint32_t id = 0;  // 0: a free slot
    Key key{0, 0, false};
    int cx = 0, cy = 0, width = 0;
    std::uint64_t picture = 0;
    std::uint32_t offset = 0, count = 0;
    bool drawn = false;  // since the last ForgetUndrawn
  };
  // The slot of drop `id`, taken (a free one or a new one) when it has none.
  Shown& ShownOf(std::uint32_t id);
  void Index(std::uint32_t slot);
  // Gives the slot room for `count` colours in colors_.
  void Reserve(Shown& shown, std::uint32_t count);
  // Moves the colours of the slots in use to the front of colors_.
  void Compact();
  // Drops come and go every frame and none of it allocates once the glass has had its most
  // drops: slots are reused, found by id through an open-addressed table of slot numbers
  // plus one (0: empty) at most half full, and their colours share one buffer.
  std::vector<Shown> shown_;
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> index_;
  std::vector<std::uint32_t> colors_;
  std::uint32_t colorsUsed_ = 0;
  std::vector<std::uint32_t> byOffset_;  // Compact's order, kept for its memory
  std::size_t keptTexels_ = 0;
};

}  // namespace engine
