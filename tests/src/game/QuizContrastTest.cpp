// Every text the quiz shows must read at 4.5:1 against what is behind it, on every
// background theme: measured on the frame itself, with the labels drawn and without them.

#include <algorithm>
#include <cmath>

#include "engine/app/Application.h"
#include "engine/render/TextMeasure.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGeometry.h"
#include "tests/src/game/QuizSceneFixture.h"

namespace {

using QuizContrast = QuizScene;

double Channel(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Luminance(double r, double g, double b) { return 0.2126 * Channel(r) + 0.7152 * Channel(g) + 0.0722 * Channel(b); }
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

float AlignX(engine::TextAnchor a) {
  switch (a) {
    case engine::TextAnchor::UpperLeft: case engine::TextAnchor::MiddleLeft: case engine::TextAnchor::LowerLeft: return 0;
    case engine::TextAnchor::UpperRight: case engine::TextAnchor::MiddleRight: case engine::TextAnchor::LowerRight: return 1;
    default: return 0.5f;
  }
}
float AlignY(engine::TextAnchor a) {
  switch (a) {
    case engine::TextAnchor::UpperLeft: case engine::TextAnchor::UpperCenter: case engine::TextAnchor::UpperRight: return 0;
    case engine::TextAnchor::LowerLeft: case engine::TextAnchor::LowerCenter: case engine::TextAnchor::LowerRight: return 1;
    default: return 0.5f;
  }
}

struct Shown {
  std::string name;
  engine::Text* label;
  engine::Rect ink;  // screen pixels: where the text's lines are drawn
};

// Every label drawn now, with the box its text takes inside its rectangle.
std::vector<Shown> ShownLabels() {
  std::vector<Shown> out;
  const float pixelsPerUnit = static_cast<float>(engine::Screen::Height()) / engine::Ui::CanvasHeight();
  engine::SceneManager::Current().ForEachObject([&](engine::GameObject& o) {
    auto* label = o.GetComponent<engine::Text>();
    if (!label || !label->IsActiveAndEnabled() || label->text.empty() || label->color.a < 0.5f) return;
    if (!engine::UiGeometry::CanvasOf(o)) return;
    const engine::Rect r = engine::Ui::ScreenRect(o);
    const engine::Vec2 size = engine::MeasureText(*label, r.w / pixelsPerUnit);
    const float w = std::min(r.w, size.x * pixelsPerUnit), h = std::min(r.h, size.y * pixelsPerUnit);
    out.push_back({o.Name(), label,
                   {r.x + (r.w - w) * AlignX(label->alignment), r.y + (r.h - h) * AlignY(label->alignment), w, h}});
  });
  return out;
}

// The lowest contrast of the label's colour against the frame behind its text, ignoring
// the worst 2 per cent of pixels (the anti-aliased rims of shapes).
double WorstContrast(const engine::Application::FrameImage& frame, const Shown& s) {
  const engine::Color c = s.label->color;
  const double text = Luminance(c.r, c.g, c.b);
  std::vector<double> ratios;
  const int x0 = std::max(0, static_cast<int>(s.ink.x)), x1 = std::min(frame.width, static_cast<int>(s.ink.x + s.ink.w));
  const int y0 = std::max(0, static_cast<int>(s.ink.y)), y1 = std::min(frame.height, static_cast<int>(s.ink.y + s.ink.h));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* p = &frame.rgba[(static_cast<std::size_t>(y) * frame.width + x) * 4];
      ratios.push_back(Contrast(text, Luminance(p[0] / 255.0, p[1] / 255.0, p[2] / 255.0)));
    }
  }
  if (ratios.empty()) return 0;
  std::sort(ratios.begin(), ratios.end());
  return ratios[ratios.size() / 50];
}

TEST_F(QuizContrast, EveryLabelReadsOnEveryTheme) {
  for (int theme = 1; theme <= 11; ++theme) {
    for (bool dialog : {false, true}) {
      StartGame({.level = 0, .language = 2, .theme = theme});
      if (dialog) Tap("PromptButton");
      Step(20);
      // With a dialog open only its own texts are there to be read; the rest is behind
      // the backdrop.
      std::vector<Shown> labels = ShownLabels();
      if (dialog) {
        const engine::GameObject* panel = engine::SceneManager::Current().Find("AlertDialog");
        std::erase_if(labels, [&](const Shown& s) {
          for (const engine::GameObject* p = &s.label->Owner(); p; p = p->Parent())
            if (p == panel) return false;
          return true;
        });
      }
      ASSERT_GE(labels.size(), dialog ? 4u : 30u);
      // What is behind the text: the same frame with every label hidden.
      std::vector<engine::Color> colours;
      for (const Shown& s : labels) {
        colours.push_back(s.label->color);
        s.label->color.a = 0;
      }
      const auto behind = engine::Application::Current().CaptureFrame();
      for (std::size_t i = 0; i < labels.size(); ++i) labels[i].label->color = colours[i];
      ASSERT_FALSE(behind.rgba.empty());
      for (const Shown& s : labels) {
        const double ratio = WorstContrast(behind, s);
        EXPECT_GE(ratio, 4.5) << s.name << " \"" << s.label->text << "\" on theme " << theme << (dialog ? " (dialog)" : "");
      }
      TearDown();
    }
  }
}

}  // namespace
