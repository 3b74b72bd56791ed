// The engine on SDL's disk audio driver: what reaches the device file is what the Parts mix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "sound/effects.h"
#include "sound/sound.h"
#include "sound/stream_ogg.h"
#include "sound/stream_readers.h"
#include "sound_fixture.h"
#include "support/ogg_writer.h"
#include "support/temp_dir.h"
#include "support/wav_writer.h"

namespace {

// Widened from 16 bits to int, so differences and absolute values of samples cannot overflow.
struct Frame {
  int left, right;
};

// Runs the engine on SDL's disk driver, which writes the mixed audio to device.raw in place of a
// sound card. A test starts a sound, calls Output to wait for its end, and then examines the
// frames. Output shuts the engine down, so a second sound in the same test needs another SetUp.
class DiskOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    previousDriver_ = driver ? driver : "";
    // Both variables have to be set before InitSound, since SDL reads them when it starts audio
    // and opens the device.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (dir_ / "device.raw").c_str(), 1);
    SoundConfig config;
    config.streamSize = 1;
    ASSERT_EQ(InitSound(config), 0);
    ASSERT_TRUE(IsSoundEnabled());
  }
  void TearDown() override {
    ShutdownSound();
    setenv("SDL_AUDIODRIVER", previousDriver_.c_str(), 1);
  }

  // Waits (at most 5 s) until done, then lets the device play a little more and closes it.
  std::vector<Frame> Output(const std::function<bool()>& done) {
    for (int i = 0; i < 500 && !done(); ++i) platform::SleepMs(10);
    EXPECT_TRUE(done());
    platform::SleepMs(50);
    // Closes the device first, so that the file is complete when it is read.
    ShutdownSound();
    std::ifstream in(dir_ / "device.raw", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    std::vector<Frame> frames;
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) frames.push_back({samples[i], samples[i + 1]});
    return frames;
  }

  std::string WriteOgg(const std::string& name, int frames) {
    std::string ogg = support::EncodeOggVorbis(2, 44100, support::MakeTone(2, frames, 44100, 440, 14000));
    dir_.Write(name, ogg);
    return name;
  }

  // Index of the first frame with sound on either side, or frames.size() when there is none; the
  // device may write silence before the stream starts.
  static std::size_t FirstSound(const std::vector<Frame>& frames) {
    std::size_t i = 0;
    while (i < frames.size() && frames[i].left == 0 && frames[i].right == 0) ++i;
    return i;
  }

  support::TempDir dir_;
  WorkingFolder working_{dir_.Path()};
  std::string previousDriver_;
};

TEST_F(DiskOutputTest, AStreamAtMinus299IsTheDecodedSamplesTimesPoint709) {
  std::string name = WriteOgg("stream.ogg", 22050);
  int id = PlayStream(nullptr, name.c_str(), 0, false, 4096, -299, 0);
  ASSERT_NE(id, -1);
  std::vector<Frame> out = Output([&] { return !IsStreamPlaying(id); });

  IStreamControl* decoder = CreateOggStreamControl(CreateStreamFileReader());
  ASSERT_TRUE(decoder->Open(name.c_str()));
  std::uint32_t total = 0;
  std::vector<std::int16_t> decoded = DecodeAll(decoder, &total);
  decoder->Release();

  // The volume is in hundredths of a decibel: 10 to the power of -2.99 / 20 is about 0.7088.
  const float gain = platform::AttenuationToGain(-299);
  EXPECT_NEAR(gain, 0.709, 0.0005);
  std::size_t start = FirstSound(out);
  // FirstSound skips output frames that are zero on both sides, so decoded frames that the gain
  // rounds to zero are skipped as well, or the two sequences would be compared out of step.
  std::size_t first = 0;
  while (std::lrint(decoded[2 * first] * gain) == 0 && std::lrint(decoded[2 * first + 1] * gain) == 0) ++first;
  std::size_t frames = total / 4 - first;
  ASSERT_GE(out.size(), start + frames);
  int worst = 0;
  for (std::size_t i = 0; i < frames; ++i) {
    worst = std::max<int>(worst, std::abs(out[start + i].left - std::lrint(decoded[2 * (first + i)] * gain)));
    worst = std::max<int>(worst, std::abs(out[start + i].right - std::lrint(decoded[2 * (first + i) + 1] * gain)));
  }
  EXPECT_LE(worst, 1);
  for (std::size_t i = start + frames; i < out.size(); ++i) ASSERT_EQ(out[i].left | out[i].right, 0) << i;
}

TEST_F(DiskOutputTest, PanToOneSideSilencesTheOther) {
  for (std::int32_t pan : {10000, -10000}) {
    if (pan < 0) SetUp();  // the first run shut the engine down
    std::string name = WriteOgg("pan.ogg", 4410);
    int id = PlayStream(nullptr, name.c_str(), 1, false, 4096, 0, pan);
    ASSERT_NE(id, -1);
    std::vector<Frame> out = Output([&] { return !IsStreamPlaying(id); });
    int left = 0, right = 0;
    for (const Frame& frame : out) {
      left = std::max(left, std::abs(frame.left));
      right = std::max(right, std::abs(frame.right));
    }
    // A positive pan keeps the right side and a negative one the left; the other side must be
    // exactly 0, not just quiet.
    EXPECT_EQ(pan > 0 ? left : right, 0) << pan;
    EXPECT_GT(pan > 0 ? right : left, 5000) << pan;
  }
}

TEST_F(DiskOutputTest, A22050HzMonoEffectLastsTwiceAsManyFramesAt44100HzStereo) {
  // 2205 frames at 22050 Hz last a tenth of a second, which is 4410 frames at 44100 Hz. The wave
  // holds the constant 3000, so resampling leaves the value as it is and the run of 3000 can be
  // counted on both sides.
  constexpr int kFrames = 2205;
  std::string image = support::MakePcmWave(1, 22050, 16, support::Pcm16Bytes(std::vector<std::int16_t>(kFrames, 3000)));
  LoadSoundEffect(0, image.data(), static_cast<std::uint32_t>(image.size()));
  ASSERT_NE(PlaySoundEffect(-1, 0, 0), -1);
  std::vector<Frame> out = Output([] {
    SoundLock();
    // The instance gives up its buffer once the effect has played out; that is the sign Output
    // waits for.
    bool free = g_SoundEffectInstances[0].buffer == nullptr;
    SoundUnlock();
    return free;
  });
  std::size_t start = FirstSound(out);
  std::size_t count = 0;
  while (start + count < out.size() && out[start + count].left == 3000 && out[start + count].right == 3000) ++count;
  EXPECT_EQ(count, 2u * kFrames);
  for (std::size_t i = start + count; i < out.size(); ++i) ASSERT_EQ(out[i].left | out[i].right, 0) << i;
}

}  // namespace
