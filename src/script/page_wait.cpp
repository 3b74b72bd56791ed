// The page break (and SED in the scene replay): the read bit, skipping and automatic reading,
// the wait for the player with the window's five buttons, hiding the window, the variable
// snapshot a save stores, and the debug jump. TOF closes the window.
#include <memory>
#include <optional>

#include "app/frame.h"
#include "app/input_state.h"
#include "app/input_waits.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "dxdraw/menu_hover.h"
#include "dxdraw/sprite.h"
#include "msgview/mess_view2.h"
#include "platform/clock.h"
#include "script/backlog.h"
#include "script/banner.h"
#include "script/game_state.h"
#include "script/message_text.h"
#include "script/message_window.h"
#include "script/owned_views.h"
#include "script/player_wait.h"
#include "script/save_slots.h"
#include "script/script_group_app.h"
#include "script/system_data.h"
#include "script/window_effect.h"
#include "sound/sound.h"
#include "textscript/run_state.h"
#include "textscript/variables.h"

using TextScript::ScriptStateNode;

namespace {

constexpr int kVoiceChannel = 3;
constexpr int kDim = MessageWindow::kButtonDim;
constexpr int kLit = MessageWindow::kButtonLit;
constexpr std::uint32_t kSkipStepMs = 100;
constexpr std::uint32_t kCursorBlinkMs = 200;
constexpr std::uint32_t kShiftHeld = INPUT_SHIFT_L | INPUT_SHIFT_R;
constexpr std::uint32_t kHideWindowPress = INPUT_ESCAPE | INPUT_MOUSE_R;
constexpr std::uint32_t kNextPagePress = INPUT_ENTER | INPUT_MOUSE_L;

void ShowButton(int button, bool shown) {
  if (shown)
    g_MessageWindow->buttons[button]->Show();
  else
    g_MessageWindow->buttons[button]->Hide();
}

bool SkipStopsAt(int page) { return g_GameSettings.TextSkip1 && !IsPageRead(page); }

// While skipping or reading automatically: whether the player is waited for on this page.
bool PlayerWaitNeeded(int page) {
  // PressButton sets mode 1 and WaitLoop sets mode 2 for a held Shift. Skipping is tested first,
  // so it decides when automatic reading is on as well.
  if (g_SkipMode != 0) {
    if (SkipStopsAt(page)) {
      g_SkipMode = 0;
      SetMessageButtonLevel(MSGBTN_SKIP, kDim);
      return true;
    }
    if (g_SkipMode == 1) {
      // A result of 0 turns the page and keeps skipping; any input reported ends the skip and
      // hands this page to the player.
      if (WaitInputTimeout(kSkipStepMs, kWaitOnPress | kWaitOnHold) == 0) return false;
      g_SkipMode = 0;
      return true;
    }
    WaitFrame();
    // Mode 2 lasts only while Shift is down: once it is released, the next break drops the mode
    // and waits.
    if (g_Input.held & kShiftHeld) {
      WaitInputTimeout(kSkipStepMs, 0);
      return false;
    }
    g_SkipMode = 0;
    return true;
  }
  if (g_AutoMode == 1) {
    // The voice is heard out before the reading delay starts, so a long line is not cut off by the
    // page turn.
    while (IsStreamPlaying(GetStreamId(kVoiceChannel))) {
      WaitFrame();
      if (g_Input.pressed & INPUT_MOUSE_L) {
        // A click during the voice stops automatic reading; the delay still follows, and the
        // page turns after it unless the player clicks again.
        g_AutoMode = 0;
        break;
      }
    }
    std::uint32_t autoDelay = MessageView()->autoDelay;
    // A delay of 0 still leaves 100 ms; otherwise it is doubled, so 1500 gives 3000 ms.
    std::uint32_t ms = autoDelay == 0 ? 100 : 2 * autoDelay;
    // Only a left click brings back the player's wait; a result without that bit still turns the
    // page.
    if (WaitInputTimeout(ms, kWaitOnPress | kWaitOnHold) & INPUT_MOUSE_L) {
      g_AutoMode = 0;
      return true;
    }
    return false;
  }
  return true;
}

// The blinking cursor at the window's bottom right.
ViewPtr<DxDraw::DxSprite> MakeWaitCursor() {
  SpriteFrame frame{24, 24, 0, 0, RECT{752, 408, 776, 432}, 0};
  auto* cursor = new DxDraw::DxSprite(g_SystemImage, &frame, 0x10000);
  cursor->SetPos(752, 160);
  // The window is the parent, but the returned handle destroys the cursor, so it also goes when an
  // exception ends the wait.
  g_MessageWindow->AddChild(cursor);
  return ViewPtr<DxDraw::DxSprite>(cursor);
}

// A button clicked during the wait; true when it ends the wait.
bool PressButton(int button) {
  switch (button) {
    case MSGBTN_BACKLOG:
      g_MessageWindow->Hide();
      BackLog();
      g_MessageWindow->Show();
      return false;
    case MSGBTN_SKIP:
      // The hover test knows only rectangles, so a hidden button can still be hit and the click
      // has to be ignored here. The quick save case checks the replay mode for the same reason.
      if (!g_MessageWindow->buttons[MSGBTN_SKIP]->IsShown()) return false;
      g_SkipMode = 1;
      return true;
    case MSGBTN_AUTO:
      g_AutoMode = 1;
      return true;
    case MSGBTN_QUICK_SAVE:
      if (g_ScenePlayMode == 0 && QuickSave()) ShowBanner("セーブしました", 2000);
      return false;
    case MSGBTN_QUICK_LOAD:
      if (ShowYesNoBox("ロードしてもよろしいですか？")) {
        int slot = FindQuickSaveSlot();
        if (slot >= 0) {
          // The slot is stored before the request is raised. The wait itself goes on, so the
          // request is left for a later frame step; without a quick save nothing is requested.
          g_LoadRequestSlot = slot;
          g_MenuRequest = 2;
        }
      }
      return false;
  }
  return false;
}

// The wait for the player, frame by frame, until a page turn, the skip or the automatic button.
void WaitLoop(int page, DxDraw::DxSprite* cursor) {
  MenuHover hover;
  hover.Reset();
  int hovered = -1;
  std::uint32_t blinkStart = platform::TickCount();
  bool cursorShown = true;
  for (;;) {
    WaitFrame();
    if (platform::TickCount() - blinkStart >= kCursorBlinkMs) {
      blinkStart = platform::TickCount();
      cursorShown = !cursorShown;
      if (cursorShown)
        cursor->Show();
      else
        cursor->Hide();
    }
    // The skip setting can change during the wait, so the button is shown or hidden anew, once for
    // each change.
    if (g_SettingsDirty & kDirtyTextSkip1) {
      ShowButton(MSGBTN_SKIP, !SkipStopsAt(page));
      g_SettingsDirty &= ~kDirtyTextSkip1;
    }
    int now = hover.Update(g_MessageWindow->buttonRects, MessageWindow::kButtonCount, g_Input.mouseX, g_Input.mouseY, nullptr);
    // Levels are touched only when the hover moves; -1 means no button, hence the two checks.
    if (now != hovered) {
      if (hovered >= 0) SetMessageButtonLevel(hovered, kDim);
      if (now >= 0) SetMessageButtonLevel(now, kLit);
      hovered = now;
    }
    // This comes before the page-turn test because a left press is also part of kNextPagePress;
    // without the continue, opening the backlog would turn the page too.
    if ((g_Input.pressed & INPUT_MOUSE_L) && hovered >= 0) {
      if (PressButton(hovered)) return;
      continue;
    }
    if (g_Input.pressed & kHideWindowPress) {
      g_MessageWindow->Hide();
      WaitFrame();
      WaitClick();
      g_MessageWindow->Show();
    }
    // Mode 2 ends this wait at once, and PlayerWaitNeeded checks at the next break whether Shift
    // is still down.
    if (g_Input.held & kShiftHeld) {
      g_SkipMode = 2;
      return;
    }
    if (g_Input.pressed & kNextPagePress) return;
    if (g_SettingsDirty & kDirtyFont) {
      TextScript::DxMessView2* view = MessageView();
      RemakeMessageFont(view);
      g_SettingsDirty &= ~kDirtyFont;
      view->Clear(0);
      view->SetCursor(0, 0);
      // ExecuteMessage put the text on screen last in the backlog, so that entry is printed again
      // in the new font. The check matters because back() on an empty list is undefined.
      if (!g_Backlog.empty()) PrintMessageAtOnce(view, g_Backlog.back().text, view->GetTextColor());
    }
  }
}

void WaitForPlayer(int page) {
  ShowButton(MSGBTN_SKIP, !SkipStopsAt(page));
  ShowButton(MSGBTN_QUICK_SAVE, g_ScenePlayMode == 0);
  auto cursor = MakeWaitCursor();
  // The exception is held back so that the voice is stopped and one more frame runs before it
  // leaves.
  std::optional<ScriptException> caught;
  try {
    WaitLoop(page, cursor.get());
  } catch (const ScriptException& exception) {
    caught = exception;
  }
  StopStream(GetStreamId(kVoiceChannel));
  try {
    WaitFrame();
  } catch (const ScriptException& exception) {
    // The first exception wins; one from this last frame counts only if the wait itself ended
    // normally.
    if (!caught) caught = exception;
  }
  if (caught) throw *caught;
}

}  // namespace

ScriptStateNode* ScriptStateNode_App::ExecutePageBreak(bool sceneEnd) {
  if (sceneEnd && g_ScenePlayMode == 0) return Next();
  // g_CurrentPage is the page just shown, while the member page is the one that follows. Going
  // from 4 to 5 marks 4 as read, and skipping stops if 5 is unread.
  if (!sceneEnd) SetPageRead(g_CurrentPage);
  WaitMenuItems menuItems;

  // With no text since the last break or TOF there is nothing to read, so the page turns without
  // waiting.
  if (g_TextOnScreen != 0) {
    bool wait = PlayerWaitNeeded(page);
    // Set after PlayerWaitNeeded, which may just have ended a mode, so the lights show the modes
    // as they now stand.
    SetMessageButtonLevel(MSGBTN_SKIP, g_SkipMode != 0 ? kLit : kDim);
    SetMessageButtonLevel(MSGBTN_AUTO, g_AutoMode == 1 ? kLit : kDim);
    if (wait) WaitForPlayer(page);
    MessageView()->Clear(0);
    WaitFrame();
    g_TextOnScreen = 0;
  }

  menuItems.Close();
  // The snapshot and g_CurrentPage move on only after the wait, so during it both still belong to
  // the page on screen.
  SaveVariableSnapshot();
  if (!sceneEnd) g_CurrentPage = page;
  if (sceneEnd) return nullptr;

  if (auto target = ServeDebugJump(static_cast<ScriptStateGroup_App*>(Group()))) return *target;
  return Next();
}

ScriptStateNode* ScriptStateNode_App::ExecuteTof() {
  if (g_MessageWindow->IsShown()) RunWindowEffect(g_MessageWindow->Close());
  // Clearing this makes the next page break pass without a wait, as the closed window has nothing
  // left to read.
  g_TextOnScreen = 0;
  return Next();
}
