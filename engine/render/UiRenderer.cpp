/*
 * Walks each outermost canvas tree depth first and turns what it finds into draw calls on the
 * device, so call order alone decides what lies on top. Render stores the screen height and the
 * pixels per canvas unit, which ToScreen and the Draw methods then read; they need it to have run
 * for the current size. DrawObject passes each node's frame down to its children, while images and
 * text end in DrawLocalQuad, which picks the simplest device call the shape and colours allow.
 * Open drop-down lists are only collected on the way and drawn once the trees are finished.
 */
#include "engine/render/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/LabelDraw.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DropdownList.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
QuadColors Uniform(Color c) { return {{c, c, c, c}}; }

// An exact comparison: one corner that differs at all sends the quad down the per-corner path in
// DrawLocalQuad.
bool SameColors(const QuadColors& q) {
  return q.corners[0] == q.corners[1] && q.corners[0] == q.corners[2] && q.corners[0] == q.corners[3];
}

// Look of open drop-down lists (the game's panel and text colours).
constexpr float kListRadius = 24;
// Canvas units, taken off both the left and the right of a row.
constexpr float kListTextInset = 36;

}  // namespace

// The cast matches derived modifier types, and component order decides between several: modifiers
// do not stack.
const VertexColorModifier* FindColorModifier(const GameObject& object) {
  for (auto& c : object.Components())
    if (auto* m = dynamic_cast<const VertexColorModifier*>(c.get()); m && m->Enabled()) return m;
  return nullptr;
}

// Canvas y runs up from the bottom and screen y down from the top. At 0.5 pixels a unit on a
// screen 1080 high, canvas (100, 200) lands at (50, 980).
Vec2 UiRenderer::ToScreen(Vec2 canvas) const {
  return {canvas.x * pixelsPerUnit_, static_cast<float>(height_) - canvas.y * pixelsPerUnit_};
}

void UiRenderer::Render(const Scene& scene, int width, int height) {
  width_ = width;
  height_ = height;
  Vec2 canvasSize = UiGeometry::CanvasSize(width, height);
  // The height alone sets the scale, and it is used for both axes.
  pixelsPerUnit_ = static_cast<float>(height) / canvasSize.y;
  std::vector<const Dropdown*> openLists;
  scene.ForEachObject([&](GameObject& object) {
    // Each canvas draws its own tree; a canvas inside another draws with its parent's.
    if (!object.GetComponent<Canvas>() || !object.ActiveInHierarchy()) return;
    if (object.Parent() && UiGeometry::CanvasOf(*object.Parent())) return;
    UiNode node = UiGeometry::CanvasNode(object, canvasSize);
    // The canvas object only supplies the root frame: drawing starts at its children, so a graphic
    // on the canvas object itself is not drawn.
    for (std::size_t i = 0; i < object.ChildCount(); ++i) DrawObject(object.Child(i), node, openLists);
  });
  for (const Dropdown* d : openLists) DrawDropdownList(*d);
}

// Draws the object's image, text and particles in that order, then its children over them. An
// inactive object returns at once and takes its subtree with it, which is why checking ActiveSelf
// is enough during the descent.
void UiRenderer::DrawObject(const GameObject& object, const UiNode& parent, std::vector<const Dropdown*>& openLists) {
  if (!object.ActiveSelf() || object.IsDestroyed()) return;
  auto* button = object.GetComponent<Button>();
  // The press scale goes into this node's frame, and the children are placed in that frame, so a
  // button's caption follows the press.
  float pressScale = button && button->interactable && button->Pressed() ? button->pressedScale : 1;
  UiNode node = UiGeometry::ChildNode(parent, object, pressScale);

  // Pushed before the object's own graphics, so they are clipped as well as the children. The
  // matching PopClip is at the end, so no return may be added in between.
  bool clips = ClipsAsViewport(object);
  if (clips) {
    Rect b = UiGeometry::Bounds(node);
    Vec2 tl = ToScreen({b.x, b.y + b.h});
    device_.PushClip({tl.x, tl.y, b.w * pixelsPerUnit_, b.h * pixelsPerUnit_});
  }

  // A graphic the clip hides wholly is not even prepared (no texture, no label), so a
  // long scrolling list costs what shows of it. Text may spill past its rectangle a little.
  auto* image = object.GetComponent<Image>();
  if (image && image->Enabled() && !ClippedAway(node, 0)) {
    Color tint = image->color;
    // Only the image on the button's own object is tinted; its text and children keep their
    // colours.
    if (button && !button->interactable) tint = Multiply(tint, button->disabledTint);
    DrawImage(*image, node, tint);
  }
  auto* text = object.GetComponent<Text>();
  if (text && text->Enabled() && !ClippedAway(node, 2.0f * text->fontSize)) DrawText(*text, node);
  // No clip test here: particles sit at their own offsets from the node's centre, so the rectangle
  // does not tell where they are.
  if (auto* emitter = object.GetComponent<ParticleEmitter>(); emitter && emitter->Enabled()) DrawParticles(*emitter, node);
  if (auto* dropdown = object.GetComponent<Dropdown>(); dropdown && dropdown->Enabled() && dropdown->IsOpen())
    openLists.push_back(dropdown);

  // By index: drawing changes no hierarchy, and a copied list of children would allocate.
  for (std::size_t i = 0; i < object.ChildCount(); ++i) DrawObject(object.Child(i), node, openLists);
  if (clips) device_.PopClip();
}

// The corners are taken in screen pixels, where top is the smaller y, so the margin is added to
// the canvas top and subtracted from its bottom. With a clip from x = 0 to 400, a left edge at
// 400.5 still counts as visible and one at 401.5 does not.
bool UiRenderer::ClippedAway(const UiNode& node, float margin) const {
  Rect b = UiGeometry::Bounds(node);
  Vec2 topLeft = ToScreen({b.x - margin, b.y + b.h + margin});
  Vec2 bottomRight = ToScreen({b.x + b.w + margin, b.y - margin});
  Rect clip = device_.CurrentClip();
  // A pixel of slack, as the device's own test has.
  return bottomRight.x < clip.x - 1 || bottomRight.y < clip.y - 1 || topLeft.x > clip.x + clip.w + 1 ||
         topLeft.y > clip.y + clip.h + 1;
}

void UiRenderer::DrawLocalQuad(const UiNode& node, Rect local, SDL_Texture* texture, Rect uv, const QuadColors& colors,
                               bool snap, const SpriteData* sprite) {
  // Corners run bottom-left, bottom-right, top-right, top-left, the order the turned sprite path
  // expects; c[3] and c[1] are therefore the screen's top-left and bottom-right.
  Vec2 c[4] = {ToScreen(node.toCanvas.Apply({local.x, local.y})), ToScreen(node.toCanvas.Apply({local.x + local.w, local.y})),
               ToScreen(node.toCanvas.Apply({local.x + local.w, local.y + local.h})),
               ToScreen(node.toCanvas.Apply({local.x, local.y + local.h}))};
  // A mirrored node is axis aligned too, but would give the rectangle below a negative width or
  // height, so it goes by its corners instead.
  bool axisAligned = node.toCanvas.AxisAligned() && node.toCanvas.a > 0 && node.toCanvas.d > 0;
  if (axisAligned && SameColors(colors)) {
    Rect dst{c[3].x, c[3].y, c[1].x - c[3].x, c[1].y - c[3].y};
    if (snap) {
      // The size too: the corners' float error would leave it a hair short of whole, and
      // the software renderer scales a copy that is a pixel narrower than its picture.
      dst.x = std::round(dst.x);
      dst.y = std::round(dst.y);
      dst.w = std::round(dst.w);
      dst.h = std::round(dst.h);
    }
    if (sprite) device_.DrawSprite(*sprite, uv, dst, colors.corners[0]);
    else if (texture) device_.DrawTexture(texture, uv, dst, colors.corners[0]);
    else device_.FillRect(dst, colors.corners[0]);
    return;
  }
  // The turned sprite call takes a single colour, so a sprite with differing corner colours falls
  // through to DrawQuad.
  if (sprite && SameColors(colors)) {
    device_.DrawTurnedSprite(*sprite, uv, c, colors.corners[0]);
    return;
  }
  // The texture may be null here, as for a turned panel without a sprite.
  device_.DrawQuad(texture, uv, c, colors);
}

void UiRenderer::DrawImage(const Image& image, const UiNode& node, Color tint) {
  const Sprite& sprite = image.sprite;
  // A sprite that was asked for but is missing draws nothing; no sprite at all is a panel.
  if (sprite.Empty() && (!sprite.Path().empty() || !image.drawWhenNoSprite)) return;
  Rect r = node.local;
  if (!sprite.Empty() && image.preserveAspect && sprite.Width() > 0 && sprite.Height() > 0 && r.w > 0 && r.h > 0) {
    float aspect = static_cast<float>(sprite.Width()) / sprite.Height();
    float w = r.w, h = r.h;
    // Fits the picture inside the box. A 200 x 100 sprite (aspect 2) in a 300 x 300 box keeps w =
    // 300 and gets h = 150; the pivot then shares out the 150 units left over.
    if (w / h > aspect) w = h * aspect;
    else h = w / aspect;
    const Vec2 pivot = image.Owner().Rect().pivot;
    r = {r.x + (r.w - w) * pivot.x, r.y + (r.h - h) * pivot.y, w, h};
  }
  float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
  if (fill <= 0) return;
  // The rectangle and the texture part shrink together, so the picture is cut off from the right
  // and not squeezed: at 0.25, a 200 unit image shows its left quarter in 50 units.
  Rect uv{0, 0, fill, 1};
  r.w *= fill;
  const VertexColorModifier* modifier = FindColorModifier(image.Owner());
  // The quad is also the whole extent, so a gradient spans just the filled part.
  QuadColors colors = modifier ? modifier->ModifyQuad(tint, r, r) : Uniform(tint);

  if (!sprite.Empty()) {
    SDL_Texture* texture = device_.SpriteTexture(*sprite.Data());
    // Without a texture nothing is drawn, so a sprite that failed to load does not show up as a
    // plain coloured panel.
    if (texture) DrawLocalQuad(node, r, texture, uv, colors, false, sprite.Data());
    return;
  }
  bool axisAligned = node.toCanvas.AxisAligned() && node.toCanvas.a > 0 && node.toCanvas.d > 0;
  // Corners are rounded only on upright panels; a turned or mirrored one is drawn with square
  // corners below.
  if (image.cornerRadius > 0 && axisAligned) {
    Vec2 tl = ToScreen(node.toCanvas.Apply({r.x, r.y + r.h}));
    Vec2 br = ToScreen(node.toCanvas.Apply({r.x + r.w, r.y}));
    // Under uneven scaling the smaller scale counts: radius 10 at 1.5 pixels a unit, with scales 2
    // and 1, gives 15 pixels.
    float radius = image.cornerRadius * pixelsPerUnit_ * std::min(node.toCanvas.a, node.toCanvas.d);
    device_.FillRoundedRect({tl.x, tl.y, br.x - tl.x, br.y - tl.y}, radius, colors);
    return;
  }
  DrawLocalQuad(node, r, nullptr, {}, colors);
}

void UiRenderer::DrawText(const Text& text, const UiNode& node) {
  if (text.text.empty() || text.color.a <= 0) return;
  const VertexColorModifier* modifier = FindColorModifier(text.Owner());
  // The label is laid out in screen pixels without the node's own scale, which comes in only when
  // the quad is drawn. A pressed button thus stretches the label it has instead of asking for
  // another font size.
  const float s = pixelsPerUnit_;
  LabelParams p;
  p.text = text.text;
  p.richText = text.richText;
  p.color = text.color;
  p.bold = text.bold;
  p.fontPx = std::max(1, static_cast<int>(std::lround(text.fontSize * s)));
  p.sizeTagScale = s;
  p.wrap = text.wrap;
  p.bestFit = text.bestFit;
  p.minFontPx = std::max(1, static_cast<int>(std::lround(text.minFontSize * s)));
  p.alignment = text.alignment;
  p.outlinePx = static_cast<int>(std::lround(text.outlineWidth * s));
  p.outlineColor = text.outlineColor;
  p.wantGlyphs = modifier != nullptr;
  const Rect& box = node.local;
  // The 0.01 absorbs float error: a box that comes to 299.9999 pixels counts as 300 and does not
  // wrap its text a pixel early.
  int boxW = static_cast<int>(std::floor(box.w * s + 0.01f)), boxH = static_cast<int>(std::floor(box.h * s + 0.01f));
  const CachedLabel* label = PrepareLabel(device_, &text, p, boxW, boxH);
  // Runs before the null check below, so the coming text is prepared even when the present one
  // gave no label. Only the text differs, so the parameters match when it is shown.
  if (!text.upcoming.empty() && text.upcoming != text.text) {
    LabelParams next = p;
    next.text = text.upcoming;
    PrepareLabelAhead(device_, next, boxW, boxH);
  }
  if (!label) return;

  // The label's rectangle in the node's frame (canvas units, y up).
  float pad = label->padding / s;
  // The label has padding on both sides, which alignment must ignore. At one pixel a unit, a 120
  // wide label with padding 10 holds 100 of text; centred in a box of 200 the text starts at 50
  // and the label at 40.
  float textW = (label->width - 2 * label->padding) / s, textH = (label->height - 2 * label->padding) / s;
  float left = box.x + (box.w - textW) * AlignX(text.alignment) - pad;
  float top = box.y + box.h - (box.h - textH) * AlignY(text.alignment) + pad;
  float w = label->width / s, h = label->height / s;
  Rect whole{left, top - h, w, h};
  float alpha = std::clamp(text.color.a, 0.0f, 1.0f);
  // Only at scale 1 do label pixels match screen pixels one to one, so only then is the quad
  // snapped to whole pixels.
  bool exact = node.toCanvas.AxisAligned() && std::fabs(node.toCanvas.a - 1) < 1e-4f && std::fabs(node.toCanvas.d - 1) < 1e-4f;

  // The outline goes under the fill and takes no modifier colours. The quads are white because the
  // text colours were already given to PrepareLabel.
  if (label->outline) DrawLocalQuad(node, whole, label->outline.get(), {0, 0, 1, 1}, Uniform({1, 1, 1, alpha}), exact);
  if (!modifier) {
    DrawLocalQuad(node, whole, label->fill.get(), {0, 0, 1, 1}, Uniform({1, 1, 1, alpha}), exact);
    return;
  }
  // Per glyph: the modifier colours each glyph quad within the extent of all of them.
  auto glyphRect = [&](const LabelGlyph& g) { return Rect{left + g.box.x / s, top - (g.box.y + g.box.h) / s, g.box.w / s, g.box.h / s}; };
  if (label->glyphs.empty()) return;
  // Starts from a real glyph: starting from an empty rectangle at the origin would stretch the
  // extent to include that point.
  Rect bounds = glyphRect(label->glyphs.front());
  for (const auto& g : label->glyphs) {
    Rect q = glyphRect(g);
    float x0 = std::min(bounds.x, q.x), y0 = std::min(bounds.y, q.y);
    float x1 = std::max(bounds.x + bounds.w, q.x + q.w), y1 = std::max(bounds.y + bounds.h, q.y + q.h);
    bounds = {x0, y0, x1 - x0, y1 - y0};
  }
  for (const auto& g : label->glyphs) {
    Color base{g.color.r, g.color.g, g.color.b, g.color.a * alpha};
    QuadColors colors = modifier->ModifyQuad(base, bounds, glyphRect(g));
    // Glyph boxes are in label pixels, so dividing by the label's size gives the texture part: x =
    // 30 in a label 120 wide is u = 0.25.
    Rect uv{g.box.x / label->width, g.box.y / label->height, g.box.w / label->width, g.box.h / label->height};
    DrawLocalQuad(node, glyphRect(g), label->fill.get(), uv, colors);
  }
}

// The node only supplies the centre: its rotation and scale do not reach the particles' offsets or
// sizes.
void UiRenderer::DrawParticles(const ParticleEmitter& emitter, const UiNode& node) {
  const auto& particles = emitter.Particles();
  if (particles.empty()) return;
  SDL_Texture* texture = emitter.sprite.Empty() ? nullptr : device_.SpriteTexture(*emitter.sprite.Data());
  // A sprite without a texture draws nothing; soft dots are for emitters that have no sprite at
  // all.
  if (!emitter.sprite.Empty() && !texture) return;
  const Rect& r = node.local;
  Vec2 centre = node.toCanvas.Apply({r.x + r.w / 2, r.y + r.h / 2});
  for (const auto& p : particles) {
    // Age 0.5 of life 2 gives t = 0.25, so a size going from 10 to 30 is 15 by then.
    float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    float size = emitter.sizeStart + (emitter.sizeEnd - emitter.sizeStart) * t;
    Color c{emitter.colorStart.r + (emitter.colorEnd.r - emitter.colorStart.r) * t,
            emitter.colorStart.g + (emitter.colorEnd.g - emitter.colorStart.g) * t,
            emitter.colorStart.b + (emitter.colorEnd.b - emitter.colorStart.b) * t,
            emitter.colorStart.a + (emitter.colorEnd.a - emitter.colorStart.a) * t};
    if (size <= 0 || c.a <= 0) continue;
    Vec2 at = ToScreen(centre + p.position);
    float px = size * pixelsPerUnit_;
    if (!texture) {
      device_.DrawSoftDot(at, px, c);
      continue;
    }
    if (p.rotation == 0) {
      // As a sprite: at each whole-pixel size it is scaled once and then copied.
      device_.DrawSprite(*emitter.sprite.Data(), {0, 0, 1, 1}, {at.x - px / 2, at.y - px / 2, px, px}, c);
      continue;
    }
    // Screen y runs down, so the angle is negated to keep the direction it has in the canvas; for
    // the same reason the bottom corners have positive y.
    Affine m = Affine::Translate(at) * Affine::Rotate(-p.rotation);
    Vec2 corners[4] = {m.Apply({-px / 2, px / 2}), m.Apply({px / 2, px / 2}), m.Apply({px / 2, -px / 2}), m.Apply({-px / 2, -px / 2})};
    device_.DrawTurnedSprite(*emitter.sprite.Data(), {0, 0, 1, 1}, corners, c);
  }
}

void UiRenderer::DrawDropdownList(const Dropdown& dropdown) {
  Vec2 canvasSize = UiGeometry::CanvasSize(width_, height_);
  auto g = DropdownList::Compute(dropdown, canvasSize);
  const float s = pixelsPerUnit_;
  auto screenRect = [&](Rect c) {
    Vec2 tl = ToScreen({c.x, c.y + c.h});
    return Rect{tl.x, tl.y, c.w * s, c.h * s};
  };
  Rect list = screenRect(g.list);
  device_.FillRoundedRect({list.x, list.y + 6 * s, list.w, list.h}, kListRadius * s, dropdown.look.shadow);
  device_.FillRoundedRect(list, kListRadius * s, dropdown.look.panel);
  // Cuts the rows that are scrolled partly out of the list; popped after the scroll bar.
  device_.PushClip(list);
  int count = static_cast<int>(dropdown.options.size());
  for (int i = 0; i < count; ++i) {
    Rect item = DropdownList::OptionRect(dropdown, g, i);
    if (item.y > g.list.y + g.list.h || item.y + item.h < g.list.y) continue;
    Rect box = screenRect(item);
    // The highlight is inset 8 units at the sides, and its radius is 8 less than the panel's, 16
    // against 24.
    if (i == dropdown.Value())
      device_.FillRoundedRect({box.x + 8 * s, box.y + 4 * s, box.w - 16 * s, box.h - 8 * s}, (kListRadius - 8) * s,
                              dropdown.look.selected);
    LabelParams p;
    p.text = dropdown.options[i];
    p.richText = false;
    p.color = dropdown.look.text;
    p.fontPx = std::max(1, static_cast<int>(std::lround(dropdown.fontSize * s)));
    p.wrap = false;
    p.alignment = TextAnchor::MiddleLeft;
    Rect textBox{box.x + kListTextInset * s, box.y, box.w - 2 * kListTextInset * s, box.h};
    if (const CachedLabel* label = PrepareLabel(device_, nullptr, p, static_cast<int>(textBox.w), static_cast<int>(textBox.h)))
      DrawLabelInBox(device_, *label, textBox, p.alignment, 1);
  }
  if (g.maxScroll > 0) {
    // The bar takes the share of the list that the list takes of its content: 400 high over 1000
    // of content gives 160. Scroll 0 puts it at the top, 240 above the list's bottom edge, and
    // full scroll at the bottom. Trimming 8 units off each end leaves 144.
    float barH = g.list.h * g.list.h / g.contentHeight;
    float barY = g.list.y + g.list.h - barH - (g.list.h - barH) * (dropdown.ListScroll() / g.maxScroll);
    Rect bar = screenRect({g.list.x + g.list.w - 18, barY + 8, 8, std::max(8.0f, barH - 16)});
    device_.FillRoundedRect(bar, 4 * s, dropdown.look.scrollbar);
  }
  device_.PopClip();
}

}  // namespace engine
