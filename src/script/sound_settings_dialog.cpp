/*
 * Edits a private copy of the settings while its volumes are heard at once on the running
 * channels. A bar move goes through MoveBar, which stores the new value in the copy and passes it
 * to the master volume or to the bar's channels; the radio buttons write the public switch fields,
 * which reach the copy only in PressOk. Once the modal loop ends, result 1 copies switches and
 * volumes into g_GameSettings. Either way RestoreSoundVolumes runs last, so what is heard agrees
 * with the stored settings again.
 */
#include "script/sound_settings_dialog.h"

#include "app/shell_state.h"
#include "app/system_sounds.h"
#include "platform/dialog.h"
#include "script/game_state.h"
#include "script/sound_helpers.h"
#include "sound/sound.h"

namespace {

constexpr TrackRange kVolumeBar{0, 100, 10, false};

// Indexed by bar, so the order must match kBars and the cases of HearVolume. ApplySoundSettings
// walks the same table to copy the volumes.
std::uint8_t GameSettings::*const kVolumes[] = {&GameSettings::MainVolume, &GameSettings::BgmVolume,
                                                 &GameSettings::VoiceVolume, &GameSettings::SeVolume};

// A settings volume heard on a channel.
void HearOnChannel(int channel, int volume) { SetChannelVolume(channel, ChannelVolume(channel, volume)); }

// Bar 0 is the master volume; the others their channels.
void HearVolume(int bar, int volume) {
  switch (bar) {
    case 0: SetMainVolume(volume); break;
    case 1: HearOnChannel(0, volume); break;
    case 2: HearOnChannel(3, volume); break;
    case 3:
      HearOnChannel(1, volume);
      HearOnChannel(2, volume);
      break;
  }
}

}  // namespace

SoundSettingsDialog::SoundSettingsDialog(const GameSettings& settings)
    : enableVoice(settings.EnableVoice ? 1 : 0),
      enableBgm(settings.EnableBgm ? 1 : 0),
      enableSe(settings.EnableSe ? 1 : 0),
      copy_(settings) {}

int SoundSettingsDialog::BarValue(int bar) const { return copy_.*kVolumes[bar]; }

void SoundSettingsDialog::MoveBar(int bar, TrackAction action, int position) {
  int volume = TrackValue(kVolumeBar, BarValue(bar), action, position);
  copy_.*kVolumes[bar] = static_cast<std::uint8_t>(volume);
  HearVolume(bar, volume);
}

// With "EnableVoice" off PlayBgmOrVoice would start nothing, so the live switch is 1 for the call
// and put back straight after. The volume is set last because it acts on the running stream; it
// comes from the copy, so the test sounds as the bar now stands.
void SoundSettingsDialog::PressVoiceTest() {
  StopStreamSlot(3);
  std::uint8_t voiceOn = g_GameSettings.EnableVoice;
  g_GameSettings.EnableVoice = 1;
  PlayBgmOrVoice(3, "V_TEST", 1);
  g_GameSettings.EnableVoice = voiceOn;
  HearOnChannel(3, copy_.VoiceVolume);
}

void SoundSettingsDialog::PressEffectTest() {
  // Channel 1 unless the script's first effect loops there; never over a looping effect.
  int channel = g_S1State.state == 2 ? 2 : 1;
  // With g_S1State.state 2 and g_S2State.state 0 the test goes to channel 2; with both at 2 it
  // does nothing.
  if ((channel == 1 ? g_S1State : g_S2State).state == 2) return;
  StopStreamSlot(channel);
  PlaySe(channel, "INS02", 0);
  HearOnChannel(channel, copy_.SeVolume);
}

void SoundSettingsDialog::PressOk() {
  copy_.EnableVoice = static_cast<std::uint8_t>(enableVoice);
  copy_.EnableBgm = static_cast<std::uint8_t>(enableBgm);
  copy_.EnableSe = static_cast<std::uint8_t>(enableSe);
  End(1);
}

void RestoreSoundVolumes() {
  SetMainVolume(g_GameSettings.MainVolume);
  ApplyBgmVolume(g_GameSettings.EnableBgm);
  ApplyVoiceVolume(g_GameSettings.EnableVoice);
  ApplySeVolume(g_GameSettings.EnableSe);
}

void ApplySoundSettings(const GameSettings& copy) {
  g_GameSettings.EnableVoice = copy.EnableVoice;
  g_GameSettings.EnableBgm = copy.EnableBgm;
  g_GameSettings.EnableSe = copy.EnableSe;
  for (auto volume : kVolumes) g_GameSettings.*volume = copy.*volume;
  // Every channel again through its switch, so a channel switched off stays silent.
  RestoreSoundVolumes();
}

void OpenSoundSettingsDialog() {
  if (!g_Window) return;
  SoundSettingsDialog dialog(g_GameSettings);
  static const char* const kBars[] = {"全体音量", "BGM", "ボイス音量", "効果音量"};
  static const char* const kGroups[] = {"ボイス", "ＢＧＭ", "効果音"};
  int result = platform::RunModalDialog(*g_Window, "サウンド設定", [&dialog](platform::DialogUi& ui) {
    int* switches[] = {&dialog.enableVoice, &dialog.enableBgm, &dialog.enableSe};
    for (int i = 0; i < 3; ++i) {
      ui.Text(kGroups[i]);
      // The groups share their two captions, so the group name is appended to keep the labels
      // distinct.
      ui.Radio(std::string("あり##") + kGroups[i], *switches[i], 1);
      ui.SameLine();
      ui.Radio(std::string("なし##") + kGroups[i], *switches[i], 0);
    }
    ui.Text("ボリューム");
    for (int bar = 0; bar < 4; ++bar) {
      int value = dialog.BarValue(bar);
      if (ui.TrackBar(kBars[bar], value, 0, 100)) dialog.MoveBar(bar, TrackAction::kPosition, value);
    }
    if (ui.Button("ボイス")) dialog.PressVoiceTest();
    ui.SameLine();
    if (ui.Button("効果音")) dialog.PressEffectTest();
    if (ui.Button("OK")) dialog.PressOk();
    if (dialog.Ended()) ui.End(dialog.Result());
  });
  if (result == 1)
    ApplySoundSettings(dialog.Copy());
  else
    RestoreSoundVolumes();
}
