// The sound engine: one output device, up to 128 effects held in memory with 32 playing
// instances, and four streaming channels fed by Ogg Vorbis decoders, serviced by a sound
// thread every 10 ms. Volumes are attenuations in hundredths of a decibel (0 full, -10000
// silent); -1 means no sound wherever an id or a slot is taken or returned.
#pragma once

#include <cstdint>

struct IArchive;

// The parameter block of InitSound, filled by start-up from the settings.
struct SoundConfig {
  std::uint32_t enable = 1;  // 0 with the switch "-S"
  std::uint32_t sampleRate = 44100;  // 22050 for "SoundFreq" 1, 11025 for 2
  std::uint16_t channels = 2;
  std::uint16_t bitsPerSample = 16;
  std::uint32_t highPriorityThread = 0;  // 1 when "SoundPriority" is above 0
  std::uint32_t directMusic = 0;
  // "StreamSize": seconds of sound held by a stream buffer (copied to g_StreamSize).
  std::int32_t streamSize = 4;
};

// DirectSound's "invalid format" result, given when the configured output format is not the
// device's 16-bit stereo.
inline constexpr std::int32_t kSoundBadFormat = static_cast<std::int32_t>(0x88780064u);

// 0, or the failing set-up result (after a message box captioned "DirectSound"). A machine
// without a sound device, or enable 0, gives 0 and silence.
std::int32_t InitSound(const SoundConfig& config);
void ShutdownSound();
bool IsSoundEnabled();
void SoundLock();
void SoundUnlock();
// The master volume; nothing while there is no device. Takes no lock.
void SetMasterVolume(std::int32_t attenuation);
// Volume 0 to 255 to an attenuation: 1000 × log10(v / 255), -10000 for 0 and below, 0 from 255.
std::int32_t VolumeToDsound(int volume);
// The id counter's value; the counter moves on, wrapping within 31 bits.
int NextStreamId();

// Effects (slots 0 to 127, instances 0 to 31).
void LoadSoundEffect(int slot, const void* image, std::uint32_t size);
// Instance -1 takes a free one; flags 1 loops. The id, or -1.
int PlaySoundEffect(int instance, int slot, std::uint32_t playFlags);
void StopSoundEffectInstance(int instance);

// Streams on channels 0 to 3 (-1: the first free one). A null archive reads name as a plain
// file relative to the working folder. Speed 4096 plays as decoded. The id, or -1.
int PlayStream(IArchive* archive, const char* name, int channel, bool loop, int speed,
               std::int32_t attenuation, std::int32_t pan);
int GetStreamId(int channel);
bool IsStreamPlaying(int id);
// 0 none, 1 playing, 2 fading.
int GetStreamState(int id);
bool SetStreamVolume(int id, std::int32_t attenuation);
void StopStream(int id);
void StopStreamSlot(int channel);
