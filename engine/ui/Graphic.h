#pragma once
// Base of drawn UI elements (Image, Text). A disabled graphic is not drawn and is no
// raycast target. Vertex modifiers (VertexColorModifier) may recolour the four corners.

#include "engine/core/GameObject.h"

namespace engine {

// The colours of a quad's corners, for gradient effects. Order: bottom-left, bottom-right,
// top-right, top-left.
struct QuadColors {
  Color corners[4];
};

// A component on the same object that changes the colours of its graphic's vertices.
class VertexColorModifier : public Component {
 public:
  // `base` is the graphic's own colour; `bounds` the extent of all quads of the graphic's
  // mesh in canvas units (for a text, the union of its glyph quads; for an image, its rect).
  // Returns the colours for the quad with canvas-unit rectangle `quad` (a whole image, or
  // one glyph of a text).
  virtual QuadColors ModifyQuad(Color base, Rect bounds, Rect quad) const = 0;
};

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
};

}  // namespace engine
