// The tavoka program: the game's functions handed to the shell, then the start-up.
#include "app/startup.h"
#include "program/game_main.h"
#include "script/game_hooks_install.h"

int main(int argc, char** argv) {
  InstallGameHooks();
  return WinMain(ProgramCommandLine(argc, argv), [] { GameMain(); });
}
