// Where two frames' drawing lists differ, and how far that damage must reach.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/DrawList.h"

namespace {

using engine::DrawCommand;

DrawCommand Command(std::uint64_t key, SDL_Rect bounds, bool exact = true) {
  DrawCommand c;
  c.key = key;
  c.bounds = bounds;
  c.exact = exact;
  return c;
}

bool Covers(const std::vector<SDL_Rect>& damage, const SDL_Rect& area) {
  for (const SDL_Rect& r : damage)
    if (engine::Inside(r, area)) return true;
  return false;
}

struct CompareCase {
  const char* name;
  std::vector<DrawCommand> before, now;
  std::vector<SDL_Rect> mustCover;  // empty: no damage at all
};

TEST(DrawList, DamageIsWhereTheListsDiffer) {
  const SDL_Rect a{0, 0, 10, 10}, b{5, 5, 10, 10}, c{50, 50, 4, 4};
  const CompareCase cases[] = {
      {"same drawing", {Command(1, a), Command(2, b)}, {Command(1, a), Command(2, b)}, {}},
      {"a command changed", {Command(1, a), Command(2, c)}, {Command(1, a), Command(3, b)}, {c, b}},
      {"a command gone", {Command(1, a), Command(2, c)}, {Command(1, a)}, {c}},
      {"a command added in the middle", {Command(1, a), Command(2, b)}, {Command(1, a), Command(4, c), Command(2, b)}, {c}},
      {"two commands drawn the other way round", {Command(1, a), Command(2, b)}, {Command(2, b), Command(1, a)}, {a}},
      {"a repeated command once less", {Command(1, a), Command(1, a)}, {Command(1, a)}, {a}},
  };
  for (const CompareCase& test : cases) {
    std::vector<SDL_Rect> damage;
    engine::DamageFinder().Compare(test.before, test.now, damage);
    if (test.mustCover.empty()) {
      EXPECT_TRUE(damage.empty()) << test.name;
    }
    for (const SDL_Rect& r : test.mustCover) EXPECT_TRUE(Covers(damage, r)) << test.name << ": " << r.x << "," << r.y;
    // Only what changed: never the command that stayed where it was, unless it moved in order.
    if (std::string(test.name) == "a command added in the middle") {
      EXPECT_FALSE(Covers(damage, a)) << test.name;
    }
  }
}

TEST(DrawList, DamageGrowsOverWhatCannotBeDrawnInPart) {
  const SDL_Rect spot{100, 100, 20, 20};
  // An exact command crossing the damage is drawn clipped to it: the damage stays.
  std::vector<SDL_Rect> damage{spot};
  std::vector<DrawCommand> exact{Command(1, {90, 90, 100, 10})};
  engine::SettleDamage(damage, exact);
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_EQ(damage[0].w, 20);

  // An inexact one is drawn whole, so the damage takes it in, and then the damage it joins.
  damage = {spot, {300, 95, 10, 10}};
  std::vector<DrawCommand> scaled{Command(1, {110, 95, 195, 10}, false), Command(2, {0, 0, 5, 5}, false)};
  engine::SettleDamage(damage, scaled);
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_TRUE(engine::Inside(damage[0], scaled[0].bounds));
  EXPECT_TRUE(engine::Inside(damage[0], spot));
  EXPECT_FALSE(engine::Overlap(damage[0], scaled[1].bounds));  // far away, left alone

  // Many small changes far apart stay small areas, not one box around them all.
  damage.clear();
  for (int i = 0; i < 40; ++i) damage.push_back({(i * 37) % 1000, (i * 211) % 1900, 6, 6});
  const std::vector<SDL_Rect> spots = damage;
  engine::SettleDamage(damage, {});
  long area = 0;
  for (std::size_t i = 0; i < damage.size(); ++i) {
    area += long(damage[i].w) * damage[i].h;
    for (std::size_t j = i + 1; j < damage.size(); ++j) EXPECT_FALSE(engine::Overlap(damage[i], damage[j]));
  }
  for (const SDL_Rect& r : spots)  // each corner pixel lies in some rectangle
    for (SDL_Rect corner : {SDL_Rect{r.x, r.y, 1, 1}, SDL_Rect{r.x + r.w - 1, r.y + r.h - 1, 1, 1}})
      EXPECT_TRUE(Covers(damage, corner)) << r.x << "," << r.y;
  EXPECT_LT(area, 1000L * 1900 / 10);

  // Spots over more cells than are counted (a far larger screen) are one box around them.
  damage.clear();
  for (int i = 0; i < 40; ++i) damage.push_back({(i * 1237) % 10000, (i * 2111) % 9000, 6, 6});
  engine::SettleDamage(damage, {});
  ASSERT_EQ(damage.size(), 1u);
  for (int i = 0; i < 40; ++i) EXPECT_TRUE(Covers(damage, {(i * 1237) % 10000, (i * 2111) % 9000, 6, 6}));

  // Pieces that changed where they were (a badge fading, its corners, sides and label)
  // damage their rectangles before and now: counted once, they stay one tight area.
  damage.clear();
  for (int copy = 0; copy < 2; ++copy)
    for (int i = 0; i < 14; ++i) damage.push_back({157 + 55 * i, 878, 56, 110});
  engine::SettleDamage(damage, {});
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_EQ(damage[0].w, 55 * 13 + 56);
  EXPECT_EQ(damage[0].h, 110);

  // Overlapping damage becomes one rectangle, so nothing is drawn twice.
  damage = {{0, 0, 10, 10}, {5, 5, 10, 10}, {40, 40, 2, 2}};
  engine::SettleDamage(damage, {});
  EXPECT_EQ(damage.size(), 2u);
  EXPECT_FALSE(engine::Overlap(damage[0], damage[1]));
}

}  // namespace
