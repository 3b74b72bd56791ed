/*
 * Loads the shell's two effects into engine slots and turns a settings volume into the engine's
 * attenuation by way of the 0 to 255 scale.
 */
#include "app/system_sounds.h"

#include <memory>

#include "app/shell_state.h"
#include "archive/archive.h"
#include "sound/sound.h"

namespace {
const char* const kSystemSounds[] = {"SUBMIT.WAV", "CANCEL.WAV"};
}

void LoadSystemSounds() {
  if (!IsSoundEnabled() || !g_SystemArchive) return;
  int slot = 0;
  for (const char* name : kSystemSounds) {
    std::uint32_t size = 0;
    std::unique_ptr<std::uint8_t[]> image(LoadFileToMemory(g_SystemArchive, name, nullptr, &size));
    if (image) LoadSoundEffect(slot, image.get(), size);
    // Counts on past a sound that did not load, so CANCEL.WAV stays in slot 1.
    ++slot;
  }
}

void PlaySystemSound(int slot) { PlaySoundEffect(-1, slot, 0); }

void StopAllChannels() {
  for (int channel = 0; channel < 4; ++channel) StopStreamSlot(channel);
}

std::int32_t VolumeToAttenuation(int volume) { return VolumeToDsound(volume); }

// Integer division drops the fraction: 50 gives 12750 / 100 = 127.
int SettingsVolumeToScale(int settingsVolume) { return settingsVolume * 255 / 100; }

void SetMainVolume(int mainVolume) { SetMasterVolume(VolumeToAttenuation(SettingsVolumeToScale(mainVolume))); }
