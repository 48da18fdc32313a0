#pragma once
// The level-type scene's dialog, on "DialogProgramObj": information only; its buttons just
// close it.

#include "src/ui/DialogBaseProgram.h"

class LevelTypeAlertDialogProgram : public DialogBaseProgram {
  ENGINE_COMPONENT(LevelTypeAlertDialogProgram)
};
