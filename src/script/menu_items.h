// Greying and enabling the shell's menu items from the game; nothing happens without a menu.
#pragma once

#include "app/main_menu.h"
#include "app/shell_state.h"

inline void EnableGameMenuItem(int id, bool enabled) {
  if (g_Menu) g_Menu->EnableItem(id, enabled);
}
