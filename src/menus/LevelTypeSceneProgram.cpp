// Scene start, the lock rule, the back key and the leaderboard reports of the level-type
// scene.

#include "src/menus/LevelTypeSceneProgram.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Inspect.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "src/common/CommonLib.h"
#include "src/common/SceneObjects.h"
#include "src/data/SQLiteHelper.h"
#include "src/menus/LevelListView.h"
#include "src/menus/LevelTypeAlertDialogProgram.h"
#include "src/ui/LocalText.h"

namespace {

using SceneObjects::Need;

// Pads to at least two digits: 7 gives "07", 12 gives "12", and 100 keeps all three.
std::string TwoDigits(int i) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", i);
  return buffer;
}

}  // namespace

void LevelTypeSceneProgram::FindObjectsAndComponents() {
  gScrollViewContent = &Need("Content");
  gDialogProgram = Need("DialogProgramObj").GetComponent<LevelTypeAlertDialogProgram>();
  gLevelTypeGroupOriginal = &Need("LevelTypeGroupOriginal");
}

// Builds the open types and their score sums as parallel lists. One open level is enough to list
// its type, since the query groups the open rows by type.
void LevelTypeSceneProgram::InitialData() {
  gLevelTypeUnlockList.clear();
  gScore.clear();
  SQLiteHelper db;
  {
    db::DataReader reader =
        db.SelectData("levelRecord", {"level_type", "sum(level_best_score) score_sum"}, "level_unlock = 1 group by level_type");
    while (reader.Read()) {
      const int type = reader.GetInt("level_type");
      // A type is taken once, and its score is pushed in the same pass, so equal positions keep
      // belonging together.
      if (std::find(gLevelTypeUnlockList.begin(), gLevelTypeUnlockList.end(), type) != gLevelTypeUnlockList.end()) continue;
      gLevelTypeUnlockList.push_back(type);
      gScore.push_back(reader.GetIntOr("score_sum", 0));
    }
  }
  // With nothing open yet, type 0 is listed with score 0, which keeps the first type open under
  // the one-by-one rule.
  if (gLevelTypeUnlockList.empty()) gLevelTypeUnlockList.push_back(0);
  if (gScore.empty()) gScore.push_back(0);
  if (WantsTotal()) {
    gTotalScore = 0;
    // Without grouping the sum comes back as one row even when no level matches; its value is then
    // null, and GetIntOr turns that into 0.
    db::DataReader reader = db.SelectData("levelRecord", {"sum(level_best_score) score_sum"}, "level_unlock = 1");
    while (reader.Read()) gTotalScore = reader.GetIntOr("score_sum", 0);
  }
  db.CloseDatabase();
}

// With both settings on and unlocked {0, 2}, type 1 is locked; with either setting off it is open.
bool LevelTypeSceneProgram::IsLevelTypeOpen(int pLevelType, const std::vector<int>& unlocked) {
  if (!CommonLib::gLevelOneByOne || !CommonLib::gLevelTypeOneByOne) return true;
  return std::find(unlocked.begin(), unlocked.end(), pLevelType) != unlocked.end();
}

void LevelTypeSceneProgram::InitialView() {
  if (auto* title = Need("Title").GetComponent<engine::Text>()) title->text = LocalText("Game Type", "游戏类型", "遊戲類型");
  PrepareList();
  const int types = static_cast<int>(CommonLib::gLevelCount.size());
  // Names count from 0 and the visible numbers from 1: type 0 becomes "LevelTypeGroup00" and shows
  // 01. The tap handlers read the type back from the name, so the two must not be mixed up.
  for (int type = 0; type < types; ++type)
    AddItem(*gLevelTypeGroupOriginal, "LevelTypeGroup" + TwoDigits(type), static_cast<std::size_t>(type),
            gLevelTypeImagePath, gLevelTypeTextString, TwoDigits(type + 1), IsLevelTypeOpen(type, gLevelTypeUnlockList),
            type);
  // Removed after the loop, which still needs it as the model for each item.
  engine::Destroy(*gLevelTypeGroupOriginal);
  gLevelTypeGroupOriginal = nullptr;
  ShowTotal();
  // Comes after the items are added, since the position is relative to the length of the content.
  RestoreScrollPosition(CommonLib::gLevelTypeSceneScrollbarPosition);
}

DialogBaseProgram* LevelTypeSceneProgram::ListDialog() const { return gDialogProgram; }

void LevelTypeSceneProgram::ReturnToPreviousScene(engine::AudioSource* pAudioSound) {
  LevelListView::LeaveTo(*this, "HomeScene", pAudioSound);
}

void LevelTypeSceneProgram::InspectFields(engine::FieldWriter& out) const {
  out.Field("gLevelTypeUnlockList", gLevelTypeUnlockList);
  InspectListFields(out);
}
