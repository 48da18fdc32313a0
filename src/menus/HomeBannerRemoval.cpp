// The banner-removal offer of the home scene: for stars, or free once every level has
// been passed; the ads-free edition only explains that it has no banner.

#include "engine/core/Scene.h"
#include "src/common/CommonLib.h"
#include "src/data/SQLiteHelper.h"
#include "src/data/Transaction.h"
#include "src/menus/HomeAlertDialogProgram.h"
#include "src/menus/HomeSceneProgram.h"
#include "src/ui/LocalText.h"

namespace {

int PassedLevelCount() {
  SQLiteHelper db;
  int count = 0;
  {
    db::DataReader reader = db.SelectData("levelRecord", {"count(*) cnt"}, "level_success_cnt > 0");
    while (reader.Read()) count = reader.GetInt("cnt");
  }
  db.CloseDatabase();
  return count;
}

// The removal is stored for good (with the star balance when it was paid for), both or
// neither.
void StoreRemoval(bool paidWithStars) {
  SQLiteHelper db;
  db::Transaction transaction(db);
  if (paidWithStars) db.WriteAssetRecord(0, CommonLib::gStarNum);
  db.WriteUnlockRecord(0, 0, 1);
  transaction.Commit();
  db.CloseDatabase();
}

}  // namespace

void HomeSceneProgram::ShowRemoveAdsMessage(const std::string& message, int pButtonShowStatus) {
  if (!gDialogProgram) return;
  gDialogProgram->Show(LocalText("Remove Ads", "移除横幅广告", "移除橫幅廣告"), message, pButtonShowStatus, true, "", false);
}

void HomeSceneProgram::HideRemoveAdsIcon() {
  if (auto* icon = engine::SceneManager::Current().Find("RemoveAdsImage")) icon->SetActive(false);
}

void HomeSceneProgram::ShowNoAdsInformation() {
  if (CommonLib::gPaymentApp) {
    ShowRemoveAdsMessage(LocalText("Vantor App can invoke this.", "Vantor 版本原本就没有广告，可以忽略之 !!",
                                   "Vantor 版本原本就沒有廣告，可以忽略之 !!"),
                         1);
    return;
  }
  const int price = CommonLib::gRemoveBannerAdsStarNum;
  if (price > 0) {
    const std::string n = std::to_string(CommonLib::gStarNum);
    const std::string p = std::to_string(price);
    if (CommonLib::gStarNum < price) {
      ShowRemoveAdsMessage(LocalText("You have " + n + " stars,\n\nbut you need " + p + " stars to remove ads,\n\nso you can't remove it.",
                                     "目前您有 " + n + " 颗星星，\n\n但移除需要 " + p + " 颗星星，\n\n所以，无法移除横幅广告 !!",
                                     "目前您有 " + n + " 顆星星，\n\n但移除需要 " + p + " 顆星星，\n\n所以，無法移除橫幅廣告 !!"),
                           1);
    } else {
      ShowRemoveAdsMessage(LocalText("You have " + n + " stars,\n\ndo you reduce " + p + " stars to remove ads ?",
                                     "目前您有 " + n + " 颗星星，\n\n是否扣除 " + p + " 颗星星来移除？",
                                     "目前您有 " + n + " 顆星星，\n\n是否扣除 " + p + " 顆星星來移除？"),
                           2);
    }
    return;
  }
  if (PassedLevelCount() < CommonLib::GetLevelTotalNum()) {
    ShowRemoveAdsMessage(LocalText("As long as the all levels pass,\n\nthe banner ads can be removed !!",
                                   "只要「全部关卡」都过关，\n\n横幅广告就可以删除 !!",
                                   "只要「全部關卡」都過關，\n\n橫幅廣告就可以移除 !!"),
                         1);
    return;
  }
  StoreRemoval(false);
  HideRemoveAdsIcon();
  CommonLib::gRemoveBannerAds = true;
  ShowRemoveAdsMessage(LocalText("Congratulations, all levels have passed,\n\nand banner ads have been removed !!",
                                 "恭喜您，全部关卡已过关，\n\n横幅广告已经移除了 !!",
                                 "恭喜您，全部關卡已過關，\n\n橫幅廣告已經移除了 !!"),
                       1);
}

void HomeSceneProgram::UnlockProcess() {
  // Yes is only offered by the star question; a balance that no longer covers the price
  // (spent elsewhere meanwhile) buys nothing rather than going below zero.
  if (CommonLib::gRemoveBannerAds || CommonLib::gStarNum < CommonLib::gRemoveBannerAdsStarNum) return;
  const int before = CommonLib::gStarNum;
  CommonLib::gStarNum -= CommonLib::gRemoveBannerAdsStarNum;
  try {
    StoreRemoval(true);
  } catch (...) {
    // Nothing was stored: the stars are not spent and the banner stays.
    CommonLib::gStarNum = before;
    throw;
  }
  HideRemoveAdsIcon();
  CommonLib::gRemoveBannerAds = true;
}
