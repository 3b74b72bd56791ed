/*
 * Drives the audio mixer without sound hardware: a test fills buffers through Lock and Unlock,
 * starts them, then pulls mixed frames from the fake backend and compares exact samples. Time
 * advances by the frames pulled, so positions and stops are predictable. Output is interleaved
 * 16-bit stereo, two values per frame, while buffer offsets and positions are in bytes. The fake
 * must exist before AudioDevice::Open is called.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_fake.h"

namespace {

using platform::AudioBuffer;
using platform::AudioDevice;
using platform::FakeAudioBackend;
using platform::WaveFormat;

WaveFormat Pcm(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
  WaveFormat format;
  format.formatTag = platform::kWaveFormatPcm;
  format.channels = channels;
  format.samplesPerSec = rate;
  format.bitsPerSample = bits;
  format.blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
  format.avgBytesPerSec = rate * format.blockAlign;
  return format;
}

// Copies data into the ring in one or two pieces, as Lock hands them out. A failed ASSERT_TRUE
// leaves only this helper, and the calling test carries on.
void Write(AudioBuffer& buffer, std::uint32_t offset, const void* data, std::uint32_t bytes) {
  void* p1;
  void* p2;
  std::uint32_t n1, n2;
  ASSERT_TRUE(buffer.Lock(offset, bytes, &p1, &n1, &p2, &n2));
  std::memcpy(p1, data, n1);
  // The second piece exists only when the range wraps, and it continues where the first stopped in
  // the source data.
  if (p2) std::memcpy(p2, static_cast<const char*>(data) + n1, n2);
  buffer.Unlock(p1, n1, p2, n2);
}

// A 16-bit stereo buffer whose frame i holds (i + 1, -(i + 1)).
std::unique_ptr<AudioBuffer> Ramp(AudioDevice& device, int frames) {
  // A frame is two 16-bit samples, so 4 bytes. Byte position 8 is therefore frame 2, whose left
  // sample is 3.
  auto buffer = device.CreateBuffer(Pcm(2, 44100, 16), static_cast<std::uint32_t>(frames * 4));
  std::vector<std::int16_t> samples;
  for (int i = 0; i < frames; ++i) {
    samples.push_back(static_cast<std::int16_t>(i + 1));
    samples.push_back(static_cast<std::int16_t>(-(i + 1)));
  }
  Write(*buffer, 0, samples.data(), static_cast<std::uint32_t>(samples.size() * 2));
  return buffer;
}

class AudioMixerTest : public ::testing::Test {
 protected:
  // Declaration order matters: the fake is built before the device opens and destroyed after the
  // device has gone.
  FakeAudioBackend backend_;
  std::unique_ptr<AudioDevice> device_ = AudioDevice::Open(44100);
};

TEST(AudioDevice, AMachineWithoutADeviceGivesNone) {
  FakeAudioBackend backend;
  backend.SetNoDevice(true);
  EXPECT_EQ(AudioDevice::Open(44100), nullptr);
  backend.SetNoDevice(false);
  auto device = AudioDevice::Open(22050);
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(backend.Started());
  EXPECT_EQ(backend.Rate(), 22050u);
  // Destroying the device is what stops the backend.
  device.reset();
  EXPECT_FALSE(backend.Started());
}

// The smallest accepted buffer here is one 4-byte frame, and 3 bytes is refused as less than a
// frame. A block alignment that disagrees with channels and bits is refused too, even when the
// rest of the format is playable.
TEST_F(AudioMixerTest, RefusesFormatsItCannotPlay) {
  struct Case {
    WaveFormat format;
    std::uint32_t bytes;
    bool playable;
  };
  WaveFormat wrongAlign = Pcm(2, 44100, 16);
  wrongAlign.blockAlign = 2;
  WaveFormat notPcm = Pcm(2, 44100, 16);
  notPcm.formatTag = 3;
  const Case cases[] = {
      {Pcm(2, 44100, 16), 4, true},   {Pcm(1, 22050, 8), 100, true}, {Pcm(2, 44100, 16), 3, false},
      {Pcm(3, 44100, 16), 600, false}, {Pcm(2, 44100, 24), 600, false}, {Pcm(2, 44100, 0), 600, false},
      {Pcm(2, 99, 16), 600, false},    {Pcm(2, 200001, 16), 600, false}, {wrongAlign, 600, false},
      {notPcm, 600, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(device_->CreateBuffer(c.format, c.bytes) != nullptr, c.playable)
        << c.format.channels << " " << c.format.bitsPerSample << " " << c.format.samplesPerSec;
  }
}

TEST_F(AudioMixerTest, LockSplitsWhereTheRingWraps) {
  auto buffer = device_->CreateBuffer(Pcm(2, 44100, 16), 400);
  void* p1;
  void* p2;
  std::uint32_t n1, n2;
  // From offset 300 only 100 bytes remain in the 400-byte ring, so the other 100 come from its
  // start.
  ASSERT_TRUE(buffer->Lock(300, 200, &p1, &n1, &p2, &n2));
  EXPECT_EQ(n1, 100u);
  EXPECT_EQ(n2, 100u);
  ASSERT_TRUE(buffer->Lock(100, 200, &p1, &n1, &p2, &n2));
  EXPECT_EQ(n1, 200u);
  EXPECT_EQ(p2, nullptr);
  EXPECT_EQ(n2, 0u);
  // An offset equal to the size is already outside, and a length above the size is refused.
  EXPECT_FALSE(buffer->Lock(400, 4, &p1, &n1, &p2, &n2));
  EXPECT_FALSE(buffer->Lock(0, 401, &p1, &n1, &p2, &n2));
  // This range wraps, so Lock fails when it has nowhere to report the second piece.
  EXPECT_FALSE(buffer->Lock(300, 200, &p1, &n1, nullptr, nullptr));
}

TEST_F(AudioMixerTest, PlaysOnceFromThePositionThenStopsAtZero) {
  auto buffer = Ramp(*device_, 8);
  EXPECT_TRUE(buffer->SetCurrentPosition(8));
  buffer->Play(0);
  EXPECT_EQ(buffer->GetStatus(), platform::kAudioStatusPlaying);
  std::vector<std::int16_t> out = backend_.Pull(3);
  EXPECT_EQ(out, (std::vector<std::int16_t>{3, -3, 4, -4, 5, -5}));
  // Starting at byte 8, three frames of 4 bytes move the position to 20.
  EXPECT_EQ(buffer->GetCurrentPosition(), 20u);  // the next frame to mix
  out = backend_.Pull(5);
  // Three frames are left, so the last two of the five pulled are silence, and reaching the end
  // rewinds to 0.
  EXPECT_EQ(out, (std::vector<std::int16_t>{6, -6, 7, -7, 8, -8, 0, 0, 0, 0}));
  EXPECT_EQ(buffer->GetStatus(), 0u);
  EXPECT_EQ(buffer->GetCurrentPosition(), 0u);
}

TEST_F(AudioMixerTest, LoopsAndStopKeepsThePosition) {
  auto buffer = Ramp(*device_, 4);
  buffer->Play(platform::kAudioPlayLooping);
  EXPECT_EQ(buffer->GetStatus(), platform::kAudioStatusPlaying | platform::kAudioStatusLooping);
  std::vector<std::int16_t> out = backend_.Pull(6);
  EXPECT_EQ(out, (std::vector<std::int16_t>{1, -1, 2, -2, 3, -3, 4, -4, 1, -1, 2, -2}));
  buffer->Stop();
  // Six frames through a ring of four end at frame 2, byte 8. Stop keeps that place, so the next
  // Play begins with sample 3.
  EXPECT_EQ(buffer->GetCurrentPosition(), 8u);
  EXPECT_EQ(backend_.Pull(2), (std::vector<std::int16_t>{0, 0, 0, 0}));
  buffer->Play(platform::kAudioPlayLooping);
  EXPECT_EQ(backend_.Pull(1), (std::vector<std::int16_t>{3, -3}));
}

TEST_F(AudioMixerTest, VolumePanAndMasterVolumeScaleTheMix) {
  auto buffer = device_->CreateBuffer(Pcm(2, 44100, 16), 400);
  std::vector<std::int16_t> samples(200, 10000);
  Write(*buffer, 0, samples.data(), 400);
  buffer->Play(platform::kAudioPlayLooping);
  // Volume is in hundredths of a decibel: -600 is -6 dB, a factor of about 0.50119, and 5011.9 is
  // rounded to 5012.
  buffer->SetVolume(-600);  // 10^(-0.3)
  std::vector<std::int16_t> out = backend_.Pull(1);
  EXPECT_EQ(out[0], 5012);
  EXPECT_EQ(out[1], 5012);
  buffer->SetVolume(0);
  // Full pan silences the opposite channel and leaves the near one at its original level.
  buffer->SetPan(platform::kAudioPanRight);
  out = backend_.Pull(1);
  EXPECT_EQ(out, (std::vector<std::int16_t>{0, 10000}));
  buffer->SetPan(platform::kAudioPanLeft);
  out = backend_.Pull(1);
  EXPECT_EQ(out, (std::vector<std::int16_t>{10000, 0}));
  buffer->SetPan(0);
  device_->SetMasterVolume(-10000);
  EXPECT_EQ(backend_.Pull(1), (std::vector<std::int16_t>{0, 0}));
  // The master volume is restored first, so the next silence can come only from the buffer's own
  // volume.
  device_->SetMasterVolume(0);
  buffer->SetVolume(-10000);
  EXPECT_EQ(backend_.Pull(1), (std::vector<std::int16_t>{0, 0}));
}

TEST_F(AudioMixerTest, SumsBuffersAndClipsTo16Bits) {
  auto a = device_->CreateBuffer(Pcm(1, 44100, 16), 200);
  auto b = device_->CreateBuffer(Pcm(1, 44100, 8), 100);
  std::vector<std::int16_t> loud(100, 30000);
  Write(*a, 0, loud.data(), 200);
  std::vector<std::uint8_t> eight(100, 0x80 + 64);  // 64 × 256 = 16384
  Write(*b, 0, eight.data(), 100);
  a->Play(0);
  b->Play(0);
  // 30000 + 16384 = 46384 exceeds the 16-bit range and is held at 32767 instead of wrapping
  // negative. Mono input reaches both channels.
  EXPECT_EQ(backend_.Pull(1), (std::vector<std::int16_t>{32767, 32767}));
  a->Stop();
  EXPECT_EQ(backend_.Pull(1), (std::vector<std::int16_t>{16384, 16384}));
}

TEST_F(AudioMixerTest, ResamplesToTheDeviceRate) {
  // 22050 Hz mono played at 44100 Hz: every source frame lasts two device frames, the second
  // halfway to the next.
  auto buffer = device_->CreateBuffer(Pcm(1, 22050, 16), 8);
  std::vector<std::int16_t> samples = {100, 200, 300, 400};
  Write(*buffer, 0, samples.data(), 8);
  buffer->Play(0);
  std::vector<std::int16_t> out = backend_.Pull(10);
  // The last source frame has no successor to blend with, so 400 is repeated. Four source frames
  // fill eight device frames, and two silent ones follow.
  EXPECT_EQ(out, (std::vector<std::int16_t>{100, 100, 150, 150, 200, 200, 250, 250, 300, 300, 350, 350, 400, 400,
                                            400, 400, 0, 0, 0, 0}));
  EXPECT_EQ(buffer->GetStatus(), 0u);

  // Frequency doubled on a 44100 Hz buffer: every other frame.
  auto fast = Ramp(*device_, 8);
  EXPECT_TRUE(fast->SetFrequency(88200));
  fast->Play(0);
  EXPECT_EQ(backend_.Pull(2), (std::vector<std::int16_t>{1, -1, 3, -3}));
  // Two device frames at two source frames each reach frame 4, byte 16.
  EXPECT_EQ(fast->GetCurrentPosition(), 16u);
  EXPECT_FALSE(fast->SetFrequency(200001));
}

TEST_F(AudioMixerTest, DuplicatesShareSamplesButPlayOnTheirOwn) {
  auto original = Ramp(*device_, 4);
  auto copy = device_->DuplicateBuffer(*original);
  std::int16_t changed[2] = {50, 60};
  // Written after the duplication, yet heard through the copy, because both buffers use the same
  // sample memory.
  Write(*original, 0, changed, 4);
  copy->SetVolume(-10000);
  copy->Play(0);
  // Raising the volume after Play shows that a change applies to a buffer already playing.
  copy->SetVolume(0);
  EXPECT_EQ(original->GetStatus(), 0u);
  EXPECT_EQ(backend_.Pull(2), (std::vector<std::int16_t>{50, 60, 2, -2}));
  original.reset();  // the copy keeps the samples
  EXPECT_EQ(backend_.Pull(2), (std::vector<std::int16_t>{3, -3, 4, -4}));
}

}  // namespace
