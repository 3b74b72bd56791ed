/*
 * Starts music, voice and effects on their channels and converts the player's settings into stream
 * volumes and speeds. A play call works out its volume from the settings, converts it to an
 * attenuation and goes through PlayStreamFile, which adds the extension. g_SoundChannels remembers
 * the name last started for music and voice, which lets a repeated request be recognised. The
 * Apply functions change the volume of the streams without restarting them.
 */
#include "script/sound_helpers.h"

#include <algorithm>
#include <iterator>

#include "app/input_state.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "app/system_sounds.h"
#include "foundation/exception.h"
#include "platform/text.h"
#include "script/game_state.h"
#include "script/script_image.h"
#include "sound/sound.h"

SoundChannel g_SoundChannels[kSoundChannelCount];

namespace {

constexpr int kBgmChannel = 0;
constexpr int kSeChannel = 1;
constexpr int kVoiceChannel = 3;
constexpr int kNormalSpeed = 4096;
constexpr std::uint32_t kVoiceHoldKeys = INPUT_MOUSE_R | INPUT_SHIFT_L | INPUT_SHIFT_R;

// Both tables are read in two directions, from index to value and back, so the values within a
// table must stay distinct.
constexpr int kMessageSpeeds[] = {0, 50, 200, 400};
constexpr int kAutoSpeeds[] = {0, 1, 100, 600, 1000};

// Switched-off music gets volume 0 but is still started, so ApplyBgmVolume can make it audible
// later.
int BgmVolume() { return g_GameSettings.EnableBgm ? ChannelVolume(kBgmChannel, g_GameSettings.BgmVolume) : 0; }
int SeVolume() { return g_GameSettings.EnableSe ? ChannelVolume(kSeChannel, g_GameSettings.SeVolume) : 0; }
int VoiceVolume() { return g_GameSettings.EnableVoice ? ChannelVolume(kVoiceChannel, g_GameSettings.VoiceVolume) : 0; }

template <std::size_t N>
int TableEntry(const int (&table)[N], int index) {
  // An index out of range takes the nearest end: in the message table 9 gives 400 and -1 gives 0.
  return table[std::clamp(index, 0, static_cast<int>(N) - 1)];
}

template <std::size_t N>
int TableIndex(const int (&table)[N], int value, int fallback) {
  const int* found = std::find(std::begin(table), std::end(table), value);
  return found == std::end(table) ? fallback : static_cast<int>(found - std::begin(table));
}

}  // namespace

int ChannelVolume(int channel, int settingsVolume) {
  int volume = SettingsVolumeToScale(settingsVolume);
  // Music and effects get a tenth of the voice's scale, rounded down: 1005 becomes 100.
  return channel == kVoiceChannel ? volume : volume / 10;
}

void SetChannelVolume(int channel, int volume) { SetStreamVolume(GetStreamId(channel), VolumeToAttenuation(volume)); }

void PlayBgmOrVoice(int channel, const char* name, int force) {
  int id = GetStreamId(channel);
  if (channel == kVoiceChannel) {
    if (!g_GameSettings.EnableVoice) {
      StopStream(id);
      return;
    }
    // An unforced voice cuts off the one before it even when skipping or a held key keeps the new
    // one from starting. The force argument has no effect on music.
    if (!force) {
      StopStream(id);
      if (g_SkipMode != 0 || (g_Input.held & kVoiceHoldKeys)) return;
    }
  }
  SoundChannel& record = g_SoundChannels[channel];
  // The same name already playing runs on without a restart; this must come before the StopStream
  // below.
  if (GetStreamState(id) == 1 && platform::EqualsNoCaseAscii(record.name, name)) return;
  StopStream(id);
  int volume = channel == kBgmChannel ? BgmVolume() : VoiceVolume();
  record.reserved = 0;
  record.volume = static_cast<std::uint32_t>(volume);
  record.name = name;
  std::string path = (channel == kBgmChannel ? "bgm/" : "voice/") + record.name;
  PlayStreamFile(path.c_str(), g_SoundArchive, channel, channel == kBgmChannel, kNormalSpeed,
                 VolumeToAttenuation(volume), 0);
}

void PlaySe(int channel, const char* name, int loop) {
  // Effects have no such name check, so a repeated effect starts again from the beginning.
  StopStream(GetStreamId(channel));
  std::string path = std::string("se/") + name;
  PlayStreamFile(path.c_str(), g_SoundArchive, channel, loop == 1, kNormalSpeed, VolumeToAttenuation(SeVolume()), 0);
}

int PlayStreamFile(const char* path, IArchive* archive, int channel, int loop, int speed, std::int32_t volume,
                   std::int32_t pan) {
  std::string file = FormatString("%s.ogg", path);
  int id = PlayStream(archive, file.c_str(), channel, loop != 0, speed, volume, pan);
  // Silence alone would hide a missing or unreadable sound file from the game's author.
  if (id < 0 && IsSoundEnabled()) DebugPrintf("Sound: cannot play '%s'\n", file.c_str());
  // A negative id is passed back after the message, and the callers here ignore it, so a missing
  // sound doesn't stop the script.
  return id;
}

void ApplyBgmVolume(int on) { SetChannelVolume(kBgmChannel, on ? BgmVolume() : 0); }

void ApplyVoiceVolume(int on) { SetChannelVolume(kVoiceChannel, on ? VoiceVolume() : 0); }

void ApplySeVolume(int on) {
  // The two effect channels share one setting and change together.
  int volume = on ? SeVolume() : 0;
  SetChannelVolume(1, volume);
  SetChannelVolume(2, volume);
}

void SetMessageSpeed(int index) { g_MessageSpeed = TableEntry(kMessageSpeeds, index); }

// A speed that is not in the table reports index 2, the entry for 200.
int GetMessageSpeedIndex() { return TableIndex(kMessageSpeeds, g_MessageSpeed, 2); }

void SetAutoSpeed(int index) { g_AutoSpeed = TableEntry(kAutoSpeeds, index); }

int GetAutoSpeedIndex() { return TableIndex(kAutoSpeeds, g_AutoSpeed, 3); }
