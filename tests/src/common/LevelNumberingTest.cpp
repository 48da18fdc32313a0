/*
 * Checks that level ids count on from one level type to the next, and that the ids tried share one
 * scene name, by putting level counts into the global list the numbering functions read.
 */
#include <gtest/gtest.h>

#include "src/common/CommonLib.h"

namespace {

struct NumberingCase {
  std::vector<int> levelCount;
  int levelType;
  int previousTotal, endLevelId, total;
};

TEST(LevelNumbering, LevelIdsRunOverAllTypesInOrder) {
  // With counts {3, 4}, type 1 has 3 levels before it and ends at id 3 + 4 - 1 = 6. A type past
  // the end gets the total 7 as its previous count, and type -1 gets 0.
  const std::vector<NumberingCase> cases = {
      {{7}, 0, 0, 6, 7},
      {{7}, 1, 7, 6, 7},  // the type after the last: the id after every level
      {{3, 4}, 0, 0, 2, 7},
      {{3, 4}, 1, 3, 6, 7},
      {{3, 4}, 2, 7, 6, 7},
      {{3, 4}, 5, 7, 6, 7},
      {{3, 4}, -1, 0, -1, 7},
  };
  // The list is global, so it is put back after the loop for the tests that follow.
  const std::vector<int> saved = CommonLib::gLevelCount;
  for (const NumberingCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.levelType << " of " << c.levelCount.size() << " types");
    CommonLib::gLevelCount = c.levelCount;
    EXPECT_EQ(CommonLib::GetLevelTypePreviousTotalNum(c.levelType), c.previousTotal);
    EXPECT_EQ(CommonLib::GetLevelTypeEndLevelId(c.levelType), c.endLevelId);
    EXPECT_EQ(CommonLib::GetLevelTotalNum(), c.total);
  }
  CommonLib::gLevelCount = saved;
}

TEST(LevelNumbering, EveryLevelPlaysInTheOneGameScene) {
  for (int levelId : {0, 6, 41, -3}) EXPECT_EQ(CommonLib::GetMainSceneName(levelId), "MainScene001");
}

}  // namespace
