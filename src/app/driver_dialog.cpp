/*
 * Copies the device descriptions into a modal dialog on the game window and returns the index
 * picked; without a window it returns -1, the same as Cancel.
 */
#include "app/driver_dialog.h"

#include "app/shell_state.h"
#include "platform/dialog.h"
#include "platform/window.h"

int SelectDriverDialog(int count, const DisplayDeviceInfo* table) {
  if (!g_Window) return -1;
  std::vector<std::string> descriptions;
  for (int i = 0; i < count; ++i) descriptions.push_back(table[i].description);
  int selected = 0;
  return platform::RunModalDialog(*g_Window, "ドライバの選択", [&](platform::DialogUi& ui) {
    ui.Combo("##driver", descriptions, selected);
    if (ui.Button("OK")) ui.End(selected);
    ui.SameLine();
    if (ui.Button("キャンセル")) ui.End(-1);
  });
}
