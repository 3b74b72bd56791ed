/*
 * Fills the shell's global hook table with the game's functions, so the shell reaches them through
 * the table alone. It only assigns, so running it again sets the same values.
 */
#include "script/game_hooks_install.h"

#include "app/game_hooks.h"
#include "script/banner.h"
#include "script/debug_window.h"
#include "script/game_cycle.h"
#include "script/name_dialog.h"
#include "script/save_load_dialog.h"
#include "script/sound_helpers.h"
#include "script/sound_settings_dialog.h"
#include "script/system_settings_dialog.h"
#include "script/title_screens.h"

// Most hooks take the function itself, so the signatures must match. The debug window needs a
// lambda, as its hook passes an int that OpenDebugWindow does not take.
void InstallGameHooks() {
  GameHooks& hooks = g_GameHooks;
  hooks.openSaveLoadDialog = OpenSaveLoadDialog;
  hooks.showBanner = ShowBanner;
  hooks.setLoadRequestSlot = SetLoadRequestSlot;
  // The menu's debug window always opens on the running cycle's group.
  hooks.openDebugWindow = [](int) { OpenDebugWindow(); };
  hooks.showFlagDialog = ShowFlagDialog;
  hooks.setMessageSpeed = SetMessageSpeed;
  hooks.setAutoSpeed = SetAutoSpeed;
  hooks.getMessageSpeedIndex = GetMessageSpeedIndex;
  hooks.getAutoSpeedIndex = GetAutoSpeedIndex;
  hooks.applyBgmVolume = ApplyBgmVolume;
  hooks.applyVoiceVolume = ApplyVoiceVolume;
  hooks.applySeVolume = ApplySeVolume;
  hooks.openSoundSettingsDialog = OpenSoundSettingsDialog;
  hooks.openSystemSettingsDialog = OpenSystemSettingsDialog;
  hooks.showNameDialog = ShowNameDialog;
  hooks.manualScreen = ManualScreen;
}
