// Whole-entry decompression: the LZSS decoder, zlib in one piece and streamed, stored entries.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "archive/compressed_file.h"
#include "archive/lzss.h"
#include "archive_fixture.h"
#include "support/lzss_encoder.h"

namespace archive_test {
namespace {

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<std::uint8_t> bytes;
  for (int v : values) bytes.push_back(static_cast<std::uint8_t>(v));
  return bytes;
}

struct LzssCase {
  const char* what;
  std::vector<std::uint8_t> source;
  std::string expected;
};

TEST(Lzss, DecodesTheVectors) {
  // A flag byte covers the next eight items, lowest bit first: 1 is a literal byte, 0 a match of
  // two bytes. The first match byte and the high half of the second form the ring position, and
  // the low half plus 3 is the length. So 0xEE 0xF0 is position 0xFEE = 4078 with length 3, and
  // 0xEE 0xFF the same position with length 18. Writing starts at 4078 in a ring of zeros.
  const LzssCase cases[] = {
      {"eight literals", Bytes({0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}), "abcdefgh"},
      {"a match at the start reads the cleared ring", Bytes({0x00, 0x00, 0x0F}), std::string(18, '\0')},
      // literal 'x' at 4078, then 18 bytes from 4078: the copy reads what it writes
      {"a match at r - 1 repeats the last byte", Bytes({0x01, 'x', 0xEE, 0xFF}), std::string(19, 'x')},
      {"a shortest match", Bytes({0x07, 'a', 'b', 'c', 0xEE, 0xF0}), "abcabc"},
      {"a match without its second byte writes nothing", Bytes({0x01, 'q', 0xEE}), "q"},
      {"a flag byte with nothing after it", Bytes({0xFF}), ""},
      {"the next flag byte after eight items", Bytes({0xFF, '1', '2', '3', '4', '5', '6', '7', '8', 0x01, '9'}), "123456789"},
      {"nothing", {}, ""},
  };
  int seed = 0;
  for (const LzssCase& c : cases) {
    SCOPED_TRACE(c.what);
    support::AddFuzzSeed("lzss_fuzz", "vector" + std::to_string(++seed),
                         std::string(c.source.begin(), c.source.end()));
    // Four bytes more than the output, filled with 0xAA, to show that the decoder clears what it
    // doesn't fill.
    std::vector<std::uint8_t> out(c.expected.size() + 4, 0xAA);
    std::optional<std::size_t> produced = DecodeLzss(out.data(), out.size(), c.source.data(), c.source.size());
    ASSERT_TRUE(produced);
    EXPECT_EQ(*produced, c.expected.size());
    EXPECT_EQ(std::string(out.begin(), out.begin() + c.expected.size()), c.expected);
    EXPECT_EQ(std::vector<std::uint8_t>(out.begin() + c.expected.size(), out.end()), std::vector<std::uint8_t>(4, 0));
  }
}

TEST(Lzss, EveryDecodeStartsWithACleanRing) {
  std::vector<std::uint8_t> fill = Bytes({0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'});
  std::uint8_t out[18];
  ASSERT_TRUE(DecodeLzss(out, 8, fill.data(), fill.size()));
  // Position 4078 holds 'a' after the decode above; a new decode must not see it.
  std::vector<std::uint8_t> match = Bytes({0x00, 0xEE, 0xFF});
  // The match reads positions 4078 to 4095, the first eight of which held the letters during the
  // decode above.
  ASSERT_EQ(DecodeLzss(out, sizeof out, match.data(), match.size()), std::optional<std::size_t>(18));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 18), std::string(18, '\0'));
}

TEST(Lzss, OutputBeyondTheDestinationIsAFailure) {
  std::vector<std::uint8_t> source = Bytes({0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'});
  std::uint8_t out[5];
  EXPECT_FALSE(DecodeLzss(out, sizeof out, source.data(), source.size()));
  // The first six source bytes are the flags and five literals, which fill the destination
  // exactly; running out of input there is no failure.
  EXPECT_TRUE(DecodeLzss(out, sizeof out, source.data(), 6));
}

TEST(Lzss, TheEncoderRoundTripsAndStaysWithinTheBound) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "line " + std::to_string(i % 37) + " of the story\n";
  for (const std::string& data : {text, NoiseBytes(20000), std::string(100000, 'z'), std::string("ab")}) {
    std::string packed = support::EncodeLzss(data);
    if (packed.size() <= 16384) support::AddFuzzSeed("lzss_fuzz", "encoded" + std::to_string(data.size()), packed);
    // The long run comes closest to the bound: eight matches of length 18 turn 17 bytes, flags
    // included, into 144.
    EXPECT_LE(data.size(), MaxLzssOutput(packed.size()));
    std::vector<std::uint8_t> out(data.size());
    std::optional<std::size_t> produced = DecodeLzss(out.data(), out.size(),
                                                     reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size());
    ASSERT_EQ(produced, std::optional<std::size_t>(data.size()));
    EXPECT_TRUE(std::string(out.begin(), out.end()) == data);
  }
}

// One zlib entry of a version-5 archive whose stored bytes are the stream padded to storedSize.
class ZlibEntry : public testing::Test {
 protected:
  // Padding selects the path: zeros after the end of the stream raise the stored size without
  // changing the result, and a storedSize of 0 leaves the stream's own length. unpacked goes into
  // the index as given, so a test can make it disagree with the stream. A failed mount gives a
  // null Ref.
  Ref<ICompressedFile> Open(const std::string& stream, std::size_t storedSize, std::uint32_t unpacked) {
    std::string stored = stream;
    if (stored.size() < storedSize) stored.resize(storedSize, '\0');
    support::VqxWriter writer(5);
    writer.AddRawFile("z.bin", stored, unpacked);
    archive = Mount(dir, "z.vqx", writer.Build());
    return Ref<ICompressedFile>(archive ? archive->OpenCompressed("z.bin") : nullptr);
  }
  // ReadAll into a destination of the unpacked size that starts out full of 0xAA.
  std::uint64_t ReadAll(ICompressedFile* whole, std::string& out) {
    out.assign(whole->GetSize(), '\xAA');
    return whole->ReadAll(out.data());
  }

  support::TempDir dir;
  // Declared after dir, so the archive is released before the directory goes.
  Ref<IArchive> archive;
};

TEST_F(ZlibEntry, RoundTripsOnBothSidesOfTheStreamingThreshold) {
  // Noise of 98304 bytes stays about that long when compressed, which fits under both stored
  // sizes, 131071 and 131072.
  const std::string data = NoiseBytes(0x18000);
  for (std::size_t stored : {std::size_t{0x1FFFF}, std::size_t{0x20000}}) {
    SCOPED_TRACE(stored);
    Ref<ICompressedFile> whole = Open(support::ZlibCompress(data), stored, static_cast<std::uint32_t>(data.size()));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->GetStoredSize(), stored);
    std::string out;
    EXPECT_EQ(ReadAll(whole.get(), out), data.size());
    EXPECT_EQ(out, data);
  }
}

TEST_F(ZlibEntry, StreamsAtMultiplesOfTheOutputBlockAndAcrossInputChunks) {
  struct Case {
    std::size_t unpacked;
    bool noise;  // noise keeps the stored size near the unpacked size: several input chunks
  };
  // The first three are multiples of 0x8000 and the last leaves 123 bytes over. Noise of 0x48000
  // bytes fills more than two chunks of 0x20000; the runs shrink to little and reach the streaming
  // size through padding.
  for (Case c : {Case{0x8000, false}, Case{0x10000, false}, Case{0x48000, true}, Case{0x70000 + 123, true}}) {
    SCOPED_TRACE(c.unpacked);
    std::string data = c.noise ? NoiseBytes(c.unpacked) : std::string(c.unpacked, 'r');
    std::string stream = support::ZlibCompress(data);
    Ref<ICompressedFile> whole = Open(stream, 0x20000, static_cast<std::uint32_t>(data.size()));
    ASSERT_TRUE(whole);
    ASSERT_GE(whole->GetStoredSize(), 0x20000u);
    std::string out;
    EXPECT_EQ(ReadAll(whole.get(), out), data.size());
    EXPECT_TRUE(out == data);
  }
}

TEST_F(ZlibEntry, MoreOutputThanTheIndexSaysIsAFailure) {
  const std::string data = NoiseBytes(0x30000);
  // The noise is above 0x20000 bytes even when compressed, so it is streamed without padding. The
  // index is one byte short, which is enough to fail.
  Ref<ICompressedFile> whole = Open(support::ZlibCompress(data), 0, 0x30000 - 1);
  ASSERT_TRUE(whole);
  std::string out;
  EXPECT_EQ(ReadAll(whole.get(), out), 0u);
  // Blocks decoded before the failure must not remain.
  EXPECT_EQ(out, std::string(out.size(), '\0'));
}

TEST_F(ZlibEntry, OnePieceStopsWhereTheDestinationEndsWhileStreamingFails) {
  // The single call has exactly the destination as output space and reports success once it
  // is full; the streamed path sees the output that has no room.
  const std::string data = NoiseBytes(0x18000);
  const std::uint32_t unpacked = 0x18000 - 16;
  for (std::size_t stored : {std::size_t{0x1FFFF}, std::size_t{0x20000}}) {
    SCOPED_TRACE(stored);
    Ref<ICompressedFile> whole = Open(support::ZlibCompress(data), stored, unpacked);
    ASSERT_TRUE(whole);
    std::string out;
    std::uint64_t produced = ReadAll(whole.get(), out);
    // 0x1FFFF lies below the threshold and gives the 98288 bytes the index asks for, 16 short of
    // the full data; 0x20000 is streamed and reports 0.
    if (stored < CZipFile::kStreamChunk) {
      EXPECT_EQ(produced, unpacked);
      EXPECT_TRUE(out == data.substr(0, unpacked));
    } else {
      EXPECT_EQ(produced, 0u);
    }
  }
}

TEST_F(ZlibEntry, AStreamThatEndsEarlyReportsWhatItProducedAndZeroFillsTheRest) {
  for (std::size_t stored : {std::size_t{0}, std::size_t{0x20000}}) {
    SCOPED_TRACE(stored);
    Ref<ICompressedFile> whole = Open(support::ZlibCompress("short"), stored, 40);
    ASSERT_TRUE(whole);
    std::string out;
    // A stream that reaches its proper end counts as success even when shorter than the index
    // says, so 5 of 40 bytes are reported; streams cut off midway give 0 in the next test.
    EXPECT_EQ(ReadAll(whole.get(), out), 5u);
    EXPECT_EQ(out, std::string("short") + std::string(35, '\0'));
  }
}

TEST_F(ZlibEntry, TruncatedOrBrokenStreamsGiveZero) {
  const std::string data = NoiseBytes(0x50000);
  const std::string stream = support::ZlibCompress(data);
  struct Case {
    const char* what;
    std::string stream;
  };
  std::string broken = stream;
  // Bytes 0 and 1 are the zlib header, so byte 2 starts the first deflate block. 0xFF sets both of
  // its type bits, and type 3 is reserved.
  broken[2] = static_cast<char>(0xFF);  // an invalid block type
  const Case cases[] = {
      {"cut short, one piece", stream.substr(0, 0x1F000)},  // success that leaves output short
      {"cut short, streamed", stream.substr(0, 0x30000)},
      {"broken", broken},
      {"not zlib", std::string(400, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The claimed size is capped at 100 times the stored size so that opening succeeds and the
    // failure shows in ReadAll: 400 bytes of 'x' claim 40000, not 327680.
    Ref<ICompressedFile> whole = Open(c.stream, 0, static_cast<std::uint32_t>(std::min<std::size_t>(data.size(), c.stream.size() * 100)));
    ASSERT_TRUE(whole);
    std::string out;
    EXPECT_EQ(ReadAll(whole.get(), out), 0u);
  }
}

TEST(FlatFile, ReportsTheBytesActuallyRead) {
  support::TempDir dir;
  std::string path = dir.Write("data/f.bin", std::string(100, 'f'));
  dir.Write("data/empty.bin", "");
  Ref<IArchive> archive(OpenDirArchive((dir / "data").c_str()));
  Ref<ICompressedFile> whole(archive->OpenCompressed("f.bin"));
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->GetSize(), 100u);
  // The temporary stream closes at the end of the statement, so the 30 bytes are in the file
  // before ReadAll runs. whole was opened at 100 bytes; LoadEntry below opens the entry again.
  std::ofstream(path, std::ios::trunc) << std::string(30, 'g');  // the file shrinks under the reader
  std::string out(100, '\0');
  EXPECT_EQ(whole->ReadAll(out.data()), 30u);
  EXPECT_EQ(LoadEntry(archive.get(), "f.bin"), std::string(30, 'g'));

  Ref<ICompressedFile> empty(archive->OpenCompressed("empty.bin"));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->GetSize(), 0u);
  // With size 0 a null destination is allowed.
  EXPECT_EQ(empty->ReadAll(nullptr), 0u);
}

}  // namespace
}  // namespace archive_test
