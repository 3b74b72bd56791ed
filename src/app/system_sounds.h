// Shortcuts into the sound engine: the two system sounds, stopping every channel, the volume scales.
#pragma once

#include <cstdint>

// "SUBMIT.WAV" and "CANCEL.WAV" from g_SystemArchive into effect slots 0 and 1, when sound is
// available and the archive is mounted.
void LoadSystemSounds();
// Plays a system sound once on a free instance.
void PlaySystemSound(int slot);
// Stops stream channels 0 to 3.
void StopAllChannels();
// Volume 0 to 255 to hundredths of a decibel.
std::int32_t VolumeToAttenuation(int volume);
// A settings volume (0 to 100) on the 0 to 255 scale, truncated.
int SettingsVolumeToScale(int settingsVolume);
// The master volume at the settings' MainVolume (0 to 100).
void SetMainVolume(int mainVolume);
