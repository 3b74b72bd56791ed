/*
 * Turns window events into changes of the shell's state. An event enters at the most derived
 * WndProc and falls through to the base class when not handled there; menu commands take the same
 * way into OnCommand. Work that cannot be done on the spot is left in g_MenuRequest or
 * g_QuitRequested, while dialogs and speeds go straight to g_GameHooks. Creating the main window
 * publishes the global pointers to it, and destroying it takes them back.
 */
#include "app/win_app.h"

#include "app/cmdline.h"
#include "app/game_hooks.h"
#include "app/input_state.h"
#include "app/main_menu.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "dxdraw/display.h"
#include "dxdraw/screen_surface.h"
#include "foundation/geometry.h"
#include "platform/message_box.h"

WinApp* g_App = nullptr;
int g_CursorShape = 0;

void SetCursorShape(int index) {
  // Static because the sprite is handed a pointer into the table.
  static const SpriteFrame kCursorFrames[] = {
      {16, 16, 0, 0, RECT{0, 0, 16, 16}, 0},
      {16, 16, 4, 0, RECT{16, 0, 32, 16}, 0},
      {16, 16, 8, 8, RECT{112, 0, 128, 16}, 0},
  };
  // Kept before the checks, so an index outside 0 to 2 is stored too but leaves the sprite's
  // picture as it was.
  g_CursorShape = index;
  if (g_Screen && g_Screen->cursorSprite && index >= 0 && index < 3)
    g_Screen->cursorSprite->SetSourceRect(&kCursorFrames[index]);
}

namespace DxDraw {

int DxFrame::WndProc(const platform::WindowEvent& event) {
  using Type = platform::WindowEvent::Type;
  switch (event.type) {
    case Type::Activate:
      m_Active = 1;
      if (m_Display) m_Display->Resume();
      if (g_SurfacesLost) g_SurfacesLost = false;  // the picture keeps its content: nothing to restore
      AcquireInputDevices();
      return 0;
    case Type::Deactivate:
      if (m_Display) m_Display->Pause();
      m_Active = 0;
      AcquireInputDevices();
      return 0;
    case Type::Repaint:
      if (m_Display && m_Screen) {
        RECT rect{event.rect.left, event.rect.top, event.rect.right, event.rect.bottom};
        // The cast to PresentSink comes first because the pointer then travels as a plain number:
        // the receiver can only cast it back to the exact type it was made from. The rectangle is
        // a local, valid only during this call.
        m_Screen->OnMessage(VM_PRESENT_NOW, reinterpret_cast<ViewParam>(&rect),
                            reinterpret_cast<ViewParam>(static_cast<platform::PresentSink*>(m_Window)));
      }
      m_Window->ShowFrame();
      return 0;
    case Type::MouseMove:
      // Showing and hiding use different limits, so the bar does not flicker at its edge. With a
      // bar 20 high, row 1 brings it up, row 19 keeps it and row 20 hides it, unless the pointer
      // is over the interface.
      if (m_Window->IsFullScreen() && m_Menu) {
        if (event.windowY < 2 && !m_Window->MenuBarShown()) m_Window->SetMenuBarShown(true);
        else if (m_Window->MenuBarShown() && !event.overUi && event.windowY >= m_Window->MenuBarHeight())
          m_Window->SetMenuBarShown(false);
      }
      return 0;
    default:
      return TWindow::WndProc(event);
  }
}

int DxFrame::ToggleMenuBar() {
  if (!m_Display) return 0;
  if (m_Display->IsWindowed()) {
    m_Window->SetMenuBarShown(false);
    m_Display->SetFullScreen(true);
    // Asks the display again, since the switch may not have taken effect; the window then gets
    // back the bar hidden above.
    if (m_Display->IsWindowed() && m_Menu) m_Window->SetMenuBarShown(true);
  } else {
    m_Window->SetMenuBarShown(true);
    m_Display->SetFullScreen(false);
  }
  return 1;
}

}  // namespace DxDraw

int WinApp::WndProc(const platform::WindowEvent& event) {
  using Type = platform::WindowEvent::Type;
  switch (event.type) {
    case Type::Char:
      // Holds one character: a second one arriving before the first is read replaces it. Only the
      // low byte is kept.
      g_CharPending = true;
      g_Input.charCode = static_cast<std::uint32_t>(event.value) & 0xFF;
      g_Input.charData = 1;  // a repeat count of one
      return 0;
    case Type::Command:
      if (event.value >= IDM_EXIT && event.value <= IDM_MANUAL) OnCommand(event.value);
      return 0;
    case Type::Close:
      // With no display to ask on, a request to close is taken as it was meant.
      if (platform::ShowMessageBox({"終了", "終了してもよろしいですか？", platform::MessageBoxButtons::YesNo,
                                    platform::MessageBoxIcon::Question, 1, platform::MessageBoxResult::Yes}) ==
          platform::MessageBoxResult::Yes)
        g_QuitRequested = true;
      return 0;
    case Type::Activate:
    case Type::Deactivate:
      // The base class must run first, because it sets the m_Active that is copied into
      // g_AppActive.
      DxFrame::WndProc(event);
      g_AppActive = m_Active != 0;
      return 0;
    default:
      return DxFrame::WndProc(event);
  }
}

void WinApp::OnCommand(int id) {
  // Each table is indexed by the distance of the command from its group's first id, so the order
  // of the entries must follow the ids. The third draw speed, for example, has i = 2 and sets a
  // period of 3 and a skip frame of 4; the last one sets both to 0.
  static const std::uint32_t kSkipPeriods[] = {0, 1, 3, 7, 15, 0};
  static const int kSkipFrames[] = {1, 2, 4, 8, 16, 0};
  static const int kMessageSpeeds[] = {3, 2, 1, 0};
  static const int kAutoSpeeds[] = {0, 4, 3, 2, 1};
  if (id >= IDM_DRAW_SPEED_FIRST && id <= IDM_DRAW_SPEED_LAST) {
    if (m_Menu) m_Menu->CheckRadioItem(IDM_DRAW_SPEED_FIRST, IDM_DRAW_SPEED_LAST, id);
    if (m_Screen) {
      int i = id - IDM_DRAW_SPEED_FIRST;
      m_Screen->skipPeriod = m_Screen->skipCounter = kSkipPeriods[i];
      g_SkipFrame = kSkipFrames[i];
    }
    return;
  }
  if (id >= IDM_MESSAGE_SPEED_FIRST && id <= IDM_MESSAGE_SPEED_LAST) {
    if (m_Menu) m_Menu->CheckRadioItem(IDM_MESSAGE_SPEED_FIRST, IDM_MESSAGE_SPEED_LAST, id);
    g_GameHooks.setMessageSpeed(kMessageSpeeds[id - IDM_MESSAGE_SPEED_FIRST]);
    return;
  }
  if (id >= IDM_AUTO_SPEED_FIRST && id <= IDM_AUTO_SPEED_LAST) {
    if (m_Menu) m_Menu->CheckRadioItem(IDM_AUTO_SPEED_FIRST, IDM_AUTO_SPEED_LAST, id);
    g_GameHooks.setAutoSpeed(kAutoSpeeds[id - IDM_AUTO_SPEED_FIRST]);
    return;
  }
  switch (id) {
    // Goes through the close event, so the menu asks the same question as the window's close
    // button.
    case IDM_EXIT: WndProc(platform::WindowEvent{platform::WindowEvent::Type::Close}); break;
    case IDM_TOGGLE_SCREEN: ToggleMenuBar(); break;
    case IDM_F10: break;  // the key no longer opens the menu
    case IDM_BACK_TO_TITLE: g_MenuRequest = 1; break;
    case IDM_SAVE:
      if (g_GameHooks.openSaveLoadDialog(0) >= 0) g_GameHooks.showBanner("セーブしました", 2000);
      break;
    case IDM_LOAD:
      // Slot 0 is a valid choice; only a negative result means that nothing is loaded. The slot is
      // handed over before the request is raised, so whoever serves the request finds it set.
      if (int slot = g_GameHooks.openSaveLoadDialog(1); slot >= 0) {
        g_GameHooks.setLoadRequestSlot(slot);
        g_MenuRequest = 2;
      }
      break;
    case IDM_STEP_BACK:
      // Unasked, the story does not step back.
      if (platform::ShowMessageBox({"確認", "シナリオを少し戻ります。よろしいですか？", platform::MessageBoxButtons::YesNo,
                                    platform::MessageBoxIcon::None, 0, platform::MessageBoxResult::No}) ==
          platform::MessageBoxResult::Yes)
        g_MenuRequest = 3;
      break;
    case IDM_DEBUG_WINDOW: g_GameHooks.openDebugWindow(1); break;
    case IDM_FLAG_DIALOG: g_GameHooks.showFlagDialog(); break;
    case IDM_SOUND_SETTINGS: g_GameHooks.openSoundSettingsDialog(); break;
    case IDM_SYSTEM_SETTINGS: g_GameHooks.openSystemSettingsDialog(); break;
    case IDM_NAME_CHANGE: g_GameHooks.showNameDialog(); break;
    case IDM_MANUAL: g_GameHooks.manualScreen(); break;
    default: break;
  }
}

// Clears only the globals that still point at this window's own objects. The members die in
// reverse order, the menu before the window, so the window has to let go of the menu here.
MainWindow::~MainWindow() {
  if (g_App == app.get()) g_App = nullptr;
  if (g_Window == window.get()) g_Window = nullptr;
  if (g_Menu == menu.get()) g_Menu = nullptr;
  if (window) window->SetMenu(nullptr);
}

std::unique_ptr<MainWindow> CreateMainWindow() {
  auto main = std::make_unique<MainWindow>();
  main->window = platform::Window::Create("Velmaris・体験版", 800, 600);
  if (!main->window) return nullptr;
  main->menu = std::make_unique<platform::Menu>(BuildMainMenu());
  // Taken out before the menu is attached, so the window never gets the debug entry.
  if (!g_DebugLevel) main->menu->RemoveTop(kDebugMenuPosition);
  main->window->SetMenu(main->menu.get());
  main->window->SetAccelerators(MainAccelerators());
  main->app = std::make_unique<WinApp>(main->window.get());
  main->app->m_Menu = main->menu.get();
  // Published last, when all three objects exist; a failed window creation leaves the globals
  // untouched.
  g_Window = main->window.get();
  g_Menu = main->menu.get();
  g_App = main->app.get();
  return main;
}
