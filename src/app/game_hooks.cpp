/*
 * Gives every hook a callable default, so the shell can call through g_GameHooks before the game
 * layer has installed anything. The two speed setters and their getters share g_MessageWait and
 * g_MessageSkip; a reset replaces the whole table and drops whatever was installed.
 */
#include "app/game_hooks.h"

#include "app/settings.h"

namespace {

GameHooks StandIns() {
  GameHooks hooks;
  hooks.openSaveLoadDialog = [](int) { return -1; };
  hooks.showBanner = [](const char*, int) {};
  hooks.setLoadRequestSlot = [](int) {};
  hooks.openDebugWindow = [](int) {};
  hooks.showFlagDialog = [] {};
  hooks.setMessageSpeed = [](int index) { g_MessageWait = index; };
  hooks.setAutoSpeed = [](int index) { g_MessageSkip = index; };
  hooks.getMessageSpeedIndex = [] { return g_MessageWait; };
  hooks.getAutoSpeedIndex = [] { return g_MessageSkip; };
  hooks.applyBgmVolume = [](int) {};
  hooks.applyVoiceVolume = [](int) {};
  hooks.applySeVolume = [](int) {};
  hooks.openSoundSettingsDialog = [] {};
  hooks.openSystemSettingsDialog = [] {};
  hooks.showNameDialog = [] {};
  hooks.manualScreen = [] {};
  return hooks;
}

}  // namespace

GameHooks g_GameHooks = StandIns();

void ResetGameHooks() { g_GameHooks = StandIns(); }
