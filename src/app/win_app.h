// The window classes: TWindow binds the program to the platform window, DxDraw::DxFrame adds the
// display's reactions to activation, repainting and the full-screen menu bar, and WinApp adds
// the menu commands, the close question and character input.
#pragma once

#include <memory>

#include "platform/menu.h"
#include "platform/window.h"

class DxDisplay;
namespace DxDraw {
class DxScreenSurface;
}

class TWindow {
 public:
  explicit TWindow(platform::Window* window) : m_Window(window) {}
  virtual ~TWindow() = default;
  virtual int WndProc(const platform::WindowEvent& event) { return 0; }
  platform::Window* GetWindow() const { return m_Window; }

 protected:
  platform::Window* m_Window;
};

namespace DxDraw {

class DxFrame : public TWindow {
 public:
  explicit DxFrame(platform::Window* window) : TWindow(window) {}
  int WndProc(const platform::WindowEvent& event) override;
  // Switches between window and full screen; 0 without a display.
  int ToggleMenuBar();

  DxDisplay* m_Display = nullptr;
  DxScreenSurface* m_Screen = nullptr;
  int m_Active = 1;
  platform::Menu* m_Menu = nullptr;
};

}  // namespace DxDraw

class WinApp : public DxDraw::DxFrame {
 public:
  explicit WinApp(platform::Window* window) : DxFrame(window) {}
  int WndProc(const platform::WindowEvent& event) override;
  void OnCommand(int id);
};

extern WinApp* g_App;

// The shape of the drawn cursor: 0 arrow, 1 hand, 2 wait. Only the index is kept while the
// screen has no cursor sprite.
extern int g_CursorShape;
void SetCursorShape(int index);

// The game window "Velmaris・体験版" with menu 110 (without the debug menu unless -D) and the
// accelerators; sets g_Window, g_Menu and g_App. Null when no window can be made.
struct MainWindow {
  std::unique_ptr<platform::Window> window;
  std::unique_ptr<platform::Menu> menu;
  std::unique_ptr<WinApp> app;
  ~MainWindow();
};
std::unique_ptr<MainWindow> CreateMainWindow();
