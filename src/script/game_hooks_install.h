// Gives the shell the game's own functions behind its menu commands and start-up: the dialogs,
// the banner, the load request, the speeds, the sound switches and the manual.
#pragma once

void InstallGameHooks();
