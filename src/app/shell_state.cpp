/*
 * Defines the shell's shared pointers, flags and requests with their start values: no object
 * exists, no request is pending and the window counts as active.
 */
#include "app/shell_state.h"

DxDisplay* g_Display = nullptr;
platform::Window* g_Window = nullptr;
platform::Menu* g_Menu = nullptr;
int g_MenuRequest = 0;
bool g_QuitRequested = false;
bool g_AppActive = true;
bool g_SurfacesLost = false;
int g_DrawSuppress = 0;

std::string g_DataDir = "./";
IArchive* g_SystemArchive = nullptr;
IArchive* g_ScriptArchive = nullptr;
IArchive* g_SoundArchive = nullptr;
DxDraw::DxSurface* g_SystemImage = nullptr;
std::vector<std::string> g_FontNames;
