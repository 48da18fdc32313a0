#pragma once
// The one message that tells the player their progress cannot be saved on this device
// and lasts until the game is closed. A scene shows it when RunOnlyDatabase::TakeNotice()
// says it is due:
//   if (RunOnlyDatabase::TakeNotice()) ShowStorageNotice(*gDialogProgram);

#include "src/ui/DialogBaseProgram.h"
#include "src/ui/LocalText.h"

inline void ShowStorageNotice(DialogBaseProgram& dialog) {
  dialog.Show(LocalText("info", "讯 息", "訊 息"),
              LocalText("Your progress cannot be saved on this device;\n\nit is kept until you close the game.",
                        "无法在本机保存进度，\n\n进度将保留到关闭游戏为止。",
                        "無法在本機儲存進度，\n\n進度將保留到關閉遊戲為止。"),
              1, true, "", false);
}
