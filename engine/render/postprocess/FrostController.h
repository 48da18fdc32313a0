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
  // frost's field (how soon it is covered), its whiteness and, kept between frames, its
  // ice colour over the picture as drawn.
  struct Cell {
    std::uint16_t x = 0, y = 0, seenX = 0, seenY = 0;
    std::uint8_t field = 0, white = 0;
    std::array<std::uint32_t, 4> ice{};  // 0: not made yet
  };
  // How the ice covers each field value now: 0 not at all to 256 wholly.
  using Covers = int[256];
  // The frost over `in` (what reaches it, the whole target) into `out` (which may be
  // `in`), cell by cell in row order; ice colours not made yet are made from `picture`.
  void Frost(const std::uint32_t* in, std::uint32_t* out, const std::uint32_t* picture, const Covers& cover);
  void MakeIce(Cell& cell, const std::uint32_t* picture) const;
  // A cell on the last column or row, of fewer than four pixels.
  void FrostEdge(const Cell& cell, int cover, std::uint32_t* out) const;
  // How far each texel of the pattern bends the view, x then y, in whole pixels.
  std::vector<std::int16_t> Shifts(int width, const FrostFill& fill) const;
  static void SetSeen(Cell& cell, const std::vector<std::int16_t>& shift, int width, int height);

  std::vector<Cell> cells_;
  std::vector<std::uint32_t> rowStart_;  // where each pair of rows starts in cells_, and the end
  int cellsWidth_ = 0, cellsHeight_ = 0;
  float cellsDistortion_ = -1, cellsBlur_ = -1, cellsReach_ = -1;
  std::optional<std::uint64_t> iceKey_;  // the picture the cells' ice colour was made from
  std::vector<std::uint32_t> source_;    // the picture, when the target has none kept
};

}  // namespace engine
