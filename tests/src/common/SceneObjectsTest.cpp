// Clone names and the index read back from them.

#include <gtest/gtest.h>

#include "src/common/SceneObjects.h"

namespace {

TEST(SceneObjects, CloneNamesRoundTripAndMalformedOnesGiveMinusOne) {
  EXPECT_EQ(CloneName("PictureGroup", 0), "PictureGroup000");
  EXPECT_EQ(CloneName("PictureGroup", 83), "PictureGroup083");
  // The 10 is the length of "LevelGroup". Index 1234 shows that three digits are a minimum width,
  // not a limit.
  for (int index : {0, 7, 83, 999, 1234})
    EXPECT_EQ(CloneIndex(CloneName("LevelGroup", index), 10), index) << index;
  const struct {
    const char* name;
    int index;
  } cases[] = {{"PictureGroup", -1}, {"PictureGroupOriginal", -1}, {"PictureGroup01x", -1}, {"PictureGroup 01", -1},
               {"Picture", -1}, {"", -1}, {"PictureGroup0", 0}};
  // The 12 is the length of "PictureGroup", so "Picture" and the empty name end before an index
  // could begin.
  for (const auto& c : cases) EXPECT_EQ(CloneIndex(c.name, 12), c.index) << c.name;
}

}  // namespace
