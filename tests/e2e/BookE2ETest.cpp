// The collection book through the real binary: a picture answered right in one run is
// shown collected, with its name in the script of the language, in later runs.

#include <cstdio>
#include <string>
#include <vector>

#include "src/data/PictureCatalog.h"
#include "src/data/SQLiteHelper.h"
#include "tests/support/DataTestSupport.h"
#include "tests/support/GameProcess.h"

namespace {

using e2etest::GameProcess;
using sqtest::json;

// Reads the pic_file_name of each BookRecord row straight from the database in dataDir. The test
// calls it between game runs, when no game process is using that folder.
std::vector<std::string> Collected(const std::string& dataDir) {
  std::vector<std::string> files;
  SQLiteHelper db(datatest::ConfigFor(dataDir));
  {
    // The inner scope destroys the reader before CloseDatabase runs.
    auto reader = db.SelectFullData("BookRecord", "");
    while (reader.Read()) files.push_back(reader.GetText("pic_file_name"));
  }
  db.CloseDatabase();
  return files;
}

// The first run answers one picture and quits; the database then tells which picture it was, and
// three further runs on the same data folder check its tile in the book.
TEST(BookE2E, APictureAnsweredRightShowsCollectedInEachScript) {
  sqtest::TempDir dir;
  {
    GameProcess game({"--automation", "--headless", "--data-dir", dir.Path(), "--scene", "MainScene001", "--seed", "5",
                      "--system-language", "English"});
    e2etest::Ok(game, {{"cmd", "step"}, {"frames", 2}});
    ASSERT_FALSE(e2etest::AnswerShownPicture(game).empty());
    e2etest::Ok(game, {{"cmd", "step"}, {"frames", 12}});
    e2etest::Ok(game, {{"cmd", "quit"}});
    // Waiting for the exit ensures the first process has ended before its database is read.
    EXPECT_EQ(game.Wait(), 0);
  }
  const std::vector<std::string> collected = Collected(dir.Path());
  // Exactly one record is expected; stopping here also keeps collected[0] below within range.
  ASSERT_EQ(collected.size(), 1u);
  const std::vector<std::string> files = PictureCatalog::FileNames();
  int row = -1;
  for (std::size_t r = 0; r < files.size(); ++r)
    if (files[r] == collected[0]) row = static_cast<int>(r);
  // A row still at -1 means the catalog lacks the recorded file; going on would turn it into a
  // huge index in the cast below.
  ASSERT_GE(row, 0) << collected[0];
  char tile[32];
  // The tile number is the zero-based catalog row padded to three digits, so row 7 gives
  // PictureGroup007.
  std::snprintf(tile, sizeof tile, "PictureGroup%03d", row);

  const struct {
    const char* language;
    bool traditional;
  } runs[] = {{"English", false}, {"ChineseSimplified", false}, {"ChineseTraditional", true}};
  for (const auto& run : runs) {
    SCOPED_TRACE(run.language);
    // A fresh language each run: none is stored until a settings change saves one.
    GameProcess game({"--automation", "--headless", "--data-dir", dir.Path(), "--scene", "BookScene",
                      "--system-language", run.language});
    e2etest::Ok(game, {{"cmd", "step"}, {"frames", 2}});
    // The tile is looked up by name, but its label by path, since the name Text alone would not
    // say which tile it belongs to.
    const std::string path = e2etest::Ok(game, {{"cmd", "get"}, {"name", tile}})["object"]["path"];
    json name = e2etest::Ok(game, {{"cmd", "get"}, {"path", path + "/Text"}})["object"];
    // Relies on Build and FileNames listing pictures in the same order, as row was found in the
    // latter.
    const std::vector<std::string> picture = PictureCatalog::Build(run.traditional)[static_cast<std::size_t>(row)];
    EXPECT_TRUE(name["active"]);
    EXPECT_EQ(name["text"], picture[PictureCatalog::kAreaColumn] + picture[PictureCatalog::kNameColumn]);
    json others = e2etest::Ok(game, {{"cmd", "find"}, {"prefix", "PictureGroup"}})["objects"];
    EXPECT_EQ(others.size(), 84u);
    e2etest::Ok(game, {{"cmd", "quit"}});
    EXPECT_EQ(game.Wait(), 0);
  }
}

}  // namespace
