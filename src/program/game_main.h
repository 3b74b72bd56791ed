// The game main: mounts the data, prepares the shared resources, shows the logo and runs the
// restart loop, one game cycle after another, until a cycle asks to leave; then releases what it
// made, also after an error.
#pragma once

#include <functional>
#include <string>

// One game cycle: the script name and the mode (0 first start, 1 after a reset, n >= 2 load slot
// n - 1); the mode of the next cycle, 0 to leave.
using GameCycleProc = std::function<int(const char* scriptName, int mode)>;

// Runs the restart loop on RunGameCycle. An ExceptionHandle leaves after the clean-up; a missing
// script or sound archive leaves as the orderly quit "データがありません。".
void GameMain();
// The same on another cycle (tests give a stub).
void GameMain(const GameCycleProc& cycle);

// Keeps a font of the enumeration in g_FontNames unless it is a vertical form ("@" name) or its
// name is longer than the settings' FontName holds.
void EnumFontProc(const std::string& fullName);
