// Scene data of the level-type scene "LevelTypeScene": the shared list layout with the
// item "LevelTypeGroupOriginal", bound to the level-type components.

#include "src/scenes/LevelTypeScene.h"

#include "src/common/ResourceNames.h"
#include "src/menus/LevelTypeAlertDialogProgram.h"
#include "src/menus/LevelTypeItemPrograms.h"
#include "src/menus/LevelTypeSceneProgram.h"
#include "src/scenes/DialogSceneData.h"
#include "src/scenes/LevelListSceneData.h"

void BuildLevelTypeScene(engine::Scene& scene) {
  // The types have no pictures of their own: each shows the whole of China.
  LevelListSceneData::Objects o =
      LevelListSceneData::Build(scene, "LevelTypeGroupOriginal", ResourceNames::Cover("ALL_萬里長城_001"));
  engine::AudioSource* click = o.click;

  auto& item = o.item->AddComponent<LevelTypeGroupClickProgram>();
  item.gButtonClickAudio = o.click;
  item.gLockClickAudio = o.lockClick;
  engine::BindTo<LevelTypeGroupClickProgram>(o.itemButton->onClick, *o.item, "OpenLevelType",
                                             [](LevelTypeGroupClickProgram& c) { c.OpenLevelType(); });
  engine::GameObject& detail = *o.item->FindChild("LeaderboardDetailButton");
  detail.AddComponent<LevelTypeLeaderboardDetailClickProgram>();
  engine::BindTo<LevelTypeLeaderboardDetailClickProgram>(
      o.detailButton->onClick, detail, "SubmitDetailScoreAndShowDetailLeaderboard",
      [](LevelTypeLeaderboardDetailClickProgram& c) { c.SubmitDetailScoreAndShowDetailLeaderboard(); });

  engine::BindTo<LevelTypeSceneProgram>(o.backButton->onClick, *o.program, "ReturnToPreviousScene",
                                        [click](LevelTypeSceneProgram& p) { p.ReturnToPreviousScene(click); });
  engine::BindTo<LevelTypeSceneProgram>(o.totalButton->onClick, *o.program, "SubmitScoreAndShowLeaderboard",
                                        [](LevelTypeSceneProgram& p) { p.SubmitScoreAndShowLeaderboard(); });
  BuildAlertDialog<LevelTypeAlertDialogProgram>(*o.canvas, *o.dialogProgram, click);

  // Added last, so every object they look up exists when they start.
  o.dialogProgram->AddComponent<LevelTypeAlertDialogProgram>();
  o.program->AddComponent<LevelTypeSceneProgram>();
}
