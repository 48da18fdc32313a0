#pragma once
// Internal: draws the UI canvases of a scene in hierarchy order (later siblings on top):
// images, texts and particle emitters, with a scroll view's Viewport clipping what lies
// inside it, a pressed button drawn at its pressed scale, and open drop-down lists over
// everything.

#include "engine/core/Scene.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class Image;
class Text;
class ParticleEmitter;
class Dropdown;

class UiRenderer {
 public:
  explicit UiRenderer(RenderDevice& device) : device_(device) {}
  void Render(const Scene& scene, int width, int height);

  void DrawImage(const Image& image, const UiNode& node, Color tint);
  void DrawText(const Text& text, const UiNode& node);
  void DrawParticles(const ParticleEmitter& emitter, const UiNode& node);
  void DrawDropdownList(const Dropdown& dropdown);

 private:
  void DrawObject(const GameObject& object, const UiNode& parent, std::vector<const Dropdown*>& openLists);
  Vec2 ToScreen(Vec2 canvas) const;
  // True when the current clip hides the node's rectangle, grown by `margin` canvas units.
  bool ClippedAway(const UiNode& node, float margin) const;
  // Draws the node-local rectangle `local` (canvas units) with a texture part and colours.
  // `sprite`, when given, is what `texture` shows.
  void DrawLocalQuad(const UiNode& node, Rect local, SDL_Texture* texture, Rect uv, const QuadColors& colors,
                     bool snap = false, const SpriteData* sprite = nullptr);

  RenderDevice& device_;
  int width_ = 0;
  int height_ = 0;
  float pixelsPerUnit_ = 1;
};

// The first enabled vertex colour modifier on the object, or null.
const VertexColorModifier* FindColorModifier(const GameObject& object);

}  // namespace engine
