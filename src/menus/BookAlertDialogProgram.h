#pragma once
// The collection book's dialog, on "DialogProgramObj": it only tells the player something
// (OK button, empty purpose tag), so a press just closes it.

#include "src/ui/DialogBaseProgram.h"

class BookSceneProgram;

class BookAlertDialogProgram : public DialogBaseProgram {
  ENGINE_COMPONENT(BookAlertDialogProgram)

 public:

 protected:
  void FindObjectsAndComponents() override;

 private:
  BookSceneProgram* gMainProgram = nullptr;
};
