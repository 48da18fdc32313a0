// The collection book: every catalog picture as a tile, the collected ones in full colour
// with their names, and what a touch on a tile does.

#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteData.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/resources/Resources.h"
#include "src/common/ResourceNames.h"
#include "src/settings/BuildSettings.h"
#include "tests/src/menus/MenuSceneFixture.h"

namespace {

using nlohmann::json;

const char* const kTempleOfHeaven = "02_北京天壇_001";  // catalog row 0

// Addresses tiles by catalog row. The parts of a tile are reached by path, because each tile has
// children named Image and Text and a bare name would not single one out.
class BookScene : public MenuScene {
 protected:
  // With no collected files the callback writes nothing and the book opens on an empty record.
  void OpenBook(int language, const std::vector<std::string>& collected = {}) {
    CommonLib::gIsChineseLanguage = language;
    Start("BookScene", [&](SQLiteHelper& db) {
      for (const std::string& file : collected) db.WriteBookRecord(file);
    });
  }
  static std::string Tile(int row) {
    char name[32];
    std::snprintf(name, sizeof name, "PictureGroup%03d", row);
    return name;
  }
  json Picture(int row) { return Run({{"cmd", "get"}, {"path", Object(Tile(row))["path"].get<std::string>() + "/Image"}})["object"]; }
  bool NameShown(int row) { return Run({{"cmd", "get"}, {"path", Object(Tile(row))["path"].get<std::string>() + "/Text"}})["object"]["active"]; }
  std::string Name(int row) {
    return Run({{"cmd", "get"}, {"path", Object(Tile(row))["path"].get<std::string>() + "/Text"}})["object"]["text"];
  }
  // White leaves the sprite's colours as they are; any other tint, or any transparency, counts as
  // dimmed. The comparison is exact, but JSON integers and floats of equal value match.
  static bool FullColour(const json& image) { return image["color"] == json::array({1, 1, 1, 1}); }
  std::vector<std::string> OpenedUrls() { return Platform()["openedUrls"].get<std::vector<std::string>>(); }
};

TEST_F(BookScene, EmptyDatabaseShowsEveryPictureDimmedWithoutItsName) {
  OpenBook(0);
  const json tiles = Run({{"cmd", "find"}, {"prefix", "PictureGroup"}})["objects"];
  ASSERT_EQ(tiles.size(), 84u);  // the template is gone
  const auto& catalog = *MainSceneLib::gPicList;
  for (int row = 0; row < 84; ++row) {
    SCOPED_TRACE(row);
    // Also pins the order: the tile at position n must be the one for catalog row n.
    EXPECT_EQ(tiles[row]["name"], Tile(row));
    const json image = Picture(row);
    // Holds for all 84 rows, including those too far from the view to have their thumbnail loaded.
    EXPECT_EQ(image["sprite"], "MainScene/Thumbs/" + catalog[static_cast<std::size_t>(row)][0]);
    EXPECT_FALSE(FullColour(image));
    EXPECT_FALSE(NameShown(row));
  }
  EXPECT_EQ(TextOf("Title"), "Collection");
  EXPECT_EQ(TextOf("CountText"), "0/84");
}

TEST_F(BookScene, CollectedPictureShowsInFullColourWithItsNameInEachScript) {
  struct Case {
    int language;
    const char* title;
    const char* name;
  };
  // The catalog key is Traditional, so languages 0 and 1 both need the name converted to
  // Simplified; English changes the title only.
  const Case cases[] = {{0, "Collection", "北京天坛"}, {1, "图片收集册", "北京天坛"}, {2, "圖片收集冊", "北京天壇"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    OpenBook(c.language, {kTempleOfHeaven});
    EXPECT_EQ(TextOf("Title"), c.title);
    EXPECT_EQ(TextOf("CountText"), "1/84");
    EXPECT_TRUE(FullColour(Picture(0)));
    EXPECT_TRUE(NameShown(0));
    EXPECT_EQ(Name(0), c.name);
    // The neighbour is the control: one record must not light up other tiles.
    EXPECT_FALSE(FullColour(Picture(1)));
    EXPECT_FALSE(NameShown(1));
  }
}

TEST_F(BookScene, AdsFreeEditionShowsEveryPictureAsCollected) {
  CommonLib::gPaymentApp = true;
  OpenBook(2);
  // Put back right after opening, as the flag is static and would carry over into later tests.
  CommonLib::gPaymentApp = false;
  // First, middle and last of the 84 rows, with nothing collected.
  for (int row : {0, 41, 83}) {
    EXPECT_TRUE(FullColour(Picture(row))) << row;
    EXPECT_TRUE(NameShown(row)) << row;
  }
}

TEST_F(BookScene, TouchOpensTheArticleOnlyForACollectedPictureWithNetwork) {
  OpenBook(1, {kTempleOfHeaven});
  Tap(Tile(0));
  // The article is looked up without the city: the tile reads "北京天坛", the address ends in "天坛".
  EXPECT_EQ(OpenedUrls(), std::vector<std::string>{BuildSettings::gEncyclopediaBaseAddress + "天坛"});
  EXPECT_FALSE(Dialog()["open"]);
  EXPECT_EQ(engine::Audio::PlayedClips().back(), "Audio/button_click");

  // The same collected tile again, so the missing network is the only reason for the refusal.
  Run({{"cmd", "set"}, {"network", false}});
  Tap(Tile(0));
  json dialog = Dialog();
  EXPECT_TRUE(dialog["open"]);
  EXPECT_EQ(dialog["title"], "讯 息");
  EXPECT_EQ(dialog["message"], "没有行动网路，\n\n无法显示该景点相关资讯 !!");
  EXPECT_EQ(dialog["buttons"], json::array({"OK"}));
  EXPECT_EQ(engine::Audio::PlayedClips().back(), "Audio/lock_click");
  Tap("Button_OK");
  Step(1);
  EXPECT_FALSE(Dialog()["open"]);

  // Network back on, so tile 1 is refused only for not being collected.
  Run({{"cmd", "set"}, {"network", true}});
  Tap(Tile(1));
  EXPECT_EQ(Dialog()["message"], "这张图片没有答对过，\n\n目前还没有收集到 !!");
  // The list keeps growing through the test; still one entry means neither refused touch opened
  // anything.
  EXPECT_EQ(OpenedUrls().size(), 1u);
}

TEST_F(BookScene, BackKeyClosesTheDialogFirstThenLeaves) {
  OpenBook(0);
  // Row 5 is not collected, so touching it is a simple way to get a dialog open.
  Tap(Tile(5));
  ASSERT_TRUE(Dialog()["open"]);
  EXPECT_EQ(Dialog()["message"], "This picture has not been answered, it has not been collected yet.");
  Back();
  Step(1);
  EXPECT_FALSE(Dialog()["open"]);
  EXPECT_EQ(SceneName(), "BookScene");
  Back();
  Step(1);
  EXPECT_EQ(SceneName(), "HomeScene");
}

TEST_F(BookScene, ReturnButtonLeavesAfterItsSound) {
  OpenBook(0);
  Tap("ReturnButton");
  // One frame is too short for the leave to happen; the 0.2 seconds of virtual time below are
  // enough.
  Step(1);
  EXPECT_EQ(SceneName(), "BookScene");
  Wait(0.2);
  EXPECT_EQ(SceneName(), "HomeScene");
}

// The tiles share the loaded thumbnails while the book is open, and the thumbnails go with
// the book: a game after it has their memory back.
TEST_F(BookScene, ThumbnailsGoWithTheBook) {
  OpenBook(0);
  const std::string thumbnail = ResourceNames::Thumbnail((*MainSceneLib::gPicList)[17][0]);
  // Gives 0 when the tile, its picture or the loaded sprite is absent, so callers can treat 0 as
  // "nothing shown".
  auto shownId = [&]() -> std::uint64_t {
    engine::GameObject* tile = Harness().Find(Tile(17));
    engine::GameObject* picture = tile ? tile->FindChild("Image") : nullptr;
    const engine::SpriteData* data = picture ? picture->GetComponent<engine::Image>()->sprite.Data() : nullptr;
    return data ? data->id : 0;
  };
  // The number is kept rather than the data pointer, which must not be used once the book has let
  // the thumbnail go.
  const std::uint64_t shown = shownId();
  ASSERT_NE(shown, 0u);
  // The sprite returned here is a temporary, so the test itself keeps no hold on the thumbnail.
  EXPECT_EQ(engine::Resources::LoadSprite(thumbnail).Data()->id, shown) << "one thumbnail, shared";
  Back();
  Step(1);
  ASSERT_EQ(SceneName(), "HomeScene");
  EXPECT_NE(engine::Resources::LoadSprite(thumbnail).Data()->id, shown) << "let go with the book, loaded anew";
  engine::SceneManager::LoadScene("BookScene");
  Step(2);
  ASSERT_EQ(SceneName(), "BookScene");
  EXPECT_EQ(Picture(17)["sprite"], thumbnail);
  EXPECT_NE(shownId(), 0u);
}

// Only the tiles in and near the view hold their thumbnails: a scroll loads what it brings
// near and lets the far ones go, every tile keeping its picture's name.
TEST_F(BookScene, OnlyThumbnailsNearTheViewAreLoaded) {
  OpenBook(0, {kTempleOfHeaven});
  auto loaded = [&](int row) {
    engine::GameObject* tile = Harness().Find(Tile(row));
    engine::GameObject* picture = tile ? tile->FindChild("Image") : nullptr;
    // An image can exist with an empty sprite: that is the state of a tile far from the view.
    return picture && !picture->GetComponent<engine::Image>()->sprite.Empty();
  };
  auto* scroll = Harness().Find("Scroll View")->GetComponent<engine::ScrollRect>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_TRUE(loaded(0));
  EXPECT_FALSE(loaded(83));
  // 0 is the bottom of the list and 1 the top.
  scroll->SetVerticalNormalizedPosition(0);
  Step(2);
  EXPECT_TRUE(loaded(83)) << "the bottom row, scrolled to";
  EXPECT_FALSE(loaded(0)) << "the top row, far above the view";
  // The name is still reported although the check above found the sprite unloaded.
  EXPECT_EQ(Picture(0)["sprite"], "MainScene/Thumbs/" + std::string(kTempleOfHeaven));
  // Scrolling back proves a released thumbnail is loaded again, and that the bottom row is
  // released in turn.
  scroll->SetVerticalNormalizedPosition(1);
  Step(2);
  EXPECT_TRUE(loaded(0));
  EXPECT_FALSE(loaded(83));
}

}  // namespace
