/*
 * Holds the sound engine's global state and runs the thread that services it. InitSound empties
 * the slots, opens the device, marks sound active and starts the thread last; the thread then
 * calls ServiceSound until a stop is requested. ShutdownSound joins the thread before it frees the
 * effects and the device, since a pass uses both. g_SoundActive tells whether there is anything to
 * shut down.
 */
#include "sound/sound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/exception.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/thread_priority.h"
#include "sound/dmusic_player.h"
#include "sound/effects.h"
#include "sound/sound_state.h"
#include "sound/stream_slot.h"

std::unique_ptr<platform::AudioDevice> g_DirectSound;
std::recursive_mutex g_SoundLock;
std::atomic<bool> g_SoundStopRequest{false};
std::thread g_SoundThread;
int g_SoundThreadPriority = 1;
std::atomic<int> g_SoundActive{0};
int g_DirectMusicActive = 0;
DMusicPlayer* g_DMusicPlayer = nullptr;
std::atomic<std::uint32_t> g_SoundIdCounter{0};
int g_StreamSize = kStreamSizeDefault;

namespace {

constexpr std::uint32_t kSoundPollMs = 10;

void SoundThreadMain() {
  platform::SetCurrentThreadPriority(g_SoundThreadPriority == 2 ? platform::ThreadPriority::Highest
                                                                : platform::ThreadPriority::AboveNormal);
  while (!g_SoundStopRequest.load()) {
    ServiceSound();
    // The pause follows the work, so the period is 10 ms plus the length of the pass.
    platform::SleepMs(kSoundPollMs);
  }
}

}  // namespace

void SetStreamSize(int seconds) {
  // For example 0 gives 4, 30 stays 30 and 90 gives 60.
  g_StreamSize = seconds < 1 ? kStreamSizeDefault : std::min(seconds, kStreamSizeMax);
}

void ServiceSound() {
  std::lock_guard<std::recursive_mutex> guard(g_SoundLock);
  ServiceSoundEffects();
  ServiceStreams();
}

std::int32_t InitSound(const SoundConfig& config) {
  ClearSoundEffects();
  ClearStreamSlots();
  // ShutdownSound leaves this flag true, and a new thread would then end before its first pass.
  g_SoundStopRequest.store(false);
  g_SoundThreadPriority = config.highPriorityThread ? 2 : 1;
  SetStreamSize(config.streamSize);

  // This also returns 0, so success does not mean there is sound; IsSoundEnabled tells the
  // difference.
  if (!config.enable) return 0;
  g_DirectSound = platform::AudioDevice::Open(config.sampleRate);
  if (!g_DirectSound) return 0;  // no device: silence, without a message

  // The device always mixes 16-bit stereo; another primary format cannot be set.
  if (config.channels != 2 || config.bitsPerSample != 16) {
    char text[64];
    std::snprintf(text, sizeof text, "SetPrimaryFormat(%x)", static_cast<unsigned>(kSoundBadFormat));
    platform::ShowMessageBox("DirectSound", text);
    g_DirectSound.reset();
    return kSoundBadFormat;
  }
  g_SoundActive.store(1);

  if (config.directMusic) {
    g_DMusicPlayer = new DMusicPlayer;
    // The player object stays allocated even when Init fails, and ShutdownSound deletes it.
    g_DirectMusicActive = g_DMusicPlayer->Init(g_DirectSound.get()) ? 1 : 0;
  }
  g_SoundThread = std::thread(SoundThreadMain);
  return 0;
}

void ShutdownSound() {
  if (!g_SoundActive.load()) return;
  if (g_DMusicPlayer) {
    g_DMusicPlayer->StopAll();
    delete g_DMusicPlayer;
    g_DMusicPlayer = nullptr;
  }
  g_SoundStopRequest.store(true);
  // The caller must not hold g_SoundLock here: the thread may be waiting for it in ServiceSound,
  // and the join would never return.
  if (g_SoundThread.joinable()) g_SoundThread.join();
  ClearSoundEffects();
  g_DirectSound.reset();
  g_SoundActive.store(0);
  g_DirectMusicActive = 0;
}

bool IsSoundEnabled() { return g_SoundActive.load() != 0; }

void SoundLock() { g_SoundLock.lock(); }

void SoundUnlock() { g_SoundLock.unlock(); }

void SetMasterVolume(std::int32_t attenuation) {
  if (g_DirectSound) g_DirectSound->SetMasterVolume(attenuation);
}

std::int32_t VolumeToDsound(int volume) {
  if (volume <= 0) return platform::kAudioVolumeMin;
  if (volume >= 255) return 0;
  // The cast cuts toward zero: 128 gives -299 and 1 gives -2406. Zero has no logarithm and is
  // handled above.
  return static_cast<std::int32_t>(1000.0 * std::log10(volume / 255.0));
}

int NextStreamId() {
  std::uint32_t id = g_SoundIdCounter.load();
  // A failed exchange reloads id, so the loop retries with the current value. The mask makes 0
  // follow 0x7FFFFFFF, so an id is never negative and cannot be mistaken for -1.
  while (!g_SoundIdCounter.compare_exchange_weak(id, (id + 1) & 0x7FFFFFFFu)) {
  }
  return static_cast<int>(id);
}
