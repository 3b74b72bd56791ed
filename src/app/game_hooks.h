// What the shell calls in the game layer: its dialogs, screens and speed helpers. The game layer
// installs its own functions at start; until then the stand-ins here keep the shell usable (the
// dialogs do nothing, the speeds remember their index).
#pragma once

#include <functional>
#include <string>

struct GameHooks {
  std::function<int(int mode)> openSaveLoadDialog;  // 0 save, 1 load; the slot chosen or -1
  std::function<void(const char* text, int milliseconds)> showBanner;
  std::function<void(int slot)> setLoadRequestSlot;
  std::function<void(int mode)> openDebugWindow;
  std::function<void()> showFlagDialog;
  std::function<void(int index)> setMessageSpeed;  // 0 to 3
  std::function<void(int index)> setAutoSpeed;     // 0 to 4
  std::function<int()> getMessageSpeedIndex;
  std::function<int()> getAutoSpeedIndex;
  // Start-up applies the three sound switches of the settings once sound runs.
  std::function<void(int on)> applyBgmVolume;
  std::function<void(int on)> applyVoiceVolume;
  std::function<void(int on)> applySeVolume;
  std::function<void()> openSoundSettingsDialog;
  std::function<void()> openSystemSettingsDialog;
  std::function<void()> showNameDialog;
  std::function<void()> manualScreen;
};

extern GameHooks g_GameHooks;

// Puts the stand-ins back (tests start from them).
void ResetGameHooks();
