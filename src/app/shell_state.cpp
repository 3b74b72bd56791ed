#include "app/shell_state.h"

DxDisplay* g_Display = nullptr;
platform::Window* g_Window = nullptr;
platform::Menu* g_Menu = nullptr;
int g_MenuRequest = 0;
bool g_QuitRequested = false;
bool g_AppActive = true;
bool g_SurfacesLost = false;
int g_DrawSuppress = 0;
