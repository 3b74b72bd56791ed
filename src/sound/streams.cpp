/*
 * Runs the streaming channels: starts a decoder on a slot, keeps its ring buffer fed while it
 * plays, and looks streams up by id. PlayStream builds a reader and an Ogg control and hands the
 * control to StartStreamOnSlot; after that ServiceStreams has to be called regularly, since
 * refills, fade steps and end events come from ServiceSlot. Stop calls set a flag that the same
 * pass acts on. The slots are shared under g_SoundLock, which is recursive because functions
 * holding it call others that take it again.
 */
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

#include "foundation/timer.h"
#include "platform/message_box.h"
#include "sound/sound.h"
#include "sound/sound_state.h"
#include "sound/stream_control.h"
#include "sound/stream_ogg.h"
#include "sound/stream_readers.h"
#include "sound/stream_slot.h"

StreamSlot g_StreamSlots[kStreamSlotCount];

namespace {

constexpr std::uint32_t kFadeStepMs = 100;

// The slot that holds id, found without the lock; callers check the id again under it.
StreamSlot* FindStreamSlot(int id) {
  // Free slots carry id -1, so a search for it would match one of them.
  if (id == -1) return nullptr;
  for (StreamSlot& slot : g_StreamSlots) {
    if (slot.id.load() == id) return &slot;
  }
  return nullptr;
}

bool IsChannel(int channel) { return channel >= 0 && channel < kStreamSlotCount; }

// Runs a service pass at once, so the stream is stopped and its slot released before this returns.
// The caller holds g_SoundLock; the pass serves the other slots too.
void RequestStop(StreamSlot& slot) {
  if (slot.buffer && (slot.flags & kStreamPlaying)) {
    slot.flags |= kStreamStopRequest;
    ServiceStreams();
  }
}

void ServiceSlot(StreamSlot& slot) {
  if (slot.buffer->GetStatus() & platform::kAudioStatusLost) slot.buffer->Restore();
  if (slot.flags & kStreamFading) {
    std::uint32_t now = TimeGetTime();
    std::uint32_t elapsed = now - slot.fadeTime;
    if (elapsed >= kFadeStepMs) {
      if (slot.fadeVolume == 0) {
        slot.flags |= kStreamStopRequest;
      } else {
        // Whole steps only: 250 ms at a fadeStep of 10 take 200 down to 180, and the odd 50 ms are
        // dropped because fadeTime becomes now. In 64 bits the product cannot overflow after a
        // long gap.
        std::int64_t volume = slot.fadeVolume - static_cast<std::int64_t>(elapsed / kFadeStepMs) * slot.fadeStep;
        slot.fadeVolume = volume < 0 ? 0 : static_cast<int>(volume);
        slot.buffer->SetVolume(VolumeToDsound(slot.fadeVolume));
      }
      slot.fadeTime = now;
    }
  }
  if (slot.flags & kStreamStopRequest) {
    slot.buffer->Stop();
    ReleaseStreamSlot(&slot);
    // The buffer is gone, so nothing below may run.
    return;
  }
  std::uint32_t play = slot.buffer->GetCurrentPosition();
  if (play < slot.lastPlayCursor) ++slot.wraps;
  slot.lastPlayCursor = play;
  // With block 1000 and ring 8000, boundary runs 999, 1999 and so on to 7999. No cursor position
  // lies beyond that, so the last refill of a round waits until the cursor has wrapped into the
  // first block.
  if (slot.boundary + 1 >= slot.ring) {
    if (play < slot.block) {
      slot.passed += slot.block;
      slot.callback(&slot, kStreamEventRefill);
      slot.boundary = slot.block - 1;
    }
  } else if (slot.boundary < play && play < slot.boundary + slot.block) {
    // Reached only while the cursor is inside the block after boundary, for 999 from 1000 to 1998.
    // One pass refills one block at most, so passes must come often enough to land in each block.
    slot.passed += slot.block;
    slot.callback(&slot, kStreamEventRefill);
    slot.boundary = (slot.boundary + slot.block) % slot.ring;
  }
  // passed grows by whole blocks: with blocks of 1000, a stream of 2500 bytes gets its end event
  // at 3000.
  if ((slot.flags & kStreamEnded) && !(slot.flags & kStreamLoop) && slot.passed >= slot.total) {
    slot.callback(&slot, kStreamEventEnd);
  }
}

}  // namespace

void ClearStreamSlots() {
  for (int i = 0; i < kStreamSlotCount; ++i) {
    StreamSlot& slot = g_StreamSlots[i];
    if (slot.buffer || slot.control) ReleaseStreamSlot(&slot);
    slot.index = i;
    slot.flags = 0;
    slot.callback = nullptr;
    slot.id.store(-1);
  }
}

void ServiceStreams() {
  std::lock_guard<std::recursive_mutex> guard(g_SoundLock);
  for (StreamSlot& slot : g_StreamSlots) {
    if (slot.buffer) ServiceSlot(slot);
  }
}

std::unique_ptr<platform::AudioBuffer> CreateStreamBuffer(const platform::WaveFormat& format, std::uint32_t bytes) {
  std::unique_ptr<platform::AudioBuffer> buffer = g_DirectSound->CreateBuffer(format, bytes);
  if (!buffer) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "CreateStreamBuffer(%X)\r\n  wFormatTag=%4X\r\n  nChannels=%d\r\n  nSamplesPerSec=%d\r\n"
                  "  nAvgBytesPerSec=%d\r\n  nBlockAlign=%d\r\n  wBitsPerSample=%d\r\n  cbSize=%d\r\n",
                  static_cast<unsigned>(kSoundBadFormat), format.formatTag, format.channels,
                  static_cast<int>(format.samplesPerSec), static_cast<int>(format.avgBytesPerSec), format.blockAlign,
                  format.bitsPerSample, format.cbSize);
    platform::ShowMessageBox("DirectSound", text);
  }
  return buffer;
}

void ReleaseStreamSlot(StreamSlot* slot) {
  if (slot->buffer) slot->buffer->Stop();
  slot->buffer.reset();
  // The pointer is cleared before Release, so the slot never refers to a control that may be gone.
  if (IStreamControl* control = std::exchange(slot->control, nullptr)) control->Release();
  slot->flags = 0;
  slot->id.store(-1);
}

void StopAndReleaseStreamSlot(StreamSlot* slot) {
  void* part1 = nullptr;
  void* part2 = nullptr;
  std::uint32_t bytes1 = 0;
  std::uint32_t bytes2 = 0;
  if (slot->buffer && slot->buffer->Lock(0, 4 * slot->block, &part1, &bytes1, &part2, &bytes2)) {
    std::memset(part1, 0, bytes1);
    if (part2) std::memset(part2, 0, bytes2);
    slot->buffer->Unlock(part1, bytes1, part2, bytes2);
  }
  ReleaseStreamSlot(slot);
}

bool StreamSlotCallback(StreamSlot* slot, int event) {
  if (!slot || !slot->control) return false;
  std::lock_guard<std::recursive_mutex> guard(g_SoundLock);
  return slot->control->OnBlock(slot, event);
}

int StartStreamOnSlot(int channel, IStreamControl* control, int speed, std::int32_t attenuation, std::int32_t pan,
                      bool loop) {
  std::lock_guard<std::recursive_mutex> guard(g_SoundLock);
  if (channel == -1) {
    // Takes the lowest free slot: 2 when 0 and 1 are in use. With none free, channel stays -1 and
    // fails the check below, which also refuses an occupied channel.
    for (int i = 0; i < kStreamSlotCount && channel == -1; ++i) {
      if (!g_StreamSlots[i].buffer) channel = i;
    }
  }
  if (!IsChannel(channel) || g_StreamSlots[channel].buffer) return -1;
  StreamSlot& slot = g_StreamSlots[channel];
  slot.callback = StreamSlotCallback;
  slot.control = control;
  if (!control->Play(&slot, speed, attenuation, pan, loop)) {
    // ReleaseStreamSlot would not do here: it releases the control, which PlayStream does itself
    // on -1.
    if (slot.buffer) slot.buffer->Stop();
    slot.buffer.reset();
    slot.flags = 0;
    slot.id.store(-1);
    slot.control = nullptr;  // the caller's release stays the only one
    return -1;
  }
  return slot.id.load();
}

// Ownership moves along a chain: the control takes over the reader's reference, and the slot takes
// over the control's once the start succeeds. Until then a failure has only the control to
// release.
int PlayStream(IArchive* archive, const char* name, int channel, bool loop, int speed, std::int32_t attenuation,
               std::int32_t pan) {
  std::lock_guard<std::recursive_mutex> guard(g_SoundLock);
  if (!g_SoundActive.load() || !name || (channel != -1 && !IsChannel(channel))) return -1;
  IStreamReader* reader = archive ? CreateStreamArchiveReader(archive) : CreateStreamFileReader();
  IStreamControl* control = CreateOggStreamControl(reader);
  if (!control->Open(name)) {
    control->Release();
    return -1;
  }
  int id = StartStreamOnSlot(channel, control, speed, attenuation, pan, loop);
  if (id == -1) control->Release();
  return id;
}

int GetStreamId(int channel) { return IsChannel(channel) ? g_StreamSlots[channel].id.load() : -1; }

bool IsStreamPlaying(int id) {
  StreamSlot* slot = FindStreamSlot(id);
  if (!slot) return false;
  std::lock_guard<std::recursive_mutex> guard(g_SoundLock);
  return slot->id.load() == id && slot->buffer && (slot->flags & kStreamPlaying);
}

// 0 is no such stream or one neither playing nor fading, 1 playing, 2 fading; with both flags set
// it is 2.
int GetStreamState(int id) {
  StreamSlot* slot = FindStreamSlot(id);
  if (!slot) return 0;
  std::lock_guard<std::recursive_mutex> guard(g_SoundLock);
  if (slot->id.load() != id || !slot->buffer) return 0;
  if (slot->flags & kStreamFading) return 2;
  return (slot->flags & kStreamPlaying) ? 1 : 0;
}

bool SetStreamVolume(int id, std::int32_t attenuation) {
  StreamSlot* slot = FindStreamSlot(id);
  if (!slot) return false;
  if (!g_SoundActive.load()) return true;
  std::lock_guard<std::recursive_mutex> guard(g_SoundLock);
  if (slot->id.load() != id || !slot->buffer) return false;
  // fadeVolume stays as it was, so a running fade replaces this volume at its next step.
  slot->buffer->SetVolume(attenuation);
  return true;
}

void StopStream(int id) {
  StreamSlot* slot = FindStreamSlot(id);
  if (!slot) return;
  std::lock_guard<std::recursive_mutex> guard(g_SoundLock);
  if (slot->id.load() == id) RequestStop(*slot);
}

void StopStreamSlot(int channel) {
  if (!IsChannel(channel)) return;
  std::lock_guard<std::recursive_mutex> guard(g_SoundLock);
  RequestStop(g_StreamSlots[channel]);
}
