// The game's sound: music on stream channel 0, the script's two effects on 1 and 2, voices on 3,
// all Ogg Vorbis files of g_SoundArchive, at the settings' volumes and switches; and the two
// text speeds set and read by index from the menu and the settings file.
#pragma once

#include <cstdint>
#include <string>

struct IArchive;

// What PlayBgmOrVoice last started on a channel, to recognise the sound already playing.
struct SoundChannel {
  std::uint32_t reserved = 0;  // always 0
  std::uint32_t volume = 0;    // the game's 0 to 255 scale
  std::string name;            // the script name; empty for none
};
inline constexpr int kSoundChannelCount = 4;
extern SoundChannel g_SoundChannels[kSoundChannelCount];

// Channel 0: "bgm/" + name, looped, left alone when the same music (any case) is playing.
// Channel 3: "voice/" + name once; with force 0 the voice playing is stopped and no new one is
// started while skipping or while Shift or the right button is held. With "EnableVoice" off a
// voice only stops the one playing.
void PlayBgmOrVoice(int channel, const char* name, int force);
// Channel 1 or 2: "se/" + name, looped when loop is 1; always restarted.
void PlaySe(int channel, const char* name, int loop);
// path + ".ogg" from the archive on the channel; the stream id, or -1 when nothing plays.
int PlayStreamFile(const char* path, IArchive* archive, int channel, int loop, int speed, std::int32_t volume,
                   std::int32_t pan);

// A settings volume (0 to 100) on the game's 0 to 255 scale of a channel: music and effects play
// at a tenth of the voice's scale.
int ChannelVolume(int channel, int settingsVolume);
// The running stream of the channel at a game-scale volume.
void SetChannelVolume(int channel, int volume);

// The volume of the running stream of channel 0, of 3, or of 1 and 2: the settings volume, or
// silence when on is 0 (the stream keeps playing).
void ApplyBgmVolume(int on);
void ApplyVoiceVolume(int on);
void ApplySeVolume(int on);

// g_MessageSpeed by index 0 to 3 (0, 50, 200, 400 percent); g_AutoSpeed by index 0 to 4 (0, 1,
// 100, 600, 1000). Indexes outside a table are clamped to it.
void SetMessageSpeed(int index);
int GetMessageSpeedIndex();
void SetAutoSpeed(int index);
int GetAutoSpeedIndex();
