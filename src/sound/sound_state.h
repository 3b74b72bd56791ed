// The engine's module-wide state, shared by its own files (and read by its tests).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/audio.h"

class DMusicPlayer;

// The output device; null while sound is off.
extern std::unique_ptr<platform::AudioDevice> g_DirectSound;
// Guards every effect and stream slot; the sound thread holds it for each whole service pass.
extern std::recursive_mutex g_SoundLock;
extern std::atomic<bool> g_SoundStopRequest;
extern std::thread g_SoundThread;
// 1 above normal, 2 highest.
extern int g_SoundThreadPriority;
extern std::atomic<int> g_SoundActive;
extern int g_DirectMusicActive;
extern DMusicPlayer* g_DMusicPlayer;
extern std::atomic<std::uint32_t> g_SoundIdCounter;
// Seconds of sound per stream buffer, 1 to kStreamSizeMax.
extern int g_StreamSize;

inline constexpr int kStreamSizeDefault = 4;
inline constexpr int kStreamSizeMax = 60;

// Takes "StreamSize": below 1 the default, above the cap the cap.
void SetStreamSize(int seconds);

// One pass of the sound thread, under the lock.
void ServiceSound();
