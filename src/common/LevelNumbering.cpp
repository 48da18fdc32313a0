#include <algorithm>
#include <cstddef>
#include <numeric>

#include "src/common/CommonLib.h"

namespace {

// Sum of the first `count` level counts; a count past the last type adds nothing, so
// callers passing gLevelType + 1 for the last type get the total.
int SumOfFirstTypes(int count) {
  if (count <= 0) return 0;
  auto end = CommonLib::gLevelCount.begin() +
             static_cast<std::ptrdiff_t>(std::min<std::size_t>(static_cast<std::size_t>(count), CommonLib::gLevelCount.size()));
  return std::accumulate(CommonLib::gLevelCount.begin(), end, 0);
}

}  // namespace

std::string CommonLib::GetMainSceneName(int) { return "MainScene001"; }

int CommonLib::GetLevelTotalNum() { return SumOfFirstTypes(static_cast<int>(gLevelCount.size())); }

int CommonLib::GetLevelTypePreviousTotalNum(int pLevelType) { return SumOfFirstTypes(pLevelType); }

int CommonLib::GetLevelTypeEndLevelId(int pLevelType) {
  if (pLevelType < 0) return -1;
  return SumOfFirstTypes(pLevelType + 1) - 1;
}
