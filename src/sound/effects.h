// Effects held whole in memory: 128 slots of RIFF WAVE images with their static buffers, and
// 32 instances, each a playing duplicate of a slot's buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio.h"

inline constexpr int kSoundEffectSlotCount = 128;
inline constexpr int kSoundEffectInstanceCount = 32;

struct SoundEffectSlot {
  std::vector<std::uint8_t> image;  // a copy of the whole file
  std::uint32_t size = 0;
  std::unique_ptr<platform::AudioBuffer> buffer;
};

struct SoundEffectInstance {
  std::unique_ptr<platform::AudioBuffer> buffer;  // null when free
  int id = -1;
};

extern SoundEffectSlot g_SoundEffectSlots[kSoundEffectSlotCount];
extern SoundEffectInstance g_SoundEffectInstances[kSoundEffectInstanceCount];

// Every slot empty (image and buffer freed), every instance free.
void ClearSoundEffects();
// The effect part of the service pass: lost buffers refilled, finished instances freed.
void ServiceSoundEffects();
