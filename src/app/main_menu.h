// The window's menu bar and accelerators.
#pragma once

#include <vector>

#include "platform/menu.h"
#include "platform/window.h"

enum MenuCommand : int {
  IDM_EXIT = 40000,
  IDM_TOGGLE_SCREEN = 40001,
  IDM_F10 = 40002,
  IDM_BACK_TO_TITLE = 40003,
  IDM_DRAW_SPEED_FIRST = 40004,  // "通常" to "自動": 40004-40009
  IDM_DRAW_SPEED_LAST = 40009,
  IDM_SAVE = 40010,
  IDM_LOAD = 40011,
  IDM_STEP_BACK = 40012,
  IDM_DEBUG_WINDOW = 40013,
  IDM_FLAG_DIALOG = 40014,
  IDM_MESSAGE_SPEED_FIRST = 40017,  // "遅い" to "最速": 40017-40020
  IDM_MESSAGE_SPEED_LAST = 40020,
  IDM_AUTO_SPEED_FIRST = 40021,  // 40021 has no item; "遅い" to "最速": 40022-40025
  IDM_AUTO_SPEED_LAST = 40025,
  IDM_SOUND_SETTINGS = 40027,
  IDM_SYSTEM_SETTINGS = 40028,
  IDM_NAME_CHANGE = 40029,
  IDM_MANUAL = 40030,
};

inline constexpr int kDebugMenuPosition = 2;

// Menu 110: "システム", "シナリオ" and "デバッグ".
platform::Menu BuildMainMenu();

// F10 40002, Alt+Enter 40001, Ctrl+Z 40012.
std::vector<platform::Accelerator> MainAccelerators();
