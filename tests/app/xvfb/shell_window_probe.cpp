// Opens the shell's window as start-up does (the settings, the window with its menu, the display
// in the mode the settings ask for, the screen surface with a picture) and runs frame steps until
// the program is asked to end, then writes the settings back. It reports on stdout what a check
// with real X input needs: the window's real size and the picture's place, each left click in
// picture coordinates, where the buttons of an open message box lie (window coordinates), the
// end. Run by check.sh under Xvfb; not part of the test run.
#include <cstdio>
#include <string>

#include "app/frame.h"
#include "app/input_state.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "app/win_app.h"
#include "dxdraw/display.h"
#include "dxdraw/matrix.h"
#include "dxdraw/screen_surface.h"
#include "dxdraw/sprite.h"
#include "foundation/act.h"
#include "foundation/exception.h"
#include "platform/message_box_ui.h"
#include "platform/text.h"
#include "support/surface_builder.h"
#include "textscript/run_state.h"

namespace {

void Report(const char* format, int a = 0, int b = 0, int c = 0, int d = 0) {
  std::printf(format, a, b, c, d);
  std::printf("\n");
  std::fflush(stdout);
}

void ReportBox(const platform::MessageBoxView& view) {
  if (view.frame != 3) return;  // placed and sized by then
  std::printf("box %s\n", platform::Cp932ToUtf8(view.request->caption).c_str());
  static const char* const kNames[] = {"ok", "cancel", "yes", "no", "abort", "retry", "ignore"};
  for (const platform::MessageBoxView::Button& b : view.buttons)
    std::printf("button %s %d %d\n", kNames[static_cast<int>(b.result)], b.area.x + b.area.width / 2,
                b.area.y + b.area.height / 2);
  std::fflush(stdout);
}

void ReportPlacement() {
  int w = 0, h = 0;
  g_Window->OutputSize(w, h);
  platform::Window::Placement p = g_Window->PicturePlacement();
  Report("output %d %d", w, h);
  Report("placement %d %d %d %d", p.x, p.y, p.width, p.height);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s settings.ini\n", argv[0]);
    return 2;
  }
  const std::string ini = argv[1];
  ReadSettings(ini);
  CreateMatrixStack(128);
  InitACT();
  std::unique_ptr<MainWindow> main = CreateMainWindow();
  if (!main) return 1;
  auto display = std::make_unique<DxDisplay>();
  if (display->Init(main->window.get(), 800, 600, 32, g_GameSettings.FullScreen != 0, nullptr, g_RefreshRate) != 0)
    return 1;
  g_Display = display.get();
  main->app->m_Display = display.get();
  platform::SetMessageBoxObserver(ReportBox);
  g_RootGroup = new DrawGroup;
  auto* screen = new DxDraw::DxScreenSurface32();
  screen->Create(800, 600);
  g_Screen = screen;
  main->app->m_Screen = screen;
  g_RootGroup->AddChild(screen);
  // A picture whose quarters differ, so that a look at the window shows where it lies.
  DxDraw::DxSurface* picture = support::MakeSurface(32, 800, 600, [](int x, int y) {
    return (x < 400 ? 0x00C03030u : 0x0030C030u) ^ (y < 300 ? 0u : 0x00F0F0F0u);
  });
  auto* sprite = new DxDraw::DxSprite(picture);
  screen->AddChild(sprite);
  InitDirectInput(InputConfig{});

  int exitCode = 0;
  try {
    RunFrame();
    ReportPlacement();
    Report("ready");
    platform::Window::Placement last = g_Window->PicturePlacement();
    for (;;) {
      try {
        RunFrame();
      } catch (const ScriptException& e) {
        Report("menu request %d", e.code);
      }
      platform::Window::Placement now = g_Window->PicturePlacement();
      if (now.x != last.x || now.y != last.y || now.width != last.width || now.height != last.height)
        ReportPlacement();
      last = now;
      if (g_Input.pressed & INPUT_MOUSE_L) Report("click %d %d", g_Input.mouseX, g_Input.mouseY);
    }
  } catch (const ExceptionHandle& e) {
    Report(e.type == 1 ? "quit" : "exception");
    exitCode = e.type == 1 ? 0 : 1;
  }
  g_WindowedAtExit = display->IsWindowed();
  display->RestoreDisplayMode();
  WriteSettings(ini);
  Report("settings written");
  g_RootGroup->Destroy();
  g_RootGroup = nullptr;
  g_Screen = nullptr;
  picture->Release();
  g_Display = nullptr;
  main->app->m_Display = nullptr;
  display.reset();
  main.reset();
  FreeAllACTs();
  FreeMatrixStack();
  return exitCode;
}
