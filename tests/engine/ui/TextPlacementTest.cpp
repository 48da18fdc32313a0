// A label drawn at its own size is copied pixel for pixel wherever its box lies: between
// pixels it snaps to the nearest, and neither the float arithmetic of its place nor a
// scale a hair off one makes it narrower than its own width, which the software renderer
// draws scaled, a column short.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Text.h"
#include "tests/engine/RenderTestSupport.h"

using namespace engine;

namespace {

TEST(UiTextPlacement, ALabelAtItsOwnSizeDrawsTheSameBetweenPixelsAsOnThem) {
  rendertest::SoftwareTarget target(1080, 1920);
  Scene scene("Text");
  GameObject& canvas = UiBuild::AddCanvas(scene);
  GameObject& o = UiBuild::AddUi(canvas, "Answer", {600, 120});
  Text& text = o.AddComponent<Text>();
  text.text = "天坛 Temple of Heaven";
  text.fontSize = 72;
  text.bold = true;
  text.alignment = TextAnchor::MiddleLeft;
  FrameRenderer renderer(target.Renderer());
  auto frameAt = [&](float x, float scale) {
    o.Rect().anchoredPosition = {x, 0};
    o.GetTransform().localScale = {scale, scale};
    renderer.Device().Invalidate();
    renderer.Render(scene, 1080, 1920, 0);
    SDL_RenderFlush(target.Renderer());
    const SDL_Surface& s = *target.Surface();
    return std::string(static_cast<const char*>(s.pixels), static_cast<std::size_t>(s.pitch) * s.h);
  };
  const std::string on = frameAt(0, 1);
  // A layout scaled to fit a screen a hair off its reference size still draws its labels
  // at their own size.
  for (float scale : {1.0f, 0.99999f, 1.00002f})
    for (float x : {0.3f, -0.4f, 0.45f, -0.2f}) {
      SCOPED_TRACE("at " + std::to_string(x) + ", scale " + std::to_string(scale));
      const std::string between = frameAt(x, scale);
      std::size_t i = 0;
      while (i < on.size() && between[i] == on[i]) ++i;
      EXPECT_EQ(i, on.size()) << "first differing pixel " << i / 4 % 1080 << "," << i / 4 / 1080;
    }
}

}  // namespace
