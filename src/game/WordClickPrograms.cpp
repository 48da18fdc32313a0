/*
 * Turns a tap on an answer cell or a character tile into a call on the scene's MainSceneProgram.
 * Each handler looks that program up once in Start and ignores taps while it is missing or its
 * gTimeRunFlag is off.
 */
#include "src/game/WordClickPrograms.h"

#include "engine/core/Scene.h"
#include "src/common/CommonLib.h"
#include "src/game/MainSceneProgram.h"

namespace {
MainSceneProgram* FindMainProgram() {
  auto* object = engine::SceneManager::Current().Find("MainProgramObj");
  return object ? object->GetComponent<MainSceneProgram>() : nullptr;
}
}  // namespace

void AnswerWordClickProgram::Start() { gMainProgram = FindMainProgram(); }

void AnswerWordClickProgram::AnswerCellProcess() {
  if (!gMainProgram || !gMainProgram->gTimeRunFlag) return;
  const int index = IndexFromCloneName(Owner().Name());
  if (index < 0 || index >= static_cast<int>(gMainProgram->gAnswerWordCellInputFlag.size())) return;
  // A cell without its input flag stays silent: the sound comes after all the checks.
  if (!gMainProgram->gAnswerWordCellInputFlag[static_cast<std::size_t>(index)]) return;
  CommonLib::PlaySoundEffect(gButtonClickAudio);
  gMainProgram->AnswerSwitchInputColorProcess(gMainProgram->gAnswerInputIndex, index);
}

void ChooseWordClickProgram::Start() { gMainProgram = FindMainProgram(); }

void ChooseWordClickProgram::ChooseWordProcess() {
  if (!gMainProgram || !gMainProgram->gTimeRunFlag) return;
  CommonLib::PlaySoundEffect(gButtonClickAudio);
  gMainProgram->SetAnswerWord(IndexFromCloneName(Owner().Name()));
}
