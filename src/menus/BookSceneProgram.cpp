/*
 * Builds the collection book in Start, then keeps its thumbnails in step with the scroll position
 * on every Update. The order in Start matters: InitialView uses the objects found and the list
 * read by the two calls before it. InitialView records each tile's image in gThumbnails, and
 * LoadThumbnailsNearView walks that list to fill or empty the sprites.
 */
#include "src/menus/BookSceneProgram.h"

#include <unordered_set>

#include "engine/core/Input.h"
#include "engine/core/Inspect.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/common/CommonLib.h"
#include "src/common/MainSceneLib.h"
#include "src/common/ResourceNames.h"
#include "src/common/SceneObjects.h"
#include "src/data/PictureCatalog.h"
#include "src/data/Preferences.h"
#include "src/data/SQLiteHelper.h"
#include "src/menus/BookAlertDialogProgram.h"
#include "src/ui/LocalText.h"

namespace {

using SceneObjects::Need;

}  // namespace

void BookSceneProgram::Start() {
  Preferences::EnsureReadForDirectStart();
  CommonLib::RequestSceneFrameRate(gTargetFrameRate);
  FindObjectsAndComponents();
  InitialData();
  InitialView();
}

// The back key closes an open dialog first and leaves the book only when none is open. Neither
// path passes a sound.
void BookSceneProgram::Update() {
  LoadThumbnailsNearView();
  if (!engine::Input::BackKeyDown()) return;
  if (gDialogProgram && gDialogProgram->IsOpen()) {
    gDialogProgram->NoButtonProcess(nullptr);
  } else {
    ReturnToPreviousScene(nullptr);
  }
}

// A tile counts as near when it overlaps the enlarged view, edges included. For a view at y 200
// and 1000 high, the margin is 500 and the range runs from -300 to 1700: a tile from -450 to -250
// is loaded, one starting at 1750 is not.
void BookSceneProgram::LoadThumbnailsNearView() {
  engine::GameObject* view = gScrollView.Get();
  if (!view) return;
  const engine::Rect shown = engine::Ui::ScreenRect(*view);
  // Half a view above and below: what a scroll brings in next is decoding already.
  const float margin = shown.h / 2;
  const float top = shown.y - margin, bottom = shown.y + shown.h + margin;
  for (Thumbnail& t : gThumbnails) {
    engine::GameObject* object = t.image.Get();
    auto* image = object ? object->GetComponent<engine::Image>() : nullptr;
    if (!image) continue;
    const engine::Rect r = engine::Ui::ScreenRect(*object);
    const bool near = r.y + r.h >= top && r.y <= bottom;
    if (near && image->sprite.Empty()) {
      image->sprite = engine::Resources::LoadSprite(t.name);
    } else if (!near && !image->sprite.Empty()) {
      // The name stays while the picture goes, so the sprite is empty again and the branch above
      // reloads it when the tile returns.
      image->sprite = engine::Sprite(t.name, nullptr);
    }
  }
}

void BookSceneProgram::FindObjectsAndComponents() {
  gScrollViewContent = &Need("Content");
  gScrollView = &Need("Scroll View");
  gPictureGroupOriginal = &Need("PictureGroupOriginal");
  gDialogProgram = Need("DialogProgramObj").GetComponent<BookAlertDialogProgram>();
}

// The catalog is requested here because InitialView dereferences MainSceneLib::gPicList.
void BookSceneProgram::InitialData() {
  MainSceneLib::GetPictureDatas();
  gAllRightPictureList.clear();
  SQLiteHelper db;
  {
    // The inner block ends the reader's life before CloseDatabase, so nothing is still reading
    // when the database closes.
    db::DataReader reader = db.SelectFullData("BookRecord", "");
    while (reader.Read()) gAllRightPictureList.push_back(reader.GetText("pic_file_name"));
  }
  db.CloseDatabase();
}

void BookSceneProgram::InitialView() {
  if (auto* camera = Need("Main Camera").GetComponent<engine::Camera>()) CommonLib::ChangeBackground(*camera);
  if (auto* title = Need("Title").GetComponent<engine::Text>())
    title->text = LocalText("Collection", "图片收集册", "圖片收集冊");
  // The grid takes as many columns as the canvas is wide enough for.
  CommonLib::ScrollViewItemsAutoAdjust("Scroll View", "ColumnCnt", true, 30, 20);
  gFullColor = engine::Color::White();

  // The count goes by catalog row and not by record, so a picture recorded twice counts once and a
  // recorded name outside the catalog adds nothing. With 3 of 84 collected, the label reads
  // "3/84".
  const std::unordered_set<std::string> collected(gAllRightPictureList.begin(), gAllRightPictureList.end());
  const PictureGrid& pictures = *MainSceneLib::gPicList;
  int collectedCount = 0;
  for (std::size_t row = 0; row < pictures.size(); ++row) {
    const std::vector<std::string>& picture = pictures[row];
    const std::string& file = picture[PictureCatalog::kFileNameColumn];
    engine::GameObject& tile = engine::Instantiate(*gPictureGroupOriginal, gScrollViewContent);
    tile.SetName(CloneName(std::string(kTilePrefix), static_cast<int>(row)));
    engine::GameObject* imageObject = tile.FindChild("Image");
    engine::GameObject* textObject = tile.FindChild("Text");
    engine::Image* image = imageObject ? imageObject->GetComponent<engine::Image>() : nullptr;
    // Named now, loaded once near the view (LoadThumbnailsNearView, before the first draw).
    if (image) {
      std::string name = ResourceNames::Thumbnail(file);
      image->sprite = engine::Sprite(name, nullptr);
      gThumbnails.push_back({imageObject, std::move(name)});
    }
    // With gPaymentApp set, every picture counts as collected, whatever the records hold.
    if (CommonLib::gPaymentApp || collected.contains(file)) {
      ++collectedCount;
      if (image) image->color = gFullColor;
      if (auto* label = textObject ? textObject->GetComponent<engine::Text>() : nullptr)
        label->text = picture[PictureCatalog::kAreaColumn] + picture[PictureCatalog::kNameColumn];
    } else if (textObject) {
      textObject->SetActive(false);
    }
  }
  // The template goes only after the last tile is cloned from it. The pointer is cleared because
  // InspectFields still reads it later.
  engine::Destroy(*gPictureGroupOriginal);
  gPictureGroupOriginal = nullptr;
  // Placed now, so the first choice of what is near the view sees the tiles where they go.
  if (auto* grid = gScrollViewContent->GetComponent<engine::GridLayout>()) grid->Layout();
  LoadThumbnailsNearView();
  if (engine::GameObject* count = engine::SceneManager::Current().Find("CountText"))
    if (auto* label = count->GetComponent<engine::Text>())
      label->text = std::to_string(collectedCount) + "/" + std::to_string(pictures.size());
}

void BookSceneProgram::ReturnToPreviousScene(engine::AudioSource* pAudioSound) {
  // With no entry or one in gLevelCount the book returns to HomeScene, with two or more to
  // LevelTypeScene.
  const char* target = CommonLib::gLevelCount.size() < 2 ? "HomeScene" : "LevelTypeScene";
  if (CommonLib::PlaySoundEffect(pAudioSound)) {
    CommonLib::LoadSceneAsync(*this, target, 0.2f);
  } else {
    engine::SceneManager::LoadScene(target);
  }
}

// A null object is written as an empty name, which is what the template gives once InitialView is
// done.
void BookSceneProgram::InspectFields(engine::FieldWriter& out) const {
  out.Field("gTargetFrameRate", gTargetFrameRate);
  out.Field("gAllRightPictureList", gAllRightPictureList);
  out.Field("gScrollViewContent", gScrollViewContent ? std::string_view(gScrollViewContent->Name()) : std::string_view());
  out.Field("gPictureGroupOriginal",
            gPictureGroupOriginal ? std::string_view(gPictureGroupOriginal->Name()) : std::string_view());
}

// An object missing from the map keeps its pointer unchanged, and a null template pointer simply
// finds no entry.
void BookSceneProgram::RemapReferences(const engine::ObjectMap& map) {
  if (auto it = map.find(gScrollViewContent); it != map.end()) gScrollViewContent = it->second;
  if (auto it = map.find(gPictureGroupOriginal); it != map.end()) gPictureGroupOriginal = it->second;
}
