/*
 * Plays a decoded stream through a ring buffer that is refilled block by block. Play sets up the
 * slot, creates the ring, prefills it and starts it; OnBlock then answers each block event, with
 * Fill drawing PCM from the decoder's Decode and Rewind. slot->left counts the PCM bytes still to
 * come in the current pass, and kStreamEnded marks that it reached 0. A slot ends through
 * StopAndReleaseStreamSlot, after which the control may be gone.
 */
#include "sound/stream_control.h"

#include <algorithm>
#include <cstring>

#include "foundation/exception.h"
#include "sound/sound.h"
#include "sound/stream_slot.h"

namespace {

constexpr std::uint32_t kPrefillBlocks = 4;

// Rate × speed / 4096 in 64 bits; what does not fit in 32 bits is left out of range, so the
// buffer for it cannot be made.
std::uint32_t ScaleBySpeed(std::uint32_t value, int speed) {
  if (speed <= 0) return 0;
  // The shift divides by 4096: a rate of 44100 at speed 2048 gives 22050, and at 8192 gives 88200.
  std::uint64_t scaled = (static_cast<std::uint64_t>(value) * static_cast<std::uint64_t>(speed)) >> 12;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(scaled, UINT32_MAX));
}

}  // namespace

CStreamControl::~CStreamControl() {
  if (m_reader) m_reader->Release();
}

bool CStreamControl::Stop(StreamSlot* slot) {
  StopAndReleaseStreamSlot(slot);
  return true;
}

bool CStreamControl::Play(StreamSlot* slot, int speed, std::int32_t attenuation, std::int32_t pan, bool loop) {
  slot->startPosition = slot->fillPosition = m_reader->Tell();
  slot->writeCursor = 0;
  slot->passed = 0;
  slot->lastPlayCursor = 0;
  slot->wraps = 0;
  // Speed only changes the rate at which the same samples are played, so the slot gets a scaled
  // copy and m_format keeps the decoder's own values.
  slot->format = m_format;
  slot->format.samplesPerSec = ScaleBySpeed(m_format.samplesPerSec, speed);
  slot->format.avgBytesPerSec = ScaleBySpeed(m_format.avgBytesPerSec, speed);
  SetupSlot(slot);
  slot->buffer = CreateStreamBuffer(slot->format, slot->ring);
  if (!slot->buffer) return false;
  // The flags come before Prefill because Fill reads kStreamLoop to decide what happens at the end
  // of the data.
  slot->flags |= kStreamPlaying | (loop ? kStreamLoop : 0);
  if (!Prefill(slot)) return false;
  slot->id.store(NextStreamId());
  slot->buffer->SetPan(pan);
  slot->buffer->SetVolume(attenuation);
  slot->buffer->SetCurrentPosition(0);
  // The ring itself always loops, even for a stream played once; OnBlock stops that one after its
  // end.
  slot->buffer->Play(platform::kAudioPlayLooping);
  return true;
}

void CStreamControl::Silence(std::uint8_t* destination, std::uint32_t bytes) const {
  // 8-bit PCM is unsigned and rests at 0x80; wider samples are signed and rest at 0.
  std::memset(destination, m_format.bitsPerSample == 8 ? 0x80 : 0, bytes);
}

std::uint32_t CStreamControl::DecodePadded(std::uint8_t* destination, std::uint32_t bytes) {
  std::uint32_t decoded = bytes ? Decode(destination, bytes) : 0;
  Silence(destination + decoded, bytes - decoded);
  return decoded;
}

std::uint32_t CStreamControl::Fill(StreamSlot* slot, void* destination, std::uint32_t bytes) {
  auto* out = static_cast<std::uint8_t*>(destination);
  // A loop whose last request ended exactly at the end of the data starts over here; a stream
  // played once has nothing more to give.
  if (slot->flags & kStreamEnded) {
    if (!(slot->flags & kStreamLoop)) return 0;
    slot->left = slot->total;
    slot->flags &= ~kStreamEnded;
    Rewind(slot);
  }
  if (!(slot->flags & kStreamLoop)) {
    // With left 1000 and a request of 4096, 1000 bytes are decoded, 3096 are silence and the
    // stream is marked ended.
    if (slot->left < bytes) {
      std::uint32_t left = slot->left;
      DecodePadded(out, left);
      Silence(out + left, bytes - left);
      slot->flags |= kStreamEnded;
      slot->left = 0;
      return left;
    }
    std::uint32_t decoded = DecodePadded(out, bytes);
    // Counts the whole request even if the decoder fell short, since DecodePadded filled the gap
    // with silence.
    slot->left -= bytes;
    if (slot->left == 0) slot->flags |= kStreamEnded;
    return decoded;
  }
  // A loop rewinds as often as the request needs; once one whole pass is in the destination,
  // further whole passes are copied from it (the decoder stays at the start, left = total).
  std::uint32_t done = 0;
  std::uint32_t decoded = 0;
  const std::uint8_t* pass = nullptr;
  // Traced with total and left 1000 and a request of 4096: the first pass is decoded, three more
  // are copied up to 4000, and the last 96 bytes are decoded afresh. That leaves left at 904 and
  // returns 1096, as copied bytes are not counted.
  while (done < bytes) {
    if (slot->left == 0) {
      if (slot->total == 0) {  // nothing to repeat
        Silence(out + done, bytes - done);
        break;
      }
      Rewind(slot);
      slot->left = slot->total;
    }
    if (pass && slot->left == slot->total && bytes - done >= slot->total) {
      std::memcpy(out + done, pass, slot->total);
      done += slot->total;
      continue;
    }
    bool whole = slot->left == slot->total;
    std::uint32_t chunk = std::min(slot->left, bytes - done);
    decoded += DecodePadded(out + done, chunk);
    // Only a pass decoded from its first byte to its last within this call can serve as the source
    // for copies.
    if (whole && chunk == slot->total) pass = out + done;
    done += chunk;
    slot->left -= chunk;
  }
  if (slot->left == 0) slot->flags |= kStreamEnded;
  return decoded;
}

bool CStreamControl::Prefill(StreamSlot* slot) {
  void* part1 = nullptr;
  void* part2 = nullptr;
  std::uint32_t bytes1 = 0;
  std::uint32_t bytes2 = 0;
  if (!slot->buffer->Lock(0, kPrefillBlocks * slot->block, &part1, &bytes1, &part2, &bytes2)) return false;
  // Only part1 is filled below, so the locked range must come back in one piece.
  if (part2 != nullptr) ReportAssert("lpWrite2 == NULL", "sound/stream", 359);
  if (bytes2 != 0) ReportAssert("dwLen2 == 0", "sound/stream", 360);
  Fill(slot, part1, bytes1);
  slot->writeCursor = kPrefillBlocks * slot->block;
  // The last byte of the first block: with blocks of 1000 the write cursor starts at 4000 and the
  // boundary at 999.
  slot->boundary = slot->block - 1;
  slot->passed = 0;
  slot->fillPosition = m_reader->Tell();
  slot->buffer->Unlock(part1, bytes1, part2, bytes2);
  return true;
}

bool CStreamControl::OnBlock(StreamSlot* slot, int event) {
  // Releasing the slot may delete this control: nothing of it is touched afterwards.
  if (slot->flags & kStreamStopRequest) {
    slot->buffer->Stop();
    StopAndReleaseStreamSlot(slot);
    return true;
  }
  // On a loop the ended flag only says that a pass finished with the block, and the next Fill
  // clears it.
  bool ended = (slot->flags & kStreamEnded) && !(slot->flags & kStreamLoop);
  if (event == kStreamEventEnd) {
    if (ended) {
      slot->buffer->Stop();
      StopAndReleaseStreamSlot(slot);
    }
    return true;
  }
  if (event != kStreamEventRefill) return true;
  void* part1 = nullptr;
  void* part2 = nullptr;
  std::uint32_t bytes1 = 0;
  std::uint32_t bytes2 = 0;
  if (!slot->buffer->Lock(slot->writeCursor, slot->block, &part1, &bytes1, &part2, &bytes2)) return false;
  if (ended) {
    // Without silence the ring would repeat old sound until the end event stops it.
    Silence(static_cast<std::uint8_t*>(part1), bytes1);
  } else {
    Fill(slot, part1, bytes1);
    slot->fillPosition = m_reader->Tell();
  }
  slot->buffer->Unlock(part1, bytes1, part2, bytes2);
  // With a ring of 8000 and blocks of 1000, the cursor goes from 7000 back to 0.
  slot->writeCursor = (slot->writeCursor + slot->block) % slot->ring;
  return true;
}
