#pragma once
// Scene data shared by every scene: the full-screen "Panel" backdrop and the "AlertDialog"
// panel with its ribbon, message and buttons, bound to the scene's dialog component.

#include "engine/audio/AudioSource.h"
#include "engine/ui/Binding.h"
#include "engine/ui/Button.h"

struct AlertDialogObjects {
  engine::GameObject* panel = nullptr;
  engine::GameObject* dialog = nullptr;
  engine::Button* ok = nullptr;
  engine::Button* yes = nullptr;
  engine::Button* no = nullptr;
};

// Adds "Panel" and "AlertDialog" as the last children of `canvas` (so they draw on top).
AlertDialogObjects BuildAlertDialogObjects(engine::GameObject& canvas);

// Builds the objects and binds OK, Yes and No to the dialog component `Dialog` on
// `dialogProgramObj` with `clickSound` (null: silent) as the argument.
template <class Dialog>
AlertDialogObjects BuildAlertDialog(engine::GameObject& canvas, engine::GameObject& dialogProgramObj,
                                    engine::AudioSource* clickSound) {
  AlertDialogObjects objects = BuildAlertDialogObjects(canvas);
  engine::BindTo<Dialog>(objects.ok->onClick, dialogProgramObj, "OkButtonProcess",
                         [clickSound](Dialog& d) { d.OkButtonProcess(clickSound); });
  engine::BindTo<Dialog>(objects.yes->onClick, dialogProgramObj, "YesButtonProcess",
                         [clickSound](Dialog& d) { d.YesButtonProcess(clickSound); });
  engine::BindTo<Dialog>(objects.no->onClick, dialogProgramObj, "NoButtonProcess",
                         [clickSound](Dialog& d) { d.NoButtonProcess(clickSound); });
  return objects;
}
