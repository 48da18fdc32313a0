#pragma once
// A vertical two-colour gradient over a UI graphic (a text label or an image): bottomColor
// at the lowest vertex of its mesh, topColor at the highest, the halfway colour of the two
// at `center` (0 bottom, 1 top). Scene data attaches it; no game code calls it.

#include <cstdint>
#include <vector>

#include "engine/ui/Graphic.h"

struct Color32 {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  friend constexpr bool operator==(Color32, Color32) = default;
  static Color32 From(engine::Color c);
  engine::Color ToColor() const;
  // Channel-wise, fraction clamped to 0..1, truncated to whole 8-bit values.
  static Color32 Lerp(Color32 from, Color32 to, float t);
};

struct MeshVertex {
  engine::Vec2 position;
  Color32 color;
};

class GUITextGradient : public engine::VertexColorModifier {
  ENGINE_COMPONENT(GUITextGradient)
 public:
  Color32 topColor{255, 255, 255, 255};
  Color32 bottomColor{0, 0, 0, 255};
  float center = 0.5f;

  // Recolours the mesh's vertices by their height between its lowest and highest vertex.
  // A mesh whose vertices all lie at one height takes the colour at `center` (the halfway
  // colour), as there is no bottom or top to tell apart.
  void ModifyMesh(std::vector<MeshVertex>& vertices) const;
  // The colour at `time` (0 bottom, 1 top) between `bc` and `tc`.
  Color32 CenterColor(Color32 bc, Color32 tc, float time) const;

  // The renderer's per-quad hook: `bounds` is the extent of the graphic's whole mesh.
  engine::QuadColors ModifyQuad(engine::Color base, engine::Rect bounds, engine::Rect quad) const override;

 private:
  Color32 ColorAt(float y, float lowest, float height) const;
};
