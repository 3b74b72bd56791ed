// The sound settings dialog "サウンド設定": the voice, music and effect switches and the four
// volumes, changed live while the dialog is open, with a voice and an effect test. The opener
// applies an accepted copy and, after a cancel, puts the live volumes back.
#pragma once

#include "app/settings.h"
#include "script/dialog_model.h"
#include "script/track_bar.h"

class SoundSettingsDialog : public DialogModel {
 public:
  explicit SoundSettingsDialog(const GameSettings& settings);

  int enableVoice, enableBgm, enableSe;  // "あり" 1 / "なし" 0

  // Bars 0 to 3: MainVolume, BgmVolume, VoiceVolume, SeVolume (0 to 100); a move is heard at
  // once, whatever the switches say.
  int BarValue(int bar) const;
  void MoveBar(int bar, TrackAction action, int position = 0);
  void PressVoiceTest();   // "ボイス": "V_TEST" on channel 3, even with voices off
  void PressEffectTest();  // "効果音": "INS02" once on a channel the script's looping effects leave free

  void PressOk();
  const GameSettings& Copy() const { return copy_; }

 private:
  GameSettings copy_;
};

// Applies every changed switch and volume of the accepted copy and makes it the settings.
void ApplySoundSettings(const GameSettings& copy);
// The master volume and every channel at the volumes and switches of g_GameSettings.
void RestoreSoundVolumes();

void OpenSoundSettingsDialog();
