/*
 * Feeds RIFF images built in memory to ParseWaveImage and byte arrays to FillSoundBuffer, then
 * checks the results, the outputs and the debug text. Parse makes the usual call, asking for the
 * format and the samples together; a test that leaves some outputs null calls ParseWaveImage
 * itself. The buffer test runs on a fake audio backend and reads the copied bytes back through
 * Lock.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/audio_fake.h"
#include "platform/debug_output.h"
#include "sound/wave.h"
#include "support/temp_dir.h"
#include "support/wav_writer.h"

namespace {

using support::MakeWaveImage;
using support::WaveChunk;
using support::WaveFormatChunk;

// The results of one parse. data holds a copy of the samples, so it stays valid after the image is
// gone, as when a test parses a temporary string.
struct Parsed {
  bool ok;
  platform::WaveFormat format;
  std::string data;
};

Parsed Parse(const std::string& image) {
  Parsed parsed{};
  const std::uint8_t* data = nullptr;
  std::uint32_t size = 0;
  parsed.ok = ParseWaveImage(image.data(), static_cast<std::uint32_t>(image.size()), &parsed.format, &data, &size);
  if (data) parsed.data.assign(reinterpret_cast<const char*>(data), size);
  return parsed;
}

TEST(ParseWaveImage, FindsTheFormatAndTheSamples) {
  struct Case {
    const char* name;
    std::string image;
    bool ok;
    std::uint16_t bits;  // of the parsed format
    std::string data;
  } cases[] = {
      {"fmt 16", MakeWaveImage({WaveFormatChunk(2, 44100, 16, 16), {"data", "abcd"}}), true, 16, "abcd"},
      {"fmt 18", MakeWaveImage({WaveFormatChunk(2, 44100, 16, 18), {"data", "abcd"}}), true, 16, "abcd"},
      {"fmt 14 has no sample size", MakeWaveImage({WaveFormatChunk(2, 44100, 16, 14), {"data", "ab"}}), true, 0,
       "ab"},
      {"fmt 12 is too short", MakeWaveImage({WaveFormatChunk(2, 44100, 16, 12), {"data", "ab"}}), false, 0, ""},
      {"odd chunk padded", MakeWaveImage({{"LIST", "odd"}, WaveFormatChunk(1, 8000, 8), {"data", "xyz"}}), true, 8,
       "xyz"},
      {"no data", MakeWaveImage({WaveFormatChunk(1, 8000, 8)}), false, 8, ""},
      {"no fmt", MakeWaveImage({{"data", "xyz"}}), false, 0, ""},
      {"not RIFF", "RIFX" + MakeWaveImage({WaveFormatChunk(1, 8000, 8), {"data", "x"}}).substr(4), false, 0, ""},
      {"not WAVE", MakeWaveImage({WaveFormatChunk(1, 8000, 8), {"data", "x"}}).replace(8, 4, "AVI "), false, 0, ""},
      {"too short", "RIFF\4\0\0\0WAV", false, 0, ""},
      {"empty", "", false, 0, ""},
  };
  for (const Case& c : cases) {
    platform::DebugCapture debug;
    Parsed parsed = Parse(c.image);
    EXPECT_EQ(parsed.ok, c.ok) << c.name;
    EXPECT_EQ(debug.Text(), c.ok ? "" : "Could not parse wave resource!\n") << c.name;
    // A refused image is judged by its result and message alone; the bits and data in its row are
    // not compared.
    if (!c.ok) continue;
    EXPECT_EQ(parsed.format.bitsPerSample, c.bits) << c.name;
    EXPECT_EQ(parsed.format.cbSize, 0) << c.name;
    EXPECT_EQ(parsed.data, c.data) << c.name;
    support::AddFuzzSeed("sound_wave", c.name, c.image);
  }
}

// The chunk ends just before the sample size, so bitsPerSample must read 0 although the builder
// was given 16. The fields in front of it are kept: 22050 × 2 channels × 2 bytes = 88200 bytes a
// second, and 2 × 2 = 4 bytes a frame.
TEST(ParseWaveImage, TheFormatOfA14ByteChunkIsZeroFilled) {
  Parsed parsed = Parse(MakeWaveImage({WaveFormatChunk(2, 22050, 16, 14), {"data", "ab"}}));
  ASSERT_TRUE(parsed.ok);
  EXPECT_EQ(parsed.format.formatTag, 1);
  EXPECT_EQ(parsed.format.channels, 2);
  EXPECT_EQ(parsed.format.samplesPerSec, 22050u);
  EXPECT_EQ(parsed.format.avgBytesPerSec, 88200u);
  EXPECT_EQ(parsed.format.blockAlign, 4);
  EXPECT_EQ(parsed.format.bitsPerSample, 0);
}

TEST(ParseWaveImage, StaysInsideTheImageAndTheRiffChunk) {
  // 12 bytes of RIFF header, 24 of fmt chunk, 8 of data header and 10 samples make 54 bytes; the
  // cut below leaves 50, so 6 samples.
  std::string image = MakeWaveImage({WaveFormatChunk(1, 8000, 8), {"data", "0123456789"}});
  // A data chunk that claims more than the image holds is cut to the bytes present.
  Parsed cut = Parse(image.substr(0, image.size() - 4));
  ASSERT_TRUE(cut.ok);
  EXPECT_EQ(cut.data, "012345");
  // A RIFF size that ends before the data chunk hides it.
  EXPECT_FALSE(Parse(MakeWaveImage({WaveFormatChunk(1, 8000, 8), {"data", "0123"}}, 4 + 24)).ok);
  // A RIFF size past the image is bounded by the image.
  Parsed big = Parse(MakeWaveImage({WaveFormatChunk(1, 8000, 8), {"data", "0123"}}, 0xFFFFFFF0u));
  EXPECT_TRUE(big.ok);
  EXPECT_EQ(big.data, "0123");
  // A chunk size that points far past the end ends the walk.
  std::string huge = MakeWaveImage({{"junk", "ab"}, WaveFormatChunk(1, 8000, 8), {"data", "01"}});
  // Bytes 16 to 19 are the size field of the first chunk, after the 12 bytes of RIFF header and
  // the chunk's 4-byte name. Low byte first they now read 0x7FFFFFFF, so the valid chunks behind
  // it are not reached.
  huge[16] = '\xFF';
  huge[17] = '\xFF';
  huge[18] = '\xFF';
  huge[19] = '\x7F';
  EXPECT_FALSE(Parse(huge).ok);
  // A fmt chunk cut by the end of the image fails.
  std::string cutFormat = MakeWaveImage({WaveFormatChunk(1, 8000, 8)});
  EXPECT_FALSE(Parse(cutFormat.substr(0, cutFormat.size() - 2)).ok);
}

TEST(ParseWaveImage, TakesOnlyTheRequestedPieces) {
  std::string image = MakeWaveImage({WaveFormatChunk(1, 8000, 8)});
  platform::WaveFormat format;
  // The image has no data chunk, which is no failure here because the null outputs ask for no
  // samples.
  EXPECT_TRUE(ParseWaveImage(image.data(), static_cast<std::uint32_t>(image.size()), &format, nullptr, nullptr));
  EXPECT_EQ(format.samplesPerSec, 8000u);
  // Start values that the call must overwrite: a failed search for samples has to leave null and
  // 0, not what the caller had there.
  const std::uint8_t* data = reinterpret_cast<const std::uint8_t*>(1);
  std::uint32_t size = 7;
  platform::DebugCapture debug;
  EXPECT_FALSE(ParseWaveImage(image.data(), static_cast<std::uint32_t>(image.size()), nullptr, &data, &size));
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(size, 0u);
}

TEST(FillSoundBuffer, CopiesFromTheStartAndRefusesWhatItCannotCopy) {
  platform::FakeAudioBackend backend;
  std::unique_ptr<platform::AudioDevice> device = platform::AudioDevice::Open(44100);
  ASSERT_NE(device, nullptr);
  // One channel of 16 bits: 2 bytes a frame, 44100 × 2 = 88200 a second. The buffer made from it
  // holds 8 bytes, which is 4 frames.
  platform::WaveFormat format{platform::kWaveFormatPcm, 1, 44100, 88200, 2, 16, 0};
  std::unique_ptr<platform::AudioBuffer> buffer = device->CreateBuffer(format, 8);
  ASSERT_NE(buffer, nullptr);
  const char bytes[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

  struct Case {
    const char* name;
    platform::AudioBuffer* buffer;
    const void* data;
    std::uint32_t size;
  } refused[] = {
      {"no buffer", nullptr, bytes, 4},
      {"no data", buffer.get(), nullptr, 4},
      {"nothing to copy", buffer.get(), bytes, 0},
      {"more than the buffer holds", buffer.get(), bytes, 10},
  };
  for (const Case& c : refused) {
    platform::DebugCapture debug;
    EXPECT_FALSE(FillSoundBuffer(c.buffer, c.data, c.size)) << c.name;
    EXPECT_EQ(debug.Text(), "Could not fill sound buffer!\n") << c.name;
  }

  platform::DebugCapture debug;
  ASSERT_TRUE(FillSoundBuffer(buffer.get(), bytes, 6));
  EXPECT_EQ(debug.Text(), "");
  void* part1;
  void* part2;
  std::uint32_t size1, size2;
  ASSERT_TRUE(buffer->Lock(0, 8, &part1, &size1, &part2, &size2));
  // The length is given because the text holds zero bytes. The zeros after the 6 also show that
  // the refused ten-byte copy left no 7 or 8 there.
  EXPECT_EQ(std::string(static_cast<const char*>(part1), 8), std::string("\1\2\3\4\5\6\0\0", 8));
  buffer->Unlock(part1, size1, part2, size2);
}

}  // namespace
