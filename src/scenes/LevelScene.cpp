// Scene data of the level scene "LevelScene": the shared list layout with the level
// item "LevelGroupOriginal", bound to the level components.

#include "src/scenes/LevelScene.h"

#include "src/menus/LevelAlertDialogProgram.h"
#include "src/menus/LevelItemPrograms.h"
#include "src/menus/LevelSceneProgram.h"
#include "src/scenes/DialogSceneData.h"
#include "src/scenes/LevelListSceneData.h"

// Adds the level behaviour to the shared layout. BindTo is given an object and a component type,
// not a component, so the back, total and dialog buttons can be bound before their controllers are
// added at the end.
void BuildLevelScene(engine::Scene& scene) {
  LevelListSceneData::Objects o = LevelListSceneData::Build(scene, "LevelGroupOriginal");
  // The lambda below captures this pointer by value; capturing `o` by reference would leave it
  // dangling once the function returns.
  engine::AudioSource* click = o.click;

  auto& item = o.item->AddComponent<LevelGroupClickProgram>();
  item.gButtonClickAudio = o.click;
  item.gLockClickAudio = o.lockClick;
  engine::BindTo<LevelGroupClickProgram>(o.itemButton->onClick, *o.item, "OpenLevel",
                                         [](LevelGroupClickProgram& c) { c.OpenLevel(); });
  // The name must match the child made by BuildItem, because the result is dereferenced unchecked.
  engine::GameObject& detail = *o.item->FindChild("LeaderboardDetailButton");
  detail.AddComponent<LevelLeaderboardDetailClickProgram>();
  engine::BindTo<LevelLeaderboardDetailClickProgram>(
      o.detailButton->onClick, detail, "SubmitDetailScoreAndShowDetailLeaderboard",
      [](LevelLeaderboardDetailClickProgram& c) { c.SubmitDetailScoreAndShowDetailLeaderboard(); });

  engine::BindTo<LevelSceneProgram>(o.backButton->onClick, *o.program, "ReturnToPreviousScene",
                                    [click](LevelSceneProgram& p) { p.ReturnToPreviousScene(click); });
  engine::BindTo<LevelSceneProgram>(o.totalButton->onClick, *o.program, "SubmitScoreAndShowLeaderboard",
                                    [](LevelSceneProgram& p) { p.SubmitScoreAndShowLeaderboard(); });
  BuildAlertDialog<LevelAlertDialogProgram>(*o.canvas, *o.dialogProgram, click);

  // Added last, so every object they look up exists when they start.
  o.dialogProgram->AddComponent<LevelAlertDialogProgram>();
  // Comes after the dialog's component, in the same order in which the two objects were created.
  o.program->AddComponent<LevelSceneProgram>();
}
