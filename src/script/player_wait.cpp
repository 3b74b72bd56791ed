/*
 * Switches menu items and message window buttons around a wait for the player, and turns a pending
 * debug jump into the node to go on with. The state lives in globals, so each change here is seen
 * by the whole shell.
 */
#include "script/player_wait.h"

#include "app/cmdline.h"
#include "app/settings.h"
#include "script/game_state.h"
#include "script/menu_items.h"
#include "script/message_window.h"
#include "script/scene_fill.h"
#include "script/script_group_app.h"
#include "textscript/run_state.h"

void SetMessageButtonLevel(int button, int level) {
  if (!g_MessageWindow || !g_MessageWindow->buttons[button]) return;
  g_MessageWindow->buttons[button]->params.level = static_cast<std::uint32_t>(level);
  g_MessageWindow->buttons[button]->Invalidate(CHANGE_CONTENT);
}

void StopSkipAtChoice() {
  if (!g_GameSettings.TextSkip2) return;
  if (g_SkipMode) {
    g_SkipMode = 0;
    SetMessageButtonLevel(MSGBTN_SKIP, MessageWindow::kButtonDim);
  } else {
    g_AutoMode = 0;
    SetMessageButtonLevel(MSGBTN_AUTO, MessageWindow::kButtonDim);
  }
}

WaitMenuItems::WaitMenuItems() {
  EnableGameMenuItem(IDM_DEBUG_WINDOW, true);
  if (!g_ScenePlayMode) EnableGameMenuItem(IDM_SAVE, true);
}

void WaitMenuItems::Close() {
  // Makes a second call harmless: the destructor after an early Close does not grey items that a
  // later wait has enabled.
  if (!open_) return;
  open_ = false;
  EnableGameMenuItem(IDM_SAVE, false);
  EnableGameMenuItem(IDM_DEBUG_WINDOW, false);
}

std::optional<TextScript::ScriptStateNode*> ServeDebugJump(ScriptStateGroup_App* group) {
  if (!g_DebugLevel || !group || !group->jumpPending) return std::nullopt;
  // Cleared before the lookup, so the jump is served once even when the label is not found.
  group->jumpPending = 0;
  FillScene(kOpaqueBlack);
  return group->FindLabel(group->debugJumpLabel);
}
