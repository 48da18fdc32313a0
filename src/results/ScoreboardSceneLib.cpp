/*
 * Builds the help text of the star bar from the score per star and the list of reward amounts, and
 * shows it in the caller's dialog.
 */
#include "src/common/ScoreboardSceneLib.h"

#include "src/common/CommonLib.h"
#include "src/ui/DialogBaseProgram.h"
#include "src/ui/LocalText.h"

void ScoreboardSceneLib::StarInfoBarHelp(DialogBaseProgram* pDialogProgram, bool pDialogIsShow,
                                         engine::AudioSource* pButtonClickAudio) {
  // An open dialog keeps its message; the help never replaces it.
  if (pDialogIsShow || !pDialogProgram) return;
  CommonLib::PlaySoundEffect(pButtonClickAudio);
  const std::string a = std::to_string(gAddOneStarScore);
  const std::string a2 = std::to_string(2 * gAddOneStarScore);
  // The first and last entries are printed as the range, so the list has to be in ascending order:
  // 3, 5, 8 reads "3~8". An empty list reads "0~0".
  const std::string r0 = gRewardAddStarNum.empty() ? "0" : std::to_string(gRewardAddStarNum.front());
  const std::string r1 = gRewardAddStarNum.empty() ? "0" : std::to_string(gRewardAddStarNum.back());
  pDialogProgram->Show(
      LocalText("info", "说 明", "說 明"),
      LocalText("Score " + a + ": get 1 star.\nScore " + a2 + ": get 2 stars.\n...\n\nWatch Reward Ads can get " + r0 +
                    "~" + r1 + " stars.",
                "分数 " + a + " 分，得 1 颗星。\n分数 " + a2 + " 分，得 2 颗星。\n依此类推 ...\n\n而「观看奖励广告」可直接得「" +
                    r0 + "~" + r1 + " 颗星」。",
                "分數 " + a + " 分，得 1 顆星。\n分數 " + a2 + " 分，得 2 顆星。\n依此類推 ...\n\n而「觀看獎勵廣告」可直接得「" +
                    r0 + "~" + r1 + " 顆星」。"),
      1, true, "", false);
}
