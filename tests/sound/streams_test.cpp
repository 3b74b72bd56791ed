/*
 * Checks the engine's ring-buffer streaming with a decoder whose bytes are known in advance. Start
 * opens a FakeDecoder and puts it on a channel; Listen then plays the part of the device, reading
 * the block at the cursor, moving the cursor into the next one and calling ServiceStreams to
 * refill. What was heard is compared with Expected. The engine's own sound thread runs at the same
 * time, so tests that step a slot by hand hold g_SoundLock meanwhile; the lock is recursive, so
 * engine calls can be made under it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/message_box.h"
#include "sound/sound_state.h"
#include "sound/stream_control.h"
#include "sound/stream_slot.h"
#include "sound_fixture.h"

namespace {

// Sixteen bytes are four stereo frames, so block edges are soon reached and the sums stay easy:
// the ring is 128 bytes and a prefill of four blocks is 64.
constexpr std::uint32_t kBlock = 16;
constexpr std::uint32_t kRing = 8 * kBlock;

class NullReader : public CStreamObject<IStreamReader> {
 public:
  bool Open(const char*) override { return true; }
  bool Close() override { return true; }
  std::uint32_t Read(void*, std::uint32_t) override { return 0; }
  std::uint32_t Seek(std::int32_t, int) override { return 0; }
  std::uint32_t Tell() override { return 0; }
  std::uint64_t GetSize() override { return 0; }
};

// Stream byte k is (k % 251) + 1, never silence; blocks of 16 bytes, 16-bit stereo.
class FakeDecoder : public CStreamControl {
 public:
  explicit FakeDecoder(std::uint32_t length) : CStreamControl(new NullReader), length_(length) {}

  // Has to run before the stream starts, as it fills in m_format; Start calls it.
  bool Open(const char*) override {
    m_format.formatTag = platform::kWaveFormatPcm;
    m_format.channels = 2;
    m_format.samplesPerSec = 44100;
    m_format.bitsPerSample = 16;
    m_format.blockAlign = 4;
    m_format.avgBytesPerSec = 44100 * 4;
    return true;
  }
  bool Nop() override { return true; }
  bool Rewind(StreamSlot*) override {
    position_ = 0;
    ++rewinds;
    return true;
  }
  std::uint32_t GetLength() override { return length_; }
  bool SetupSlot(StreamSlot* slot) override {
    slot->flags = 0;
    slot->total = slot->left = length_;
    slot->block = kBlock;
    slot->ring = kRing;
    return true;
  }
  bool Close() override { return true; }

  int rewinds = 0;

 protected:
  std::uint32_t Decode(void* destination, std::uint32_t bytes) override {
    auto* out = static_cast<std::uint8_t*>(destination);
    // Gives fewer bytes than asked at the end, then 0: with a length of 40, a request for 64
    // returns 40 and the next returns 0. The inner min keeps the unsigned subtraction from
    // wrapping.
    std::uint32_t count = std::min(bytes, length_ - std::min(length_, position_));
    for (std::uint32_t i = 0; i < count; ++i) out[i] = static_cast<std::uint8_t>((position_ + i) % 251 + 1);
    position_ += count;
    return count;
  }

 private:
  std::uint32_t length_;
  std::uint32_t position_ = 0;
};

// What the stream should sound like: its bytes, repeated for a loop, else silence after them.
std::vector<std::uint8_t> Expected(std::uint32_t length, bool loop, std::size_t bytes) {
  std::vector<std::uint8_t> out(bytes, 0);
  for (std::size_t k = 0; k < bytes; ++k) {
    // A loop needs a length above 0, as k % length is then taken for every byte; a plain stream of
    // length 0 never gets to the division.
    if (loop || k < length) out[k] = static_cast<std::uint8_t>((k % length) % 251 + 1);
  }
  return out;
}

class StreamsTest : public SoundEngineTest {
 protected:
  StreamSlot& Slot(int channel) { return g_StreamSlots[channel]; }

  int Start(int channel, FakeDecoder* decoder, bool loop, int speed = 4096) {
    decoder->Open("x");
    int id = StartStreamOnSlot(channel, decoder, speed, -300, 0, loop);
    // On success the slot holds the decoder's reference; on failure it is still the caller's, so
    // it is released here.
    if (id == -1) decoder->Release();
    return id;
  }

  std::vector<std::uint8_t> ReadBlock(StreamSlot& slot, std::uint32_t block) {
    void* p1;
    void* p2;
    std::uint32_t n1, n2;
    std::vector<std::uint8_t> bytes(kBlock);
    // A block starts on a multiple of 16 inside the 128-byte ring, so the locked range does not
    // wrap and the first part holds it all. The index must be 0 to 7.
    EXPECT_TRUE(slot.buffer->Lock(block * kBlock, kBlock, &p1, &n1, &p2, &n2));
    std::memcpy(bytes.data(), p1, kBlock);
    slot.buffer->Unlock(p1, n1, p2, n2);
    return bytes;
  }

  // Plays the channel block by block, as the service sees it: each block is heard as it stands
  // when the cursor enters it. Stops early when the slot frees itself.
  std::vector<std::uint8_t> Listen(int channel, int blocks, int* playedUntilFree = nullptr) {
    std::vector<std::uint8_t> heard;
    StreamSlot& slot = Slot(channel);
    for (int step = 0; step < blocks; ++step) {
      // Held from the read to the refill, so that the sound thread cannot service the slot in
      // between.
      std::lock_guard<std::recursive_mutex> guard(g_SoundLock);
      if (!slot.buffer) {
        if (playedUntilFree) *playedUntilFree = step;
        break;
      }
      std::uint32_t block = step % 8;
      std::vector<std::uint8_t> bytes = ReadBlock(slot, block);
      heard.insert(heard.end(), bytes.begin(), bytes.end());
      // Four bytes into the next block, past its edge, so the service sees that block as entered;
      // after block 7 this goes back to block 0.
      slot.buffer->SetCurrentPosition(((block + 1) % 8) * kBlock + 4);
      ServiceStreams();
    }
    return heard;
  }
};

TEST_F(StreamsTest, PlayPrefillsFourBlocksAndEachNewBlockRefillsThreeAhead) {
  auto* decoder = new FakeDecoder(10000);
  int id = Start(0, decoder, false);
  ASSERT_NE(id, -1);
  StreamSlot& slot = Slot(0);
  std::lock_guard<std::recursive_mutex> guard(g_SoundLock);
  EXPECT_EQ(slot.flags, kStreamPlaying);
  EXPECT_EQ(slot.writeCursor, 4 * kBlock);
  EXPECT_EQ(slot.boundary, kBlock - 1);
  EXPECT_EQ(slot.id.load(), id);
  EXPECT_EQ(slot.buffer->GetVolume(), -300);
  EXPECT_EQ(slot.buffer->GetStatus(), platform::kAudioStatusPlaying | platform::kAudioStatusLooping);
  EXPECT_EQ(ReadBlock(slot, 4), std::vector<std::uint8_t>(kBlock, 0));

  // The cursor moves to byte 20, past the boundary at 15. One block is passed, so one is written:
  // writeCursor goes from 64 to 80 and the boundary to 31.
  slot.buffer->SetCurrentPosition(kBlock + 4);
  ServiceStreams();
  EXPECT_EQ(slot.writeCursor, 5 * kBlock);
  EXPECT_EQ(slot.boundary, 2 * kBlock - 1);
  EXPECT_EQ(slot.passed, kBlock);
  std::vector<std::uint8_t> expected = Expected(10000, false, 5 * kBlock);
  EXPECT_EQ(ReadBlock(slot, 4), std::vector<std::uint8_t>(expected.begin() + 4 * kBlock, expected.end()));

  ServiceStreams();  // the cursor has not moved on: nothing
  EXPECT_EQ(slot.writeCursor, 5 * kBlock);
}

TEST_F(StreamsTest, ALongStreamIsHeardInOrderAcrossTheRingsWrap) {
  ASSERT_NE(Start(1, new FakeDecoder(100000), false), -1);
  EXPECT_EQ(Listen(1, 30), Expected(100000, false, 30 * kBlock));
  // The cursor comes back to block 0 at steps 7, 15 and 23 of the 30.
  EXPECT_EQ(Slot(1).wraps, 3u);
}

TEST_F(StreamsTest, AShortStreamIsPaddedWithSilenceAndFreesItself) {
  auto* decoder = new FakeDecoder(40);  // two and a half blocks
  // An extra reference keeps the decoder alive after the slot lets go, so its count can be read.
  decoder->AddRef();
  int id = Start(2, decoder, false);
  ASSERT_NE(id, -1);
  int freedAfter = -1;
  std::vector<std::uint8_t> heard = Listen(2, 12, &freedAfter);
  EXPECT_EQ(heard, Expected(40, false, heard.size()));
  EXPECT_EQ(freedAfter, 3);  // once the played blocks reach the length
  EXPECT_EQ(GetStreamId(2), -1);
  EXPECT_FALSE(IsStreamPlaying(id));
  EXPECT_EQ(decoder->RefCount(), 1);  // the slot's reference is gone
  decoder->Release();
}

TEST_F(StreamsTest, AStreamEndingInALaterBlockFreesItselfThere) {
  ASSERT_NE(Start(0, new FakeDecoder(100), false), -1);  // 6.25 blocks
  int freedAfter = -1;
  std::vector<std::uint8_t> heard = Listen(0, 20, &freedAfter);
  EXPECT_EQ(heard, Expected(100, false, heard.size()));
  // Six blocks are 96 bytes, short of 100; the seventh makes 112.
  EXPECT_EQ(freedAfter, 7);
}

TEST_F(StreamsTest, LoopsRepeatWithoutAGapWhateverTheirLength) {
  // Lengths below, equal to and between whole blocks, then the size of the prefill (64) and of the
  // ring (128). Listening covers 640 bytes, so the 1000-byte loop does not come round here.
  for (std::uint32_t length : {4u, 24u, 16u, 40u, 64u, 100u, 128u, 1000u}) {
    auto* decoder = new FakeDecoder(length);
    ASSERT_NE(Start(3, decoder, true), -1) << length;
    EXPECT_EQ(Listen(3, 40), Expected(length, true, 40 * kBlock)) << length;
    EXPECT_TRUE(Slot(3).buffer != nullptr) << length;
    StopStreamSlot(3);
  }
}

TEST_F(StreamsTest, AnEmptyStreamLoopsSilenceOrEndsAtTheFirstPass) {
  ASSERT_NE(Start(0, new FakeDecoder(0), true), -1);  // returns: nothing to repeat
  EXPECT_EQ(Listen(0, 10), std::vector<std::uint8_t>(10 * kBlock, 0));
  ASSERT_NE(Start(1, new FakeDecoder(0), false), -1);
  ServiceSound();  // nothing to wait for
  EXPECT_EQ(GetStreamId(1), -1);
}

TEST_F(StreamsTest, ATinyLoopIsDecodedOncePerRequestAndCopied) {
  auto* decoder = new FakeDecoder(4);
  // Sixteen passes of 4 bytes fill the prefill. Copying the decoded pass is what keeps the rewinds
  // at one per request instead of one per repeat.
  ASSERT_NE(Start(0, decoder, true), -1);
  EXPECT_EQ(decoder->rewinds, 1);  // 64 bytes of prefill: one pass decoded, 15 copied
  EXPECT_EQ(Listen(0, 9), Expected(4, true, 9 * kBlock));
  EXPECT_EQ(decoder->rewinds, 1 + 9);  // one per refill
}

TEST_F(StreamsTest, ALoopOfAnExactMultipleRewindsAtTheStartOfTheNextFill) {
  auto* decoder = new FakeDecoder(4 * kBlock);
  // The 64 bytes end exactly with the prefill. The rewind waits for the next fill, which takes 16
  // bytes from the fresh pass and leaves 48.
  ASSERT_NE(Start(0, decoder, true), -1);
  std::lock_guard<std::recursive_mutex> guard(g_SoundLock);
  EXPECT_TRUE(Slot(0).flags & kStreamEnded);  // the prefill took the whole stream
  EXPECT_EQ(decoder->rewinds, 0);
  Slot(0).buffer->SetCurrentPosition(kBlock);
  ServiceStreams();
  EXPECT_EQ(decoder->rewinds, 1);
  EXPECT_FALSE(Slot(0).flags & kStreamEnded);
  EXPECT_EQ(Slot(0).left, 3 * kBlock);
}

TEST_F(StreamsTest, StopReturnsWithTheChannelFree) {
  auto* decoder = new FakeDecoder(100000);
  decoder->AddRef();
  int id = Start(3, decoder, true);
  ASSERT_NE(id, -1);
  EXPECT_TRUE(IsStreamPlaying(id));
  EXPECT_EQ(GetStreamState(id), 1);
  EXPECT_EQ(GetStreamId(3), id);
  // The checks follow at once, with no wait, because StopStream has to return with the buffer gone
  // and the decoder released.
  StopStream(id);
  EXPECT_EQ(Slot(3).buffer, nullptr);
  EXPECT_EQ(GetStreamId(3), -1);
  EXPECT_FALSE(IsStreamPlaying(id));
  EXPECT_EQ(GetStreamState(id), 0);
  EXPECT_FALSE(SetStreamVolume(id, 0));
  EXPECT_EQ(decoder->RefCount(), 1);
  decoder->Release();

  StopStreamSlot(3);  // a free channel: nothing
  StopStream(-1);
  ASSERT_NE(Start(1, new FakeDecoder(1000), false), -1);
  StopStreamSlot(1);
  EXPECT_EQ(GetStreamId(1), -1);
}

TEST_F(StreamsTest, ABusyChannelRefusesANewStreamAndTheOldOneGoesOn) {
  int voice = Start(3, new FakeDecoder(100000), false);
  ASSERT_NE(voice, -1);
  auto* second = new FakeDecoder(100);
  // Raises the count to 2; the release in Start after the refusal brings it back to 1. A slot that
  // kept a reference would leave 2.
  second->AddRef();
  EXPECT_EQ(Start(3, second, false), -1);
  EXPECT_EQ(second->RefCount(), 1);  // the failed start kept no reference
  second->Release();
  EXPECT_TRUE(IsStreamPlaying(voice));
  EXPECT_EQ(GetStreamId(3), voice);
  std::lock_guard<std::recursive_mutex> guard(g_SoundLock);
  EXPECT_TRUE(Slot(3).buffer->GetStatus() & platform::kAudioStatusPlaying);
}

TEST_F(StreamsTest, AnyChannelTakesTheFirstFreeOneAndOnlyFourExist) {
  int ids[4];
  for (int i = 0; i < 4; ++i) ids[i] = Start(-1, new FakeDecoder(1000), false);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(GetStreamId(i), ids[i]);
  EXPECT_EQ(Start(-1, new FakeDecoder(1000), false), -1);
  // Channel 2 is now the only free one, so the next start with -1 has to land there.
  StopStreamSlot(2);
  EXPECT_NE(Start(-1, new FakeDecoder(1000), false), -1);
  EXPECT_NE(GetStreamId(2), -1);
  EXPECT_EQ(Start(4, new FakeDecoder(1000), false), -1);
  EXPECT_EQ(Start(-2, new FakeDecoder(1000), false), -1);
  EXPECT_EQ(GetStreamId(-1), -1);
  EXPECT_EQ(GetStreamId(4), -1);
  EXPECT_EQ(PlayStream(nullptr, "x.ogg", 4, false, 4096, 0, 0), -1);
}

TEST_F(StreamsTest, SpeedScalesTheRateAndAnUnplayableRateIsReported) {
  // 4096 is normal speed, so 8192 doubles the rate: 44100 * 8192 / 4096 = 88200, times 4 bytes for
  // the byte rate.
  ASSERT_NE(Start(0, new FakeDecoder(1000), false, 8192), -1);
  EXPECT_EQ(Slot(0).format.samplesPerSec, 88200u);
  EXPECT_EQ(Slot(0).format.avgBytesPerSec, 352800u);
  ASSERT_NE(Start(1, new FakeDecoder(1000), false, 4096), -1);
  EXPECT_EQ(Slot(1).format.samplesPerSec, 44100u);
  backend_.Pull(10);  // the device runs at 44100 Hz
  {
    std::lock_guard<std::recursive_mutex> guard(g_SoundLock);
    EXPECT_EQ(Slot(0).buffer->GetCurrentPosition(), 20u * 4);  // twice the frames
    EXPECT_EQ(Slot(1).buffer->GetCurrentPosition(), 10u * 4);
  }

  platform::MessageBoxRecorder boxes;
  // 44100 * 0x7FFFFFFF / 4096 is about 23.1 billion, too much for a 32-bit rate. The -1 in the box
  // is how a 32-bit value with every bit set prints as signed, not the low bits of that result.
  EXPECT_EQ(Start(2, new FakeDecoder(1000), false, 0x7FFFFFFF), -1);  // rate × speed needs 64 bits
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].caption, "DirectSound");
  EXPECT_NE(boxes.Boxes()[0].text.find("nSamplesPerSec=-1\r\n"), std::string::npos) << boxes.Boxes()[0].text;
  EXPECT_EQ(Slot(2).buffer, nullptr);
  EXPECT_EQ(GetStreamId(2), -1);
}

TEST_F(StreamsTest, SetStreamVolumeReachesThePlayingBuffer) {
  int id = Start(0, new FakeDecoder(1000), true);
  EXPECT_TRUE(SetStreamVolume(id, -1234));
  std::lock_guard<std::recursive_mutex> guard(g_SoundLock);
  EXPECT_EQ(Slot(0).buffer->GetVolume(), -1234);
  EXPECT_FALSE(SetStreamVolume(-1, 0));
  EXPECT_FALSE(SetStreamVolume(id + 1000, 0));
}

TEST_F(StreamsTest, AFadeStepsTheVolumeEvery100MsThenStops) {
  platform::ManualClock clock(1000);
  int id = Start(0, new FakeDecoder(100000), true);
  StreamSlot& slot = Slot(0);
  {
    std::lock_guard<std::recursive_mutex> guard(g_SoundLock);
    slot.flags |= kStreamFading;
    slot.fadeVolume = 255;
    slot.fadeStep = 100;
    // Equal to the manual clock, so the fade starts with no time elapsed.
    slot.fadeTime = 1000;
  }
  EXPECT_EQ(GetStreamState(id), 2);
  // The sound thread reads the clock inside its passes, so the clock moves under the lock too.
  auto passAfter = [&](std::uint32_t ms) {
    std::lock_guard<std::recursive_mutex> guard(g_SoundLock);
    clock.Advance(ms);
    ServiceSound();
  };
  // The 250 ms hold two full steps: 255 - 200 = 55. fadeTime then becomes the current 1250, not
  // 1200, so the odd 50 ms are dropped and 99 ms later no step is due yet.
  passAfter(250);
  {
    std::lock_guard<std::recursive_mutex> guard(g_SoundLock);
    EXPECT_EQ(slot.fadeVolume, 55);
    EXPECT_EQ(slot.buffer->GetVolume(), VolumeToDsound(55));
    EXPECT_EQ(slot.fadeTime, 1250u);
  }
  passAfter(99);
  {
    std::lock_guard<std::recursive_mutex> guard(g_SoundLock);
    EXPECT_EQ(slot.fadeVolume, 55);
  }
  // Now 100 ms have gone by since 1250; 55 - 100 is held at 0.
  passAfter(1);
  {
    std::lock_guard<std::recursive_mutex> guard(g_SoundLock);
    EXPECT_EQ(slot.fadeVolume, 0);
    EXPECT_NE(slot.buffer, nullptr);  // silent, stopped by the next step
  }
  passAfter(100);
  EXPECT_EQ(GetStreamId(0), -1);
}

}  // namespace
