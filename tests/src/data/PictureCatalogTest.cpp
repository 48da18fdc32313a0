/*
 * Pins the picture table, 84 rows of four cells, in its traditional and simplified variants. As
 * the checks use them, the cells are the file name that serves as key, the area, the name and the
 * article, and a picture's answer is the area followed by the name. The tests go from the table's
 * shape through ranges of rows to single cells, all on two constant grids built once. The last
 * test instead goes through MainSceneLib and follows when the shared grid is replaced.
 */
#include <gtest/gtest.h>

#include <set>

#include "src/common/CommonLib.h"
#include "src/common/MainSceneLib.h"
#include "src/common/Utf8.h"
#include "src/data/PictureCatalog.h"
#include "tests/support/DataTestSupport.h"

namespace {

using Grid = PictureGrid;
// Both grids are built before any test body runs, so Build cannot count on state that a test sets
// up.
const Grid kTraditional = PictureCatalog::Build(true);
const Grid kSimplified = PictureCatalog::Build(false);

// Uses the same row index in both grids, so they must have equal row counts; the caller asserts
// the sizes first.
int RowsDifferingIn(int column) {
  int count = 0;
  for (std::size_t r = 0; r < kTraditional.size(); ++r) count += kTraditional[r][column] != kSimplified[r][column];
  return count;
}

TEST(PictureCatalog, VariantsDifferExactlyWhereTheScriptsDo) {
  ASSERT_EQ(kTraditional.size(), 84u);
  ASSERT_EQ(kSimplified.size(), 84u);
  for (std::size_t r = 0; r < 84; ++r) {
    ASSERT_EQ(kTraditional[r].size(), 4u);
    ASSERT_EQ(kSimplified[r].size(), 4u);
  }
  EXPECT_EQ(RowsDifferingIn(0), 0);
  // The area table further down gives the same 24: for example four rows of 江蘇/江苏 and three of
  // 雲南/云南 count, while rows 61, 64, 65 and 78 hold the same text in both grids and do not.
  EXPECT_EQ(RowsDifferingIn(1), 24);
  EXPECT_EQ(RowsDifferingIn(2), 63);
  EXPECT_EQ(RowsDifferingIn(3), 0);
  const std::vector<std::string> names = PictureCatalog::FileNames();
  ASSERT_EQ(names.size(), 84u);
  for (std::size_t r = 0; r < 84; ++r) EXPECT_EQ(names[r], kTraditional[r][0]);
  std::set<std::string> unique(names.begin(), names.end());
  EXPECT_EQ(unique.size(), 84u) << "a file name is a picture's key";
}

TEST(PictureCatalog, AnswersFitTheCellsAndEveryCharacterIsOneTextUnit) {
  for (const Grid* grid : {&kTraditional, &kSimplified}) {
    for (const auto& row : *grid) {
      SCOPED_TRACE(row[0]);
      std::size_t name = Utf8::Length(row[2]);
      // Lengths are in characters, not bytes. Row 0, 北京 + 天壇, gives 4, the lower limit; row 10, 河北
      // + 承德避暑山莊, gives 2 + 6 = 8, the upper one.
      std::size_t answer = Utf8::Length(row[1] + row[2]);
      EXPECT_GE(name, 2u);
      EXPECT_LE(name, 6u);
      EXPECT_GE(answer, 4u);
      EXPECT_LE(answer, 8u);
      EXPECT_FALSE(row[3].empty()) << "every picture has an article";
      // Characters up to 0xFFFF fit in one UTF-16 unit; a higher one would need two and count
      // double wherever text is measured in such units.
      for (const std::string& cell : row)
        for (char32_t c : Utf8::Decode(cell)) EXPECT_LE(static_cast<std::uint32_t>(c), 0xFFFFu);
    }
  }
}

struct GroupCase {
  std::string prefix;
  int first, last;
};

TEST(PictureCatalog, GroupsAreStoredInTheirRowRanges) {
  // Both ends are inclusive, and the groups do not lie in the order of their numbers: 01_ comes
  // after 04_.
  const std::vector<GroupCase> groups = {{"02_", 0, 17}, {"03_", 18, 40}, {"04_", 41, 54}, {"01_", 55, 59},
                                         {"05_", 60, 68}, {"06_", 69, 82}, {"ALL_", 83, 83}};
  for (const GroupCase& g : groups) {
    SCOPED_TRACE(g.prefix);
    std::vector<int> rows;
    for (int r = 0; r < 84; ++r)
      if (kTraditional[r][0].rfind(g.prefix, 0) == 0) rows.push_back(r);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), g.first);
    EXPECT_EQ(rows.back(), g.last);
    // Rows were collected in rising order, so first, last and count together prove there is no
    // gap: 02_ runs from 0 to 17 and must have 18 rows.
    EXPECT_EQ(static_cast<int>(rows.size()), g.last - g.first + 1);
  }
  EXPECT_EQ(kTraditional[58][0], "01_長白山天池");
}

struct AreaCase {
  int first, last;
  std::string traditional, simplified;
};

TEST(PictureCatalog, EveryRowHasTheAreaOfItsGroup) {
  // A run of one area is split where the simplified grid changes its spelling, as at rows 60, 61
  // and 62.
  const std::vector<AreaCase> areas = {
      {0, 8, "北京", "北京"},     {9, 9, "天津", "天津"},       {10, 11, "河北", "河北"},   {12, 15, "山西", "山西"},
      {16, 17, "內蒙古", "内蒙古"}, {18, 23, "上海", "上海"},   {24, 27, "江蘇", "江苏"},   {28, 29, "浙江", "浙江"},
      {30, 31, "山東", "山东"},   {32, 36, "安徽", "安徽"},     {37, 37, "江西", "江西"},   {38, 40, "福建", "福建"},
      {41, 42, "河南", "河南"},   {43, 45, "湖北", "湖北"},     {46, 47, "湖南", "湖南"},   {48, 48, "廣東", "广东"},
      {49, 49, "廣西", "广西"},   {50, 51, "海南", "海南"},     {52, 53, "香港", "香港"},   {54, 54, "澳門", "澳门"},
      {55, 57, "遼寧", "辽宁"},   {58, 58, "吉林", "吉林"},     {59, 59, "黑龍江", "黑龙江"}, {60, 60, "陝西", "陕西"},
      {61, 61, "陝西", "陝西"},   {62, 62, "陝西", "陕西"},     {63, 63, "甘肅", "甘肃"},   {64, 65, "甘肅", "甘肅"},
      {66, 67, "青海", "青海"},   {68, 68, "新疆", "新疆"},     {69, 70, "重慶", "重庆"},   {71, 76, "四川", "四川"},
      {77, 77, "貴州", "贵州"},   {78, 78, "貴州", "貴州"},     {79, 81, "雲南", "云南"},   {82, 82, "西藏", "西藏"},
      {83, 83, "", ""},
  };
  int covered = 0;
  for (const AreaCase& a : areas) {
    for (int r = a.first; r <= a.last; ++r, ++covered) {
      SCOPED_TRACE(kTraditional[r][0]);
      // The counter moves on with each row checked, so a gap or an overlap between two ranges
      // shows at once: a range starting at 10 after one ending at 8 would meet a count of 9.
      EXPECT_EQ(r, covered) << "the table runs over every row once";
      EXPECT_EQ(kTraditional[r][1], a.traditional);
      EXPECT_EQ(kSimplified[r][1], a.simplified);
    }
  }
  EXPECT_EQ(covered, 84);
}

struct CellCase {
  int row, column;
  std::string traditional, simplified;
};

TEST(PictureCatalog, TellingRowsAndTheirQuirks) {
  // Row 9 shows how an answer is split: the area 天津 is not repeated in the name, which holds only
  // 之眼.
  const std::vector<CellCase> cells = {
      {0, 2, "天壇", "天坛"},
      {0, 3, "天坛", "天坛"},
      {3, 2, "頤和園", "颐和园"},
      {9, 1, "天津", "天津"},
      {9, 2, "之眼", "之眼"},
      {10, 2, "承德避暑山莊", "承德避暑山庄"},
      {10, 3, "承德避暑山庄及其周围寺庙", "承德避暑山庄及其周围寺庙"},
      {16, 1, "內蒙古", "内蒙古"},
      {18, 2, "外灘", "外滩"},
      {18, 3, "上海市", "上海市"},
      {23, 2, "朱家角鎮", "朱家角鎮"},
      {23, 3, "朱家角镇", "朱家角镇"},
      {27, 1, "江蘇", "江苏"},
      {27, 3, "苏州市#苏州古城", "苏州市#苏州古城"},
      {32, 2, "黃山", "黄山"},
      {33, 2, "黃山猴子觀海", "黄山猴子观海"},
      {58, 2, "長白山天池", "长白山天池"},
      {58, 3, "天池_(长白山)", "天池_(长白山)"},
      {60, 1, "陝西", "陕西"},
      {61, 1, "陝西", "陝西"},
      {61, 2, "華山長空棧道", "华山长空栈道"},
      {63, 1, "甘肅", "甘肃"},
      {64, 1, "甘肅", "甘肅"},
      {65, 1, "甘肅", "甘肅"},
      {77, 1, "貴州", "贵州"},
      {78, 1, "貴州", "貴州"},
      {83, 1, "", ""},
      {83, 2, "萬里長城", "万里长城"},
      {83, 3, "长城", "长城"},
  };
  for (const CellCase& c : cells) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.column);
    EXPECT_EQ(kTraditional[c.row][c.column], c.traditional);
    EXPECT_EQ(kSimplified[c.row][c.column], c.simplified);
  }
  // Two pictures of one place share the answer; two of one mountain do not.
  EXPECT_EQ(kTraditional[3][1] + kTraditional[3][2], kTraditional[4][1] + kTraditional[4][2]);
  EXPECT_EQ(kTraditional[18][1] + kTraditional[18][2], kTraditional[19][1] + kTraditional[19][2]);
  // Both rows have the area 安徽, so different names are enough to make the answers differ.
  EXPECT_NE(kTraditional[32][2], kTraditional[33][2]);
}

struct LanguageStep {
  int language;
  bool newGrid;
  const char* row0Name;
};

TEST(PictureCatalog, GetPictureDatasRebuildsOnlyWhenTheLanguageChanges) {
  datatest::FreshProcessState state;  // gOldLanguage -99, no grid
  // Going from 0 to 1 must give a new grid although the text stays simplified: the language value
  // decides, not the script it leads to.
  const std::vector<LanguageStep> steps = {
      {-1, true, "天坛"}, {-1, false, "天坛"}, {2, true, "天壇"}, {2, false, "天壇"},
      {0, true, "天坛"},  {1, true, "天坛"},  {1, false, "天坛"},
  };
  // Holding the previous grid keeps it alive, so a new one cannot land at the same address and
  // pass for the old one. It starts null, so the first grid counts as new.
  std::shared_ptr<const PictureGrid> previous;
  for (const LanguageStep& step : steps) {
    SCOPED_TRACE(step.language);
    CommonLib::gIsChineseLanguage = step.language;
    MainSceneLib::GetPictureDatas();
    ASSERT_TRUE(MainSceneLib::gPicList);
    EXPECT_EQ(MainSceneLib::gPicList != previous, step.newGrid);
    EXPECT_EQ((*MainSceneLib::gPicList)[0][2], step.row0Name);
    EXPECT_EQ(MainSceneLib::gOldLanguage, step.language);
    previous = MainSceneLib::gPicList;
  }
}

}  // namespace
