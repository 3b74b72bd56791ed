/*
 * Plays buffers through the real SDL backend with drivers that need no sound card. The disk
 * driver's output file is searched for the samples that were played, and the dummy driver shows
 * that playback reaches its end. Environment variables choose the driver and file, so they are set
 * before the device opens. SDL consumes frames on its own schedule, so the tests poll the buffer
 * status.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/clock.h"
#include "support/temp_dir.h"

namespace {

// Runs with SDL's audio driver switched for the test's duration.
class ScopedAudioDriver {
 public:
  explicit ScopedAudioDriver(const char* driver) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied into a string because setenv may invalidate the pointer getenv returned.
    previous_ = old ? old : "";
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~ScopedAudioDriver() { setenv("SDL_AUDIODRIVER", previous_.c_str(), 1); }

 private:
  std::string previous_;
};

platform::WaveFormat Stereo16(std::uint32_t rate) {
  platform::WaveFormat format;
  format.formatTag = platform::kWaveFormatPcm;
  format.channels = 2;
  format.samplesPerSec = rate;
  format.bitsPerSample = 16;
  format.blockAlign = 4;
  format.avgBytesPerSec = rate * 4;
  return format;
}

bool WaitUntilStopped(const platform::AudioBuffer& buffer) {
  // Gives up after about 3 seconds (300 waits of 10 ms), so a stalled device fails the test
  // instead of hanging it.
  for (int i = 0; i < 300 && buffer.GetStatus() != 0; ++i) platform::SleepMs(10);
  return buffer.GetStatus() == 0;
}

TEST(SdlAudio, TheDiskDriverWritesTheMixedFrames) {
  support::TempDir dir;
  std::string file = dir / "out.raw";
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  ScopedAudioDriver driver("disk");
  auto device = platform::AudioDevice::Open(44100);
  ASSERT_NE(device, nullptr);
  // 2205 frames last 50 ms at 44100 Hz.
  constexpr int kFrames = 2205;
  auto buffer = device->CreateBuffer(Stereo16(44100), kFrames * 4);
  std::vector<std::int16_t> samples;
  for (int i = 0; i < kFrames; ++i) {
    samples.push_back(static_cast<std::int16_t>(i + 1));
    samples.push_back(static_cast<std::int16_t>(-(i + 1)));
  }
  void* p1;
  void* p2;
  std::uint32_t n1, n2;
  // A lock of the whole ring from offset 0 cannot wrap, so the first piece holds everything.
  ASSERT_TRUE(buffer->Lock(0, kFrames * 4, &p1, &n1, &p2, &n2));
  std::memcpy(p1, samples.data(), n1);
  buffer->Unlock(p1, n1, p2, n2);
  buffer->Play(0);
  ASSERT_TRUE(WaitUntilStopped(*buffer));
  // Closes the device before its output file is read.
  device.reset();

  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> written(bytes.size() / 2);
  std::memcpy(written.data(), bytes.data(), written.size() * 2);
  // Searches for one unbroken run, since silence may surround the samples. A gap, a changed level
  // or resampling would break the match.
  auto start = std::search(written.begin(), written.end(), samples.begin(), samples.end());
  EXPECT_NE(start, written.end()) << "the buffer's frames are not in the output";
}

TEST(SdlAudio, TheDummyDriverPlaysBuffersToTheEnd) {
  ScopedAudioDriver driver("dummy");
  auto device = platform::AudioDevice::Open(22050);
  ASSERT_NE(device, nullptr);
  auto buffer = device->CreateBuffer(Stereo16(22050), 2205 * 4);
  buffer->Play(0);
  EXPECT_TRUE(WaitUntilStopped(*buffer));
}

}  // namespace
