// The four streaming channels: the slot record, the service pass that refills a slot's ring
// block by block as its play cursor moves on, and the helpers its controls use.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/audio.h"

struct IStreamControl;
struct StreamSlot;

inline constexpr int kStreamSlotCount = 4;

// StreamSlot::flags
inline constexpr std::uint32_t kStreamPlaying = 1;
inline constexpr std::uint32_t kStreamEnded = 2;
inline constexpr std::uint32_t kStreamLoop = 4;
inline constexpr std::uint32_t kStreamStopRequest = 8;
inline constexpr std::uint32_t kStreamFading = 16;

// Block events of the callback.
inline constexpr int kStreamEventRefill = 0;
inline constexpr int kStreamEventEnd = 1;

using StreamBlockCallback = bool (*)(StreamSlot* slot, int event);

struct StreamSlot {
  int index = 0;
  std::uint32_t startPosition = 0;  // the reader's position at the start (recorded only)
  std::uint32_t total = 0;          // bytes of PCM in the whole stream
  std::uint32_t fillPosition = 0;   // the reader's position after the last fill (recorded only)
  std::uint32_t left = 0;           // bytes still to decode before the end of the data
  std::uint32_t writeCursor = 0;    // offset of the next block to fill
  std::uint32_t boundary = 0;       // one block is refilled when the play cursor passes it
  std::uint64_t passed = 0;         // bytes played, a block at a time
  std::uint32_t lastPlayCursor = 0;
  std::uint32_t wraps = 0;  // recorded only
  std::uint32_t block = 0;
  std::uint32_t ring = 0;  // 8 blocks
  std::uint32_t flags = 0;
  platform::WaveFormat format;  // the decoder's, with rate and bytes per second scaled by the speed
  std::unique_ptr<platform::AudioBuffer> buffer;  // null when the slot is free
  StreamBlockCallback callback = nullptr;
  IStreamControl* control = nullptr;  // the slot holds its reference
  int fadeVolume = 0;                 // 0 to 255
  int fadeStep = 0;                   // volume units per 100 ms
  std::uint32_t fadeTime = 0;
  std::atomic<int> id{-1};  // also read without the lock
};

extern StreamSlot g_StreamSlots[kStreamSlotCount];

// Every slot free, with its index set.
void ClearStreamSlots();
// The service pass over the four slots (under the lock).
void ServiceStreams();

// Starts a decoder that has opened its sound on a channel (-1: the first free one). The id,
// or -1 with the slot left free and the decoder not released.
int StartStreamOnSlot(int channel, IStreamControl* control, int speed, std::int32_t attenuation, std::int32_t pan,
                      bool loop);
bool StreamSlotCallback(StreamSlot* slot, int event);
// Stops and releases the buffer, releases the control, flags 0, id -1.
void ReleaseStreamSlot(StreamSlot* slot);
// Silences the first four blocks, then ReleaseStreamSlot.
void StopAndReleaseStreamSlot(StreamSlot* slot);
// A streaming buffer, or null after a message box captioned "DirectSound".
std::unique_ptr<platform::AudioBuffer> CreateStreamBuffer(const platform::WaveFormat& format, std::uint32_t bytes);
