// A drop painter keeps what each drop showed and reuses it while the drop stays put; with
// drops coming, going, moving and fading over many frames, every frame it draws must equal
// the same frame drawn with nothing kept.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/postprocess/DropLens.h"

using namespace engine;

namespace {

constexpr int kWidth = 160, kHeight = 120;

// A picture with detail everywhere, so that any texel seen from the wrong place shows.
std::vector<std::uint32_t> Picture(std::uint32_t seed) {
  std::vector<std::uint32_t> p(static_cast<std::size_t>(kWidth) * kHeight);
  XorShift128 random(seed);
  for (auto& v : p) v = 0xFF000000u | (random.Next() & 0xFFFFFFu);
  return p;
}

// The target holds `picture`, drawn from source `source`.
void Show(RenderTarget& target, const std::vector<std::uint32_t>& picture, std::uint64_t source) {
  target.Pixels() = picture;
  target.SetSource(source);
}

struct LiveDrop {
  DropShape shape;
  bool moves = false;
};

TEST(DropLens, KeptDropsDrawAsDrawnAfreshThroughComingGoingMovingAndFading) {
  const std::vector<std::uint32_t> drawn = Picture(7);
  RenderTarget kept(kWidth, kHeight), fresh(kWidth, kHeight);
  for (RenderTarget* target : {&kept, &fresh}) Show(*target, drawn, 42);
  DropPainter keeping, reference;
  XorShift128 random(3);
  std::vector<LiveDrop> drops;
  std::uint32_t nextId = 1;
  for (int frame = 0; frame < 120; ++frame) {
    // Up to 90 drops at once, then fewer: slots are freed, reused and their colours packed.
    const std::size_t most = frame < 60 ? 90 : 20;
    while (drops.size() > most || (!drops.empty() && random.Range(0, 4) == 0))
      drops.erase(drops.begin() + random.Range(0, static_cast<int>(drops.size())));
    while (drops.size() < most && random.Range(0, 3) != 0) {
      LiveDrop d;
      d.shape.x = random.Range(-5.0f, kWidth + 5.0f);
      d.shape.y = random.Range(-5.0f, kHeight + 5.0f);
      d.shape.radius = static_cast<float>(random.Range(1, 14));
      d.shape.stretch = random.Range(0, 2) ? 1.1f : 1.25f;
      d.shape.bubble = random.Range(0, 3) == 0;
      d.shape.alpha = 1;
      d.shape.id = nextId++;
      d.moves = random.Range(0, 3) == 0;
      drops.push_back(d);
    }
    for (LiveDrop& d : drops) {
      if (d.moves) d.shape.y += random.Range(0.0f, 2.5f);
      d.shape.alpha = random.Range(0, 5) == 0 ? random.Range(0.2f, 1.0f) : 1.0f;
    }
    // What lies under the drops changes every frame (as under a wave); what they see does not.
    const std::vector<std::uint32_t> under = Picture(100 + static_cast<std::uint32_t>(frame));
    kept.Pixels() = under;
    fresh.Pixels() = under;
    for (const LiveDrop& d : drops) {
      keeping.Draw(kept, kept.Source(), d.shape, kept.SourceKey());
      reference.Draw(fresh, fresh.Source(), d.shape);
    }
    keeping.ForgetUndrawn();
    reference.ForgetUndrawn();
    ASSERT_EQ(kept.Pixels(), fresh.Pixels()) << "frame " << frame;
  }
}

// Looks made ahead a few rows a call, with drops drawn meanwhile (one of the look being
// made, which finishes it, one of another, made at once), must draw as looks made at once.
TEST(DropLens, LooksMadeAheadAFewRowsAtATimeDrawAsLooksMadeAtOnce) {
  std::vector<DropShape> shapes;
  for (float radius : {3.0f, 9.0f, 20.0f, 33.0f})
    for (int kind = 0; kind < 3; ++kind) {
      DropShape s;
      s.x = kWidth / 2.0f;
      s.y = kHeight / 2.0f;
      s.radius = radius;
      s.bubble = kind == 0;
      s.stretch = kind == 2 ? 1.25f : 1.1f;
      shapes.push_back(s);
    }
  const std::vector<std::uint32_t> drawn = Picture(9);
  RenderTarget ahead(kWidth, kHeight), atOnce(kWidth, kHeight);
  for (RenderTarget* target : {&ahead, &atOnce}) Show(*target, drawn, 1);
  DropPainter early, late;
  for (int call = 0; call < 400; ++call) {
    early.MakeAhead(shapes, 40);
    if (call == 4) early.Draw(ahead, ahead.Source(), shapes[3]);
    if (call == 5) early.Draw(ahead, ahead.Source(), shapes[10]);
  }
  for (const DropShape& s : shapes) {
    ahead.Pixels() = drawn;
    atOnce.Pixels() = drawn;
    early.Draw(ahead, ahead.Source(), s);
    late.Draw(atOnce, atOnce.Source(), s);
    ASSERT_EQ(ahead.Pixels(), atOnce.Pixels()) << "radius " << s.radius << (s.bubble ? " bubble" : " drop");
  }
}

}  // namespace
