#pragma once
// Frost growing over the glass from the picture's edges inwards, from the FrostFill child of
// the controller's object. Under the frost the picture is bent (distortion) and scattered
// (blur). The ice's pattern is made once; once grown the frost is still.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/postprocess/ScreenEffectController.h"

namespace engine {

class FrostFill : public Component {
  ENGINE_COMPONENT(FrostFill)
 public:
  float distortion = 1;     // how far the frost bends the picture; 0 not at all
  float blur = 0.003f;      // scatter under the frost, a fraction of the picture's width
  float growSeconds = 2.5f;
  float reach = 0.45f;      // how far in the grown frost comes, 0 to 1
};

class FrostController : public ScreenEffectController {
  ENGINE_COMPONENT(FrostController)
 public:
  // 0 clear to 1 fully grown.
  float Growth() const { return growth_; }

  // Makes the ice's pattern, so the first frost frame does not pay for it.
  void Awake() override;
  void Update() override;
  void Apply(RenderTarget& target, double time) override;
  bool Active() const override;
  bool Animated() const override;
  std::uint64_t Revision() const override;
  void InspectFields(FieldWriter& out) const override;

 protected:
  void OnPlay() override { growth_ = 0; }
  void OnStop() override { growth_ = 0; }

 private:
  const FrostFill* Fill() const;
  void BuildPattern();
  void BuildCells(int width, int height, const FrostFill& fill);
  // The cells' view of the picture through the ice, for new distortion and blur settings.
  void Bend(const FrostFill& fill);

  float growth_ = 0;
  // A wrapping tile of the ice's look, made once: per texel the raggedness of the frost's
  // front, the feathers' brightness, the bend (gradient of a noise) and the scatter.
  static constexpr int kTile = 256;
  struct Texel {
    std::uint8_t ragged = 0, crystal = 0;
    std::int8_t bendX = 0, bendY = 0, scatterX = 0, scatterY = 0;
  };
  std::vector<Texel> pattern_;
  // Every 2 x 2 pixels the grown frost can reach, in row order, for one picture size and
  // fill setting: where they are, where the picture is seen through the ice there, the
  // frost's field (how soon it is covered), its whiteness, and, kept between frames, how
  // much of the ice covers them now and its colour over the picture as drawn.
  struct Cell {
    std::uint16_t x = 0, y = 0, seenX = 0, seenY = 0;
    std::uint8_t field = 0, white = 0;
    std::uint16_t cover = 0;  // 0 to 256
    bool stale = false;  // its cover changed since frosted_ showed it
    std::array<std::uint32_t, 4> ice{};  // 0: not made yet
  };
  // Sets each cell's cover from its field; with `picture` (the picture as drawn) frosted_
  // follows a cell whose cover changed: at once where it was read last frame, else when it
  // is read next (the cell is marked stale).
  void UpdateCover(const int (&cover)[256], const std::uint32_t* picture);
  // Brings frosted_ up to date over the cells of one block from `cell` on (see
  // CoverFromKept).
  void Refresh(std::size_t block, std::uint32_t cell, std::uint32_t cellEnd, int x1, const std::uint32_t* picture);
  // The frost of one cell over `in`, written to `out`; its ice colour is made from
  // `picture` the first time.
  void Cover(Cell& cell, const std::uint32_t* picture, const std::uint32_t* in, std::uint32_t* out) const;
  // Cover for the common cell, partly covered with its ice made and away from the last
  // column and row: false, and nothing done, for any other.
  bool CoverPart(const Cell& cell, const std::uint32_t* in, std::uint32_t* out) const;

  std::vector<Cell> cells_;
  std::vector<std::uint32_t> rowStart_;  // where each pair of rows starts in cells_, and the end
  // The covered cells of each pair of rows, left to right, as runs: neighbouring cells of
  // whole cover joined into one, and each partly covered cell on its own. Made again when
  // a cover changes.
  struct Run {
    static constexpr std::uint32_t kWhole = ~0u;
    std::uint16_t x0, x1;  // pixels, x1 exclusive
    std::uint32_t cell;    // the partly covered cell, or kWhole
  };
  void MakeRuns();
  // How far each texel of the pattern bends the view, x then y, in whole pixels.
  std::vector<std::int16_t> Shifts(int width, const FrostFill& fill) const;
  static void SetSeen(Cell& cell, const std::vector<std::int16_t>& shift, int width, int height);
  // The frost over `out` (what reaches it) with the frosted picture kept up to date.
  void CoverFromKept(std::uint32_t* out, const std::uint32_t* picture, int width, int height);
  std::vector<Run> runs_;
  std::vector<std::uint32_t> runStart_;  // where each pair of rows starts in runs_, and the end
  bool runsMade_ = false;
  bool coverMoved_ = false;  // the last UpdateCover changed a cover
  std::vector<std::uint32_t> byField_;  // cell indices by field
  std::array<std::uint32_t, 257> fieldStart_{};  // where each field value starts in byField_
  int cellsWidth_ = 0, cellsHeight_ = 0;
  float cellsDistortion_ = -1, cellsBlur_ = -1, cellsReach_ = -1;
  int lastCover_[256] = {};
  std::optional<std::uint64_t> iceKey_;  // the picture the cells' ice colour was made from
  std::vector<std::uint32_t> source_;    // the picture, when the target has none kept
  std::vector<std::uint32_t> frosted_;   // the picture as drawn under the frost as it is now
  // The blocks of CoverFromKept, row-pair by row-pair: whether one has a stale cell, and
  // whether it read frosted_ last frame. While the wave moves the picture frosted_ is
  // hardly read, and the front's cells are not mixed into it every frame.
  static constexpr int kBlock = 64;  // even, so that no cell straddles two blocks
  static constexpr std::uint8_t kStale = 1, kRead = 2;
  std::vector<std::uint8_t> blocks_;
  int blocksPerRow_ = 0;
  std::optional<std::uint64_t> frostedKey_;  // the picture frosted_ was made from
};

}  // namespace engine
