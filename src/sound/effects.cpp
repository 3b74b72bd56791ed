/*
 * Keeps each loaded effect as a file image with a static buffer, and plays it through duplicates
 * of that buffer, so one slot can sound in several instances at once. PlaySoundEffect makes the
 * duplicate, and ServiceSoundEffects later takes finished instances back. Loading, playing and
 * stopping take g_SoundLock themselves; clearing and servicing do not, so the caller must hold the
 * lock or have no sound thread running.
 */
#include "sound/effects.h"

#include <mutex>

#include "sound/sound.h"
#include "sound/sound_state.h"
#include "sound/wave.h"

SoundEffectSlot g_SoundEffectSlots[kSoundEffectSlotCount];
SoundEffectInstance g_SoundEffectInstances[kSoundEffectInstanceCount];

namespace {

void FreeInstance(SoundEffectInstance& instance) {
  if (instance.buffer) instance.buffer->Stop();
  instance.buffer.reset();
  instance.id = -1;
}

void FreeSlot(SoundEffectSlot& slot) {
  slot.buffer.reset();
  slot.image.clear();
  // clear() alone keeps the capacity; this asks for the memory back.
  slot.image.shrink_to_fit();
  slot.size = 0;
}

}  // namespace

void ClearSoundEffects() {
  for (SoundEffectInstance& instance : g_SoundEffectInstances) FreeInstance(instance);
  for (SoundEffectSlot& slot : g_SoundEffectSlots) FreeSlot(slot);
}

void LoadSoundEffect(int slotIndex, const void* image, std::uint32_t size) {
  if (slotIndex < 0 || slotIndex >= kSoundEffectSlotCount || !g_DirectSound) return;
  // The sound thread already runs its passes over the slots.
  std::lock_guard<std::recursive_mutex> guard(g_SoundLock);
  SoundEffectSlot& slot = g_SoundEffectSlots[slotIndex];
  FreeSlot(slot);
  const auto* bytes = static_cast<const std::uint8_t*>(image);
  // A null image loads as zero bytes whatever the size says.
  slot.image.assign(bytes, bytes + (image ? size : 0));
  slot.size = static_cast<std::uint32_t>(slot.image.size());
  slot.buffer = CreateStaticSoundBuffer(*g_DirectSound, slot.image.data(), slot.size);
}

int PlaySoundEffect(int instanceIndex, int slotIndex, std::uint32_t playFlags) {
  std::lock_guard<std::recursive_mutex> guard(g_SoundLock);
  if (!g_SoundActive.load()) return -1;
  if (slotIndex < 0 || slotIndex >= kSoundEffectSlotCount) return -1;
  if (instanceIndex < -1 || instanceIndex >= kSoundEffectInstanceCount) return -1;
  if (instanceIndex == -1) {
    // Takes the lowest free instance. When all are busy the call fails rather than cutting one
    // off.
    for (int i = 0; i < kSoundEffectInstanceCount && instanceIndex == -1; ++i) {
      if (!g_SoundEffectInstances[i].buffer) instanceIndex = i;
    }
    if (instanceIndex == -1) return -1;
  } else {
    // Takes the lock a second time on this thread, which the recursive mutex allows. The old sound
    // stops even if the slot then turns out to be empty.
    StopSoundEffectInstance(instanceIndex);
  }
  SoundEffectSlot& slot = g_SoundEffectSlots[slotIndex];
  if (!slot.buffer) return -1;
  SoundEffectInstance& instance = g_SoundEffectInstances[instanceIndex];
  instance.buffer = g_DirectSound->DuplicateBuffer(*slot.buffer);
  if (!instance.buffer) return -1;
  instance.buffer->SetCurrentPosition(0);
  // Only the looping bit of the caller's flags gets through.
  instance.buffer->Play(playFlags & platform::kAudioPlayLooping);
  instance.id = NextStreamId();
  return instance.id;
}

void StopSoundEffectInstance(int instanceIndex) {
  if (instanceIndex < 0 || instanceIndex >= kSoundEffectInstanceCount) return;
  std::lock_guard<std::recursive_mutex> guard(g_SoundLock);
  FreeInstance(g_SoundEffectInstances[instanceIndex]);
}

void ServiceSoundEffects() {
  for (SoundEffectSlot& slot : g_SoundEffectSlots) {
    if (!slot.buffer || !(slot.buffer->GetStatus() & platform::kAudioStatusLost)) continue;
    slot.buffer->Restore();
    const std::uint8_t* data = nullptr;
    std::uint32_t dataSize = 0;
    // A restored buffer has lost its contents, so the samples are written again from the image
    // kept in the slot.
    if (ParseWaveImage(slot.image.data(), slot.size, nullptr, &data, &dataSize)) {
      FillSoundBuffer(slot.buffer.get(), data, dataSize);
    }
  }
  for (SoundEffectInstance& instance : g_SoundEffectInstances) {
    if (!instance.buffer) continue;
    std::uint32_t status = instance.buffer->GetStatus();
    // A looping instance keeps its playing status, so it stays until it is stopped explicitly or
    // its buffer is lost.
    if ((status & platform::kAudioStatusLost) || !(status & platform::kAudioStatusPlaying)) FreeInstance(instance);
  }
}
