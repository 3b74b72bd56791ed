// The program's spine: the entry guards against a second copy and sets up process-wide services,
// the application main reads the settings and opens the window, device start-up brings up the
// per-frame callbacks, the display, the pixel routines, sound and input, and then runs the game
// main, which sits above the shell and is handed in. Every level undoes its own work on the way
// out, also after an error, so the settings are always written back once the window exists.
#pragma once

#include <functional>
#include <memory>
#include <string>

struct MainWindow;

// The game main: mounts the data and runs the restart loop; may throw ExceptionHandle.
using GameMainProc = std::function<void()>;

// The lock file beside the program that keeps a second copy from starting.
inline constexpr const char* kInstanceLockFile = "tavoka.lock";

// The command line as the shell parses it (CP932, tokens quoted where needed): the program's
// own path first, then the arguments.
std::string ProgramCommandLine(int argc, char** argv);

// 0 normally (also when another copy runs), 1 after an error reported in a box (also when the
// program's folder cannot be reached through its CP932 path).
int WinMain(const std::string& commandLine, const GameMainProc& gameMain);

// Settings, switches, the window, the working folder, device start-up, the write-back; 0. The
// window it opens goes into main, which the caller destroys.
int AppMain(std::unique_ptr<MainWindow>& main, const std::string& commandLine, const GameMainProc& gameMain);

// Device start-up, the game main (whose ExceptionHandle ends it in order) and device shut-down.
void InitDevicesAndRun(const GameMainProc& gameMain);
