/*
 * Checks the Ogg Vorbis stream path from the readers up to PlayStream. Streams are encoded on the
 * fly, read back through a plain file, a folder opened as an archive or a packed archive, and
 * decoded by the control from CreateOggStreamControl. The lower tests drive a reader or a control
 * directly; PlayOggTest goes through the running engine, so it takes g_SoundLock before it looks
 * at slots that the sound thread also uses. SetStreamSize comes before SetupSlot, because the
 * block and ring sizes follow from it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "sound/sound_state.h"
#include "sound/stream_ogg.h"
#include "sound/stream_readers.h"
#include "sound/stream_slot.h"
#include "sound_fixture.h"
#include "support/ogg_writer.h"
#include "support/temp_dir.h"
#include "support/vqx_writer.h"

namespace {

struct Sound {
  const char* name;
  int channels;
  int rate;
  int frames;
};

enum class Source { File, Folder, Vqx };

// The same encoded bytes go into the folder and into sound.vqx, so the expected values hold for
// all three sources and a difference points at the reader.
class OggStreamTest : public ::testing::TestWithParam<Source> {
 protected:
  void SetUp() override {
    SetStreamSize(2);
    support::VqxWriter vqx(6);
    for (const Sound& sound : kSounds) {
      std::vector<std::int16_t> tone = support::MakeTone(sound.channels, sound.frames, sound.rate, 440, 12000);
      std::string ogg = support::EncodeOggVorbis(sound.channels, sound.rate, tone);
      dir_.Write(std::string("bgm/") + sound.name, ogg);
      vqx.AddFile(std::string("bgm/") + sound.name, ogg);
      support::AddFuzzSeed("sound_ogg", sound.name, ogg);
    }
    vqx.WriteTo(dir_ / "sound.vqx");
  }

  // The caller hands the reader to a control and later releases only the control. After the
  // Release below, the reader's reference is what keeps the archive alive.
  IStreamReader* MakeReader() {
    switch (GetParam()) {
      case Source::File:
        return CreateStreamFileReader();
      case Source::Folder:
        archive_ = OpenDirArchive(dir_.Path().c_str());
        break;
      case Source::Vqx:
        archive_ = OpenArchive((dir_ / "sound.vqx").c_str());
        break;
    }
    EXPECT_NE(archive_, nullptr);
    IStreamReader* reader = CreateStreamArchiveReader(archive_);
    archive_->Release();  // the reader holds its own reference
    return reader;
  }

  // One sound is shorter than a block and one needs several: 2000 bytes against a block of 11026,
  // and 400000 against 44100.
  static constexpr Sound kSounds[] = {{"short_mono.ogg", 1, 22050, 1000}, {"long_stereo.ogg", 2, 44100, 100000}};
  support::TempDir dir_;
  // Declared after dir_, whose path it takes, and so destroyed before the folder goes.
  WorkingFolder working_{dir_.Path()};
  IArchive* archive_ = nullptr;
};

TEST_P(OggStreamTest, GivesTheFormatLengthBlocksAndSamples) {
  for (const Sound& sound : kSounds) {
    IStreamControl* control = CreateOggStreamControl(MakeReader());
    ASSERT_TRUE(control->Open((std::string("bgm/") + sound.name).c_str())) << sound.name;
    const platform::WaveFormat& format = control->GetFormat();
    EXPECT_EQ(format.formatTag, platform::kWaveFormatPcm);
    EXPECT_EQ(format.channels, sound.channels);
    EXPECT_EQ(format.samplesPerSec, static_cast<std::uint32_t>(sound.rate));
    EXPECT_EQ(format.bitsPerSample, 16);
    EXPECT_EQ(format.blockAlign, 2 * sound.channels);
    EXPECT_EQ(format.avgBytesPerSec, static_cast<std::uint32_t>(2 * sound.channels * sound.rate));
    std::uint32_t align = 2 * sound.channels;
    EXPECT_EQ(control->GetLength(), sound.frames * align) << sound.name;

    StreamSlot slot;
    control->SetupSlot(&slot);
    // A block is an eighth of the two seconds from SetStreamSize, rounded up to whole sample
    // frames. Mono at 22050 Hz gives 22050 * 2 * 2 / 8 = 11025 bytes, which would split a 2-byte
    // frame, so it becomes 11026.
    std::uint32_t block = (sound.rate * align * 2 / 8 + align - 1) / align * align;
    EXPECT_EQ(slot.block, block) << sound.name;  // 44100 for 44.1 kHz stereo, 11026 for 22.05 kHz mono
    EXPECT_EQ(slot.ring, 8 * block);
    EXPECT_EQ(slot.total, control->GetLength());
    EXPECT_EQ(slot.left, control->GetLength());

    control->Rewind(&slot);
    std::uint32_t total = 0;
    std::vector<std::int16_t> pcm = DecodeAll(control, &total);
    std::vector<std::int16_t> tone = support::MakeTone(sound.channels, sound.frames, sound.rate, 440, 12000);
    // Summed for the root mean square error; its limit of 1200 is a tenth of the 12000 passed to
    // MakeTone.
    double error = 0;
    for (std::size_t i = 0; i < tone.size(); ++i) error += std::pow(pcm[i] - tone[i], 2);
    EXPECT_LT(std::sqrt(error / tone.size()), 1200) << sound.name;  // lossy, but the same tone
    for (std::size_t i = tone.size(); i < pcm.size(); ++i) ASSERT_EQ(pcm[i], 0) << sound.name << " " << i;
    control->Release();
  }
}

TEST_P(OggStreamTest, ANameThatDoesNotOpenOrIsNoOggFails) {
  // Starts with OggS, the capture pattern of an Ogg page, so a look at the first four bytes alone
  // would accept it. sound.vqx was already written in SetUp, so in the Vqx run this name is simply
  // absent.
  dir_.Write("bgm/not.ogg", "OggS but not really a Vorbis stream");
  for (const char* name : {"bgm/missing.ogg", "bgm/not.ogg"}) {
    IStreamControl* control = CreateOggStreamControl(MakeReader());
    EXPECT_FALSE(control->Open(name)) << name;
    EXPECT_EQ(control->GetLength(), 0u);
    control->Release();
  }
}

INSTANTIATE_TEST_SUITE_P(Readers, OggStreamTest, ::testing::Values(Source::File, Source::Folder, Source::Vqx));

TEST(CStreamFileReader, RefusesNamesOutsideTheWorkingFolder) {
  support::TempDir dir;
  dir.Write("inside/a.ogg", "x");
  WorkingFolder working(dir.Path() + "/inside");
  IStreamReader* reader = CreateStreamFileReader();
  EXPECT_TRUE(reader->Open("a.ogg"));
  EXPECT_EQ(reader->GetSize(), 1u);
  EXPECT_TRUE(reader->Open("A.OGG"));  // the resolver ignores ASCII case
  // This path and the absolute one below lead to the very file that opened above, so the refusal
  // is about the form of the name and not about a missing file.
  EXPECT_FALSE(reader->Open("../inside/a.ogg"));
  EXPECT_FALSE(reader->Open((dir.Path() + "/inside/a.ogg").c_str()));
  // A failed Open leaves nothing open: the size of the earlier file no longer shows.
  EXPECT_EQ(reader->GetSize(), 0u);
  reader->Release();
}

TEST(CStreamArchiveReader, ReadsTheEntryAndGivesNothingAtItsEnd) {
  support::TempDir dir;
  dir.Write("se/a.bin", "0123456789");
  IArchive* archive = OpenDirArchive(dir.Path().c_str());
  ASSERT_NE(archive, nullptr);
  IStreamReader* reader = CreateStreamArchiveReader(archive);
  archive->Release();
  EXPECT_FALSE(reader->Open("se/missing.bin"));
  ASSERT_TRUE(reader->Open("se/a.bin"));
  EXPECT_EQ(reader->GetSize(), 10u);
  char buffer[16] = {};
  EXPECT_EQ(reader->Read(buffer, 4), 4u);
  EXPECT_EQ(std::string(buffer, 4), "0123");
  EXPECT_EQ(reader->Tell(), 4u);
  // Origin 0 counts from the start, and Seek returns the new position. From 8 only two of the ten
  // bytes remain, so a request for 16 gives 2 and the next one 0.
  EXPECT_EQ(reader->Seek(8, 0), 8u);
  EXPECT_EQ(reader->Read(buffer, 16), 2u);
  EXPECT_EQ(reader->Read(buffer, 16), 0u);
  // Origin 1 counts from the current position, which is the end here: 10 - 3 = 7.
  EXPECT_EQ(reader->Seek(-3, 1), 7u);
  reader->Release();
}

TEST(StreamObjects, AnswerNoInterfaceQuery) {
  support::TempDir dir;
  IArchive* archive = OpenDirArchive(dir.Path().c_str());
  ASSERT_NE(archive, nullptr);
  IStreamReader* archiveReader = CreateStreamArchiveReader(archive);
  archive->Release();
  IStreamControl* control = CreateOggStreamControl(CreateStreamFileReader());
  for (IUnknown* object : {static_cast<IUnknown*>(archiveReader), static_cast<IUnknown*>(control),
                           static_cast<IUnknown*>(control->GetReader())}) {
    // Starts non-null, so the check below proves that a refused query clears the pointer.
    void* answer = object;
    EXPECT_EQ(object->QueryInterface(IID_IUnknown, &answer), E_NOINTERFACE);
    EXPECT_EQ(answer, nullptr);
  }
  control->Release();
  archiveReader->Release();
}

TEST(CStreamControl_Ogg, ADamagedStreamEndsItsDataInsteadOfSpinning) {
  SetStreamSize(1);
  std::string ogg = support::EncodeOggVorbis(2, 44100, support::MakeTone(2, 20000, 44100, 330, 8000));
  support::TempDir dir;
  WorkingFolder working(dir.Path());
  std::vector<std::string> damaged;
  // Three files lose their tail; three more keep their length but have a run of 64 bytes changed,
  // as XOR with a non-zero value alters every byte it touches.
  for (std::size_t cut : {ogg.size() / 3, ogg.size() / 2, ogg.size() - 7}) damaged.push_back(ogg.substr(0, cut));
  for (std::size_t at : {ogg.size() / 4, ogg.size() / 2, ogg.size() * 3 / 4}) {
    std::string bytes = ogg;
    for (std::size_t i = at; i < at + 64 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    damaged.push_back(bytes);
  }
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    std::string name = "damaged" + std::to_string(i) + ".ogg";
    dir.Write(name, damaged[i]);
    support::AddFuzzSeed("sound_ogg", name, damaged[i]);
    IStreamControl* control = CreateOggStreamControl(CreateStreamFileReader());
    // Open may refuse a damaged file, and that is accepted too. What counts is that DecodeAll
    // comes back: a decoder that retried the same broken spot for ever would hang the test here.
    if (control->Open(name.c_str())) {
      std::uint32_t total = 0;
      DecodeAll(control, &total);  // returns: every request ends, padded with silence
    }
    control->Release();
  }
}

// A file reader that counts what the decoder asks of it.
class CountingReader : public CStreamObject<IStreamReader> {
 public:
  // Takes the one reference of the file reader and gives it back in the destructor.
  CountingReader() : file_(CreateStreamFileReader()) {}
  ~CountingReader() override { file_->Release(); }
  bool Open(const char* name) override { return file_->Open(name); }
  bool Close() override { return file_->Close(); }
  std::uint32_t Read(void* buffer, std::uint32_t count) override {
    ++calls;
    return file_->Read(buffer, count);
  }
  std::uint32_t Seek(std::int32_t offset, int origin) override {
    ++calls;
    return file_->Seek(offset, origin);
  }
  std::uint32_t Tell() override { return file_->Tell(); }
  std::uint64_t GetSize() override { return file_->GetSize(); }

  int calls = 0;

 private:
  IStreamReader* file_;
};

TEST(CStreamControl_Ogg, ALoopOfNoLengthPlaysSilenceWithoutTouchingTheFile) {
  SetStreamSize(1);
  support::TempDir dir;
  WorkingFolder working(dir.Path());
  std::string ogg = support::EncodeOggVorbis(2, 44100, {});
  dir.Write("empty.ogg", ogg);
  support::AddFuzzSeed("sound_ogg", "empty.ogg", ogg);
  // The control takes over the reference, but the pointer stays good until control->Release, so
  // the counter has to be read before that.
  auto* reader = new CountingReader;
  IStreamControl* control = CreateOggStreamControl(reader);
  ASSERT_TRUE(control->Open("empty.ogg"));
  EXPECT_EQ(control->GetLength(), 0u);
  StreamSlot slot;
  control->SetupSlot(&slot);
  slot.flags |= kStreamLoop;
  // Opening may read the file, so only calls made after this point matter.
  int afterOpen = reader->calls;
  // Filled with non-zero bytes, so the first Fill must write the silence itself and cannot just
  // leave the block alone.
  std::vector<std::uint8_t> block(slot.block, 0x5A);
  for (int fill = 0; fill < 3; ++fill) {
    control->Fill(&slot, block.data(), slot.block);
    EXPECT_EQ(block, std::vector<std::uint8_t>(slot.block, 0)) << fill;
  }
  EXPECT_EQ(reader->calls, afterOpen);  // nothing to decode, so nothing to go back to
  control->Release();
}

class PlayOggTest : public SoundEngineTest {
 protected:
  void SetUp() override {
    SoundEngineTest::SetUp();
    std::string ogg = support::EncodeOggVorbis(2, 44100, support::MakeTone(2, 50000, 44100, 440, 10000));
    dir_.Write("voice/v1.ogg", ogg);
    dir_.Write("voice/v2.ogg", ogg);
    archive_ = OpenDirArchive(dir_.Path().c_str());
  }
  void TearDown() override {
    // The base stops the four channels first, so the streams are finished before the test gives up
    // its own archive reference.
    SoundEngineTest::TearDown();
    if (archive_) archive_->Release();
  }

  support::TempDir dir_;
  WorkingFolder working_{dir_.Path()};
  IArchive* archive_ = nullptr;
};

TEST_F(PlayOggTest, PlaysFromAFileOrAnArchiveEntryWithTheBlocksOfStreamSize) {
  int music = PlayStream(nullptr, "voice/v1.ogg", 0, true, 4096, -500, 0);
  ASSERT_NE(music, -1);
  int voice = PlayStream(archive_, "voice/v2.ogg", 3, false, 4096, 0, 0);
  ASSERT_NE(voice, -1);
  EXPECT_EQ(GetStreamId(0), music);
  EXPECT_EQ(GetStreamId(3), voice);
  std::lock_guard<std::recursive_mutex> guard(g_SoundLock);
  EXPECT_EQ(g_StreamSlots[3].block, 44100u);  // "StreamSize" 2, 44.1 kHz stereo
  EXPECT_EQ(g_StreamSlots[3].ring, 8 * 44100u);
  // 50000 stereo frames of 4 bytes each.
  EXPECT_EQ(g_StreamSlots[3].total, 200000u);
  EXPECT_EQ(g_StreamSlots[0].flags, kStreamPlaying | kStreamLoop);
}

TEST_F(PlayOggTest, ABusyVoiceChannelGivesMinusOneAndTheOldVoiceGoesOn) {
  int voice = PlayStream(archive_, "voice/v1.ogg", 3, false, 4096, 0, 0);
  ASSERT_NE(voice, -1);
  EXPECT_EQ(PlayStream(archive_, "voice/v2.ogg", 3, false, 4096, 0, 0), -1);
  EXPECT_TRUE(IsStreamPlaying(voice));
  EXPECT_EQ(GetStreamId(3), voice);
}

TEST_F(PlayOggTest, ANameThatDoesNotOpenGivesMinusOneWithoutABox) {
  platform::MessageBoxRecorder boxes;
  dir_.Write("voice/bad.ogg", "not an Ogg stream at all");
  // One name is missing, one is a file without Ogg data and one leaves the folder. Each is tried
  // as a file on channel 3 and from the archive with channel -1.
  for (const char* name : {"voice/none.ogg", "voice/bad.ogg", "../voice/v1.ogg"}) {
    EXPECT_EQ(PlayStream(nullptr, name, 3, false, 4096, 0, 0), -1) << name;
    EXPECT_EQ(PlayStream(archive_, name, -1, false, 4096, 0, 0), -1) << name;
  }
  EXPECT_TRUE(boxes.Boxes().empty());
  // No failed start may leave a channel taken.
  for (int channel = 0; channel < 4; ++channel) EXPECT_EQ(GetStreamId(channel), -1);
}

}  // namespace
