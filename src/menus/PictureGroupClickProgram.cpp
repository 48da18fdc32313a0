/*
 * Decides what a tap on a picture tile does: open the article of a collected picture, or show a
 * message. The tile's name holds the row in the shared picture list, and that row holds the
 * article title from which the link is built. The dialog is looked up once in Start, and without
 * it only the sound is played for a refusal.
 */
#include "src/menus/PictureGroupClickProgram.h"

#include "engine/core/Scene.h"
#include "engine/platform/Device.h"
#include "src/common/CommonLib.h"
#include "src/common/MainSceneLib.h"
#include "src/common/SceneObjects.h"
#include "src/data/PictureCatalog.h"
#include "src/menus/BookAlertDialogProgram.h"
#include "src/menus/BookSceneProgram.h"
#include "src/settings/BuildSettings.h"
#include "src/ui/LocalText.h"

void PictureGroupClickProgram::Start() {
  engine::GameObject* dialog = engine::SceneManager::Current().Find("DialogProgramObj");
  gDialogProgram = dialog ? dialog->GetComponent<BookAlertDialogProgram>() : nullptr;
}

void PictureGroupClickProgram::ShowUrlInfo() {
  engine::GameObject* text = Owner().FindChild("Text");
  // With gPaymentApp set every tile counts as collected; otherwise the tile's active "Text" child
  // marks it, and a tile without that child is not collected.
  const bool collected = CommonLib::gPaymentApp || (text && text->ActiveSelf());
  if (collected && engine::Device::Get().NetworkReachable()) {
    CommonLib::PlaySoundEffect(gButtonClickAudio);
    const int row = CloneIndex(Owner().Name(), BookSceneProgram::kTilePrefix.size());
    const auto& pictures = MainSceneLib::gPicList;
    // The list may not be loaded and the name may carry no valid row, so both are checked before
    // the row is used as an index.
    if (!pictures || row < 0 || row >= static_cast<int>(pictures->size())) return;
    const std::string& title = (*pictures)[static_cast<std::size_t>(row)][PictureCatalog::kArticleColumn];
    if (title.empty()) return;
    engine::Device::Get().OpenUrl(BuildSettings::ArticleLink(title));
    return;
  }
  CommonLib::PlaySoundEffect(gLockClickAudio);
  if (!gDialogProgram) return;
  // A collected picture gets this far only when the network is unreachable, so this one flag is
  // enough to pick the message.
  const std::string message =
      collected ? LocalText("No network to show relative information !!", "没有行动网路，\n\n无法显示该景点相关资讯 !!",
                            "沒有行動網路，\n\n無法顯示該景點相關資訊 !!")
                : LocalText("This picture has not been answered, it has not been collected yet.",
                            "这张图片没有答对过，\n\n目前还没有收集到 !!", "這張圖片沒有答對過，\n\n目前還沒有收集到 !!");
  gDialogProgram->Show(LocalText("info", "讯 息", "訊 息"), message, 1, true, "", false);
}
