// The shell's program-wide objects and requests.
#pragma once

class DxDisplay;
namespace platform {
class Window;
class Menu;
}  // namespace platform

extern DxDisplay* g_Display;
extern platform::Window* g_Window;  // the game window, null before it exists
extern platform::Menu* g_Menu;      // its menu bar

// 0 none, 1 back to the title, 2 load the requested slot, 3 step back; served by the frame step.
extern int g_MenuRequest;
extern bool g_QuitRequested;  // the close question was answered yes
extern bool g_AppActive;      // the window is in the foreground
extern bool g_SurfacesLost;
extern int g_DrawSuppress;
