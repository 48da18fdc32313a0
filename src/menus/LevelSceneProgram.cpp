// Scene start, the lock rule, the unlock for stars, the back key and the leaderboard
// reports of the level scene.

#include "src/menus/LevelSceneProgram.h"

#include <algorithm>

#include "engine/core/Inspect.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "src/common/CommonLib.h"
#include "src/common/ResourceNames.h"
#include "src/common/SceneObjects.h"
#include "src/data/SQLiteHelper.h"
#include "src/data/Transaction.h"
#include "src/menus/LevelAlertDialogProgram.h"
#include "src/menus/LevelListView.h"
#include "src/ui/LocalText.h"

namespace {

using SceneObjects::Need;

// Items are created, scrolled to and unlocked under this name, so the creation and the later
// lookups have to share it.
std::string ItemName(int id) { return CloneName("LevelGroup", id); }

}  // namespace

// The three rows of names (English, simplified, traditional) and the pictures share one order, so
// a new level needs its entry at the same position in each. InitialView passes both tables to
// AddItem with the level id as the index.
LevelSceneProgram::LevelSceneProgram()
    : gLevelTextString{
          {"North", "East", "Central South", "Northeast", "Northwest", "Southwest", "China"},
          {"华北地区", "华东地区", "中南地区", "东北地区", "西北地区", "西南地区", "全中国"},
          {"華北地區", "華東地區", "中南地區", "東北地區", "西北地區", "西南地區", "全中國"},
      },
      gLevelImagePath{
          ResourceNames::Cover("02_北京天壇_001"), ResourceNames::Cover("03_上海_001"),
          ResourceNames::Cover("04_張家界_001"),   ResourceNames::Cover("01_長白山天池"),
          ResourceNames::Cover("05_月牙泉_001"),   ResourceNames::Cover("06_布達拉宮_001"),
          ResourceNames::Cover("ALL_萬里長城_001"),
      } {}

void LevelSceneProgram::FindObjectsAndComponents() {
  gScrollViewContent = &Need("Content");
  gDialogProgram = Need("DialogProgramObj").GetComponent<LevelAlertDialogProgram>();
  gLevelGroupOriginal = &Need("LevelGroupOriginal");
}

// Fills two parallel lists: gScore[i] belongs to gLevelUnlockList[i], so both are cleared and
// extended together. The readers live in inner scopes and are destroyed before CloseDatabase.
void LevelSceneProgram::InitialData() {
  gLevelUnlockList.clear();
  gScore.clear();
  SQLiteHelper db;
  {
    db::DataReader reader = db.SelectFullData(
        "levelRecord", "level_type = " + std::to_string(CommonLib::gLevelType) + " and level_unlock = 1");
    while (reader.Read()) {
      gLevelUnlockList.push_back(reader.GetInt("game_level_id"));
      gScore.push_back(reader.GetInt("level_best_score"));
    }
  }
  // With no open row the lists become {0} and {0}, so level id 0 counts as listed, with score 0.
  if (gLevelUnlockList.empty()) gLevelUnlockList.push_back(0);
  if (gScore.empty()) gScore.push_back(0);
  if (WantsTotal()) {
    // The reset matters: a grouped query returns no row when nothing matches, the loop below then
    // does not run, and the total has to be 0 and not the previous one.
    gTotalScore = 0;
    db::DataReader reader =
        db.SelectData("levelRecord", {"sum(level_best_score) score_sum"},
                      "level_unlock = 1 and level_type = " + std::to_string(CommonLib::gLevelType) + " group by level_type");
    while (reader.Read()) gTotalScore = reader.GetIntOr("score_sum", 0);
  }
  db.CloseDatabase();
}

// With one-by-one off and a base price of 0 every level is open. With one-by-one on for levels but
// not for types, the first level of the type is open even when unlisted: start index 7 and
// unlocked {9} open 7 and 9 but not 8. In the remaining cases the list alone decides.
bool LevelSceneProgram::IsLevelOpen(int pLevelId, int pLevelTypeStartIndex, const std::vector<int>& unlocked) {
  const bool listed = std::find(unlocked.begin(), unlocked.end(), pLevelId) != unlocked.end();
  if (!CommonLib::gLevelOneByOne && CommonLib::gUnlockLevelStarNum == 0) return true;
  if (CommonLib::gLevelOneByOne && !CommonLib::gLevelTypeOneByOne) return listed || pLevelId == pLevelTypeStartIndex;
  return listed;
}

// Needs FindObjectsAndComponents and InitialData first, for the template and the unlock list. It
// uses the template up, so it can run once per scene start.
void LevelSceneProgram::InitialView() {
  if (auto* title = Need("Title").GetComponent<engine::Text>()) {
    title->text = CommonLib::gLevelCount.size() > 1 || CommonLib::gLevelOneByOne
                      ? LocalText("Level", "关  卡", "關  卡")
                      : LocalText("Game Type", "游戏类型", "遊戲類型");
  }
  PrepareList();

  const auto& counts = CommonLib::gLevelCount;
  const auto type = static_cast<std::size_t>(CommonLib::gLevelType);
  gLevelTypeStartIndex = CommonLib::GetLevelTypePreviousTotalNum(CommonLib::gLevelType);
  // A type outside the table gives zero levels and thus an empty list; a negative one becomes a
  // huge index in the cast and ends the same way.
  const int levels = type < counts.size() ? counts[type] : 0;
  // Level ids run on from the start index of the type: start 7 with 3 levels gives 7, 8 and 9. Id
  // 9 is then numbered 010 when types open one by one, otherwise 003, its place within the type.
  for (int id = gLevelTypeStartIndex; id < gLevelTypeStartIndex + levels; ++id) {
    // Without a name table: the number in three digits.
    const std::string number = CloneName("", CommonLib::gLevelTypeOneByOne ? id + 1 : id - gLevelTypeStartIndex + 1);
    AddItem(*gLevelGroupOriginal, ItemName(id), static_cast<std::size_t>(id), gLevelImagePath,
            gLevelTextString, number, IsLevelOpen(id, gLevelTypeStartIndex, gLevelUnlockList), id);
  }
  // The template goes only after the last item was made from it, and the pointer is cleared so
  // that it does not dangle.
  engine::Destroy(*gLevelGroupOriginal);
  gLevelGroupOriginal = nullptr;

  ShowTotal();

  // One number carries two meanings. Above 0 it is a scroll position to restore; at -1 or below it
  // names a level to centre, so -12 goes to the item of level 12. Values between leave the view
  // alone.
  const float position = CommonLib::gLevelSceneScrollbarPosition;
  if (position > 0) {
    RestoreScrollPosition(position);
  } else if (position <= -1) {
    const int id = static_cast<int>(-position);
    engine::Scene& scene = engine::SceneManager::Current();
    StartSequence(ScrollViewGoToItemPosition(scene.Find("Scroll View"), scene.Find(ItemName(id))));
  }
}

engine::Sequence LevelSceneProgram::ScrollViewGoToItemPosition(engine::GameObject* pScrollViewObj,
                                                               engine::GameObject* pItemObj) {
  // Handles instead of plain pointers, because either object may be gone after the frame's wait;
  // they are checked again before use.
  const engine::ObjectHandle view(pScrollViewObj), item(pItemObj);
  co_await engine::NextFrame();
  if (!view.Get() || !item.Get()) co_return;
  if (auto* scroll = view.Get()->GetComponent<engine::ScrollRect>()) LevelListView::CenterOnItem(*scroll, *item.Get());
}

// With a base of 10 and a step of 2, level 1 costs 10 and level 4 costs 10 + 2 * 3 = 16.
int LevelSceneProgram::UnlockPrice(int pLevelId) {
  return CommonLib::gUnlockLevelStarNum + CommonLib::gUnlockLevelStarAddNum * (pLevelId - 1);
}

// Works out the balance first, stores it, and only then changes the shared state and the screen.
// With 20 stars and a price of 16, 4 remain.
void LevelSceneProgram::UnLockLevelWithStar() {
  const int id = CommonLib::gWillUnlockIndex;
  const int stars = CommonLib::gStarNum - UnlockPrice(id);
  // The question is asked only with enough stars; a balance spent meanwhile buys nothing.
  if (stars < 0) return;
  {
    // The payment and the opened level share one transaction, so stars are not taken without the
    // level being recorded.
    SQLiteHelper db;
    db::Transaction transaction(db);
    db.WriteAssetRecord(0, stars);
    db.WriteLevelRecord(id, CommonLib::gLevelType, 1, 0);
    transaction.Commit();
    db.CloseDatabase();
  }
  // Set after the commit, so a write that throws leaves the star count in memory as it was.
  CommonLib::gStarNum = stars;
  if (engine::GameObject* item = engine::SceneManager::Current().Find(ItemName(id)))
    if (engine::GameObject* lock = item->FindChild("Lock")) lock->SetActive(false);
}

DialogBaseProgram* LevelSceneProgram::ListDialog() const { return gDialogProgram; }

void LevelSceneProgram::ReturnToPreviousScene(engine::AudioSource* pAudioSound) {
  LevelListView::LeaveTo(*this, CommonLib::gLevelCount.size() < 2 ? "HomeScene" : "LevelTypeScene", pAudioSound);
}

void LevelSceneProgram::InspectFields(engine::FieldWriter& out) const {
  out.Field("gLevelTypeStartIndex", gLevelTypeStartIndex);
  out.Field("gLevelUnlockList", gLevelUnlockList);
  InspectListFields(out);
}
