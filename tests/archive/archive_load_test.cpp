// Whole-file loading from any container.
#include <gtest/gtest.h>

#include "archive/vqx_format.h"
#include "archive_fixture.h"
#include "platform/text.h"
#include "support/lzss_encoder.h"
#include "support/memory_file.h"
#include "support/vqx_folder_pack.h"

namespace archive_test {
namespace {

// Checks that LoadFileToMemory and LoadTextFile return an entry's exact bytes however it is
// stored. LoadText runs the same tests on a folder, a zlib archive and an LZSS archive, using this
// Shift-JIS text with CRLF line ends, so that a conversion of either would show. The later tests
// load damaged streams, compare a packed folder with its source, and reuse one memory file for
// images of different lengths.
const std::string kScript = "// 始まり\r\n#BG title\r\nこんにちは、世界。\r\n";

// The same text stored plain in a folder, as zlib in version 5 and as LZSS in version 6.
class LoadText : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    // The parameter is 0 for a folder, otherwise the archive version handed to the writer. Another
    // value would leave archive null and fail the assertion at the end.
    switch (GetParam()) {
      case 0:
        dir.Write("data/s/start.txt", kScript);
        dir.Write("data/s/empty.txt", "");
        archive.reset(OpenDirArchive((dir / "data").c_str()));
        break;
      case 5:
      case 6: {
        // Only version 6 gets flags here, so the zlib case is also the unscrambled one and the
        // LZSS case the scrambled one.
        support::VqxWriter writer(GetParam(), GetParam() == 6 ? kVqxFlagScrambled | kVqxFlagLzss : 0);
        writer.AddFile("s/start.txt", kScript, true);
        writer.AddFile("s/empty.txt", "", true);
        std::string image = writer.Build();
        support::AddFuzzSeed("archive_fuzz", "text" + std::to_string(GetParam()), image);
        archive = Mount(dir, "s.vqx", image);
        break;
      }
    }
    ASSERT_TRUE(archive);
  }

  support::TempDir dir;
  Ref<IArchive> archive;
};

TEST_P(LoadText, ComesBackByteForByteWithItsNul) {
  std::uint32_t size = 0;
  char* text = LoadTextFile(archive.get(), "s/start.txt", nullptr, &size);
  ASSERT_TRUE(text);
  // The size leaves out the terminating NUL, which sits at text[size]. A loaded text therefore
  // takes size + 1 bytes.
  EXPECT_EQ(size, kScript.size());
  EXPECT_EQ(std::string(text, size), kScript);
  EXPECT_EQ(text[size], '\0');
  // Without a buffer from the caller the loader allocates one, and the caller frees it with
  // delete[].
  delete[] text;
  EXPECT_EQ(LoadEntry(archive.get(), "S\\START.TXT"), kScript);
}

TEST_P(LoadText, AnEmptyEntryGivesZeroBytes) {
  // 77 is a marker: it must become 0 here, while a missing entry leaves it alone. An empty entry
  // also gives a pointer that is not null, which tells the two apart.
  std::uint32_t size = 77;
  std::uint8_t* bytes = LoadFileToMemory(archive.get(), "s/empty.txt", nullptr, &size);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(size, 0u);
  delete[] bytes;
  size = 77;
  char* text = LoadTextFile(archive.get(), "s/empty.txt", nullptr, &size);
  ASSERT_TRUE(text);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(text[0], '\0');
  delete[] text;
}

TEST_P(LoadText, AMissingEntryGivesNullAndLeavesTheSize) {
  std::uint32_t size = 77;
  EXPECT_FALSE(LoadFileToMemory(archive.get(), "s/missing.txt", nullptr, &size));
  EXPECT_FALSE(LoadTextFile(archive.get(), "s/missing.txt", nullptr, &size));
  EXPECT_EQ(size, 77u);
  EXPECT_FALSE(LoadFileToMemory(nullptr, "s/start.txt"));
}

TEST_P(LoadText, FillsTheCallersBuffer) {
  // The text loader needs one byte more than the entry for its NUL, the plain loader exactly the
  // entry's size. The 0xAA filling exposes a byte that was not written. The result is the caller's
  // own pointer, so there is nothing to delete.
  std::string buffer(kScript.size() + 1, '\xAA');
  std::uint32_t size = 0;
  EXPECT_EQ(LoadTextFile(archive.get(), "s/start.txt", buffer.data(), &size), buffer.data());
  EXPECT_EQ(buffer, kScript + '\0');
  buffer.assign(kScript.size(), '\xAA');
  EXPECT_EQ(LoadFileToMemory(archive.get(), "s/start.txt", buffer.data(), nullptr),
            reinterpret_cast<std::uint8_t*>(buffer.data()));
  EXPECT_EQ(buffer, kScript);
}

INSTANTIATE_TEST_SUITE_P(Storage, LoadText, testing::Values(0, 5, 6), [](const testing::TestParamInfo<int>& info) {
  return info.param == 0 ? std::string("FolderStored") : info.param == 5 ? "V5Zlib" : "V6Lzss";
});

TEST(LoadFile, AnEntryThatDoesNotDecompressWholeGivesNullOrAnEmptyText) {
  // Streams that end before the unpacked size, whole or cut, and bytes that are no stream: the
  // text loader fails as the whole-file loader does, so a cut script is never run in part.
  const std::string text = "#BG title\r\n" + std::string(200, 'a') + "\r\n#END\r\n";
  const std::string zlib = support::ZlibCompress(text);
  const std::string lzss = support::EncodeLzss(text);
  struct Case {
    const char* name;
    std::uint8_t flags;
    std::string stored;
    std::uint32_t unpacked;
  };
  const Case cases[] = {
      {"not a stream", 0, std::string(64, 'x'), 100},
      {"zlib ends early", 0, zlib, static_cast<std::uint32_t>(text.size() + 40)},
      {"zlib cut", 0, zlib.substr(0, zlib.size() / 2), static_cast<std::uint32_t>(text.size())},
      {"LZSS ends early", kVqxFlagLzss, lzss, static_cast<std::uint32_t>(text.size() + 40)},
      {"LZSS cut", kVqxFlagLzss, lzss.substr(0, lzss.size() / 2), static_cast<std::uint32_t>(text.size())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::TempDir dir;
    support::VqxWriter writer(6, c.flags);
    // The stored bytes and the claimed unpacked size are given separately, which lets the two
    // disagree.
    writer.AddRawFile("s/cut.txt", c.stored, c.unpacked);
    Ref<IArchive> archive = Mount(dir, "b.vqx", writer.Build());
    ASSERT_TRUE(archive);
    EXPECT_EQ(LoadEntry(archive.get(), "s/cut.txt"), "<null>");
    std::uint32_t size = 77;
    char* loaded = LoadTextFile(archive.get(), "s/cut.txt", nullptr, &size);
    // Unlike a missing entry, a failed stream gives a text pointer that is not null, with size 0
    // and just the NUL. It still has to be freed.
    ASSERT_TRUE(loaded);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(loaded[0], '\0');
    delete[] loaded;
  }
}

}  // namespace
}  // namespace archive_test

namespace archive_test {
namespace {

// A folder packed into each kind of archive loads exactly as the folder itself does.
TEST(PackedFolder, LoadsLikeTheFolder) {
  support::TempDir dir;
  dir.Write("game/_start.txt", kScript);
  dir.Write("game/bgm/title.ogg", NoiseBytes(70000));
  // The file on disk has a UTF-8 name, while the lookup below uses the Shift-JIS literal. Both the
  // packed archive and the folder must find it by that literal.
  dir.Write(platform::Cp932ToUtf8("game/cg立ち絵/a01.png"), NoiseBytes(3000, 7));
  dir.Write("game/empty.txt", "");
  support::VqxWriter inner(6);
  inner.AddFile("deep.txt", "deep");
  dir.Write("game/inner.vqx", inner.Build());
  Ref<IArchive> folder(OpenDirArchive((dir / "game").c_str()));
  ASSERT_TRUE(folder);

  struct Kind {
    int version;
    std::uint8_t flags;
    bool compress;
  };
  for (Kind kind : {Kind{5, 0, false}, Kind{5, kVqxFlagScrambled, true}, Kind{6, 0, true},
                    Kind{6, kVqxFlagScrambled | kVqxFlagLzss, true}}) {
    SCOPED_TRACE(testing::Message() << kind.version << " " << int{kind.flags} << " " << kind.compress);
    support::VqxWriter writer(kind.version, kind.flags);
    support::AddFolderTree(writer, dir / "game", kind.compress);
    Ref<IArchive> archive = Mount(dir, "packed.vqx", writer.Build());
    ASSERT_TRUE(archive);
    for (const char* name : {"_start.txt", "bgm/title.ogg", "cg立ち絵/a01.png", "empty.txt"}) {
      SCOPED_TRACE(name);
      std::string packed = LoadEntry(archive.get(), name);
      // Two failed loads would both give "<null>" and compare equal, so this is ruled out first.
      // The comparison after it uses EXPECT_TRUE so that a mismatch does not print 70000 bytes.
      EXPECT_NE(packed, "<null>");
      EXPECT_TRUE(packed == LoadEntry(folder.get(), name));
    }
    // The four names above and inner.vqx make five: the empty file counts, the folders bgm and
    // cg立ち絵 do not.
    EXPECT_EQ(archive->EnumFiles().size(), 5u);
    // The nested archive stays uncompressed even when compression is asked for.
    EXPECT_FALSE(archive->IsCompressed("inner.vqx"));
    Ref<IArchive> nested(archive->OpenArchive("inner.vqx"));
    if (kind.version == 6) {
      ASSERT_TRUE(nested);
      EXPECT_EQ(LoadEntry(nested.get(), "deep.txt"), "deep");
    } else {
      EXPECT_FALSE(nested);  // a version-6 archive inside a version-5 one
    }
  }
}

// The fuzz targets hand each input to the readers through one memory file: an archive held after a
// longer one must read as itself, with nothing of the longer one's tail left behind it.
TEST(MemoryFile, EachHeldArchiveReadsWhole) {
  support::VqxWriter large(6);
  large.AddFile("big.bin", NoiseBytes(3 * kVqxSectorSize));
  support::VqxWriter small(6);
  small.AddFile("a.txt", "small");
  const support::MemoryFile file("tavoka_memory_file_test");
  // The order matters: a long image, a shorter one, none, then the long one again. The file has to
  // shrink, become empty and grow back.
  for (const std::string& image : {large.Build(), small.Build(), std::string(), large.Build()}) {
    ASSERT_TRUE(file.Hold(image.data(), image.size()));
    // Both held and the archive are closed at the end of the pass, before the next image replaces
    // the contents.
    platform::File held;
    ASSERT_TRUE(held.Open(file.Path(), platform::File::Mode::Read));
    EXPECT_EQ(held.Size(), static_cast<std::int64_t>(image.size()));
    Ref<IArchive> archive(OpenArchive(file.Path().c_str()));
    EXPECT_EQ(archive != nullptr, !image.empty());
    if (archive) EXPECT_EQ(archive->EnumFiles().size(), 1u);
  }
}

}  // namespace
}  // namespace archive_test
