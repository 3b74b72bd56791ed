// The shell's program-wide objects and requests.
#pragma once

#include <string>
#include <vector>

class DxDisplay;
struct IArchive;
namespace DxDraw {
class DxSurface;
}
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

// The mounted data, made by the game main and released by it.
extern std::string g_DataDir;          // "./" or "../data/": the folder of the archives
extern IArchive* g_SystemArchive;      // system.vqx; null when it is missing
extern IArchive* g_ScriptArchive;      // script.vqx or script/data
extern IArchive* g_SoundArchive;       // sound.vqx or script/sound
extern DxDraw::DxSurface* g_SystemImage;  // the interface picture "SYSTEM"
extern std::vector<std::string> g_FontNames;  // fixed-pitch Japanese font families, CP932
