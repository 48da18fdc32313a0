#include "src/common/MainSceneLib.h"

#include "src/common/CommonLib.h"

void MainSceneLib::GetPictureDatas() {
  // Built whenever there is no grid, so no stored language code can match the "never
  // built" marker and leave the scene without one.
  if (gPicList && CommonLib::gIsChineseLanguage == gOldLanguage) return;
  gOldLanguage = CommonLib::gIsChineseLanguage;
  gPicList.reset();
  // English players are quizzed on the Simplified Chinese names.
  gPicList = std::make_shared<const PictureGrid>(PictureCatalog::Build(CommonLib::gIsChineseLanguage == 2));
}
