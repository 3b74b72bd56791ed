// Damaged archives: every index that does not hold together fails the mount or the one entry,
// without a crash.
#include <gtest/gtest.h>

#include <functional>

#include "archive/vqx_format.h"
#include "archive_fixture.h"

namespace archive_test {
namespace {

// Entries in writer order: 0 root, 1 top.txt, 2 dir, 3 dir/a.txt.
std::string Sample(int version) {
  support::VqxWriter writer(version);
  writer.AddFile("top.txt", "top");
  writer.AddFile("dir/a.txt", "a", true);
  return writer.Build();
}

// Returns the address of a record inside image: fixed-size records follow the header directly, so
// entry 2 of version 5 lies at kVqxHeader5Size + 2 * kVqxEntry5Size. The index isn't checked, and
// the pointer is good until image is resized.
std::uint8_t* Entry(std::string& image, int version, int index) {
  auto* bytes = reinterpret_cast<std::uint8_t*>(image.data());
  return version == 5 ? bytes + kVqxHeader5Size + index * kVqxEntry5Size : bytes + kVqxHeader6Size + index * kVqxEntry6Size;
}

// Decodes one record, lets change alter its fields and encodes it back in place. The image must be
// of version 5, as the two record layouts are not interchangeable.
void Patch5(std::string& image, int index, const std::function<void(VqxEntry5&)>& change) {
  VqxEntry5 entry = ReadVqxEntry5(Entry(image, 5, index));
  change(entry);
  WriteVqxEntry5(entry, Entry(image, 5, index));
}

void Patch6(std::string& image, int index, const std::function<void(VqxEntry6&)>& change) {
  VqxEntry6 entry = ReadVqxEntry6(Entry(image, 6, index));
  change(entry);
  WriteVqxEntry6(entry, Entry(image, 6, index));
}

// Everything a caller may do with a mounted archive, for damage that leaves the mount standing.
void UseEverything(IArchive* archive) {
  // Results are dropped, as surviving the calls is the point. "dir/dir/dir/a.txt" exists just when
  // dir lists itself, and "x" is missing.
  for (const char* name : {"top.txt", "dir/a.txt", "dir", "dir/dir/dir/a.txt", "x"}) {
    archive->Exists(name);
    archive->IsCompressed(name);
    LoadEntry(archive, name);
    delete[] LoadTextFile(archive, name);
    ReadEntry(archive, name);
    Ref<IArchive>(archive->OpenArchive(name));
  }
  archive->EnumFiles();
}

TEST(DamagedIndex, FailsTheMount) {
  support::TempDir dir;
  struct Case {
    const char* what;
    int version;
    std::function<void(std::string&)> damage;
  };
  // In a folder record sector is the index of the first child and unpackedSize the number of
  // children. The sample has four entries, so a root count of 9 runs past the table; start 3 with
  // count 0xFFFFFFFF would wrap to 2 in 32-bit addition and look valid. Bytes 2 and 3 of the
  // header hold the entry count: 0xFF in both claims 65535 entries in a file of 200 bytes.
  const Case cases[] = {
      {"root range past the table", 6, [](std::string& i) { Patch6(i, 0, [](VqxEntry6& e) { e.unpackedSize = 9; }); }},
      {"root range start past the table", 5, [](std::string& i) { Patch5(i, 0, [](VqxEntry5& e) { e.sector = 0xFFFFFFFF; }); }},
      {"folder range past the table", 6, [](std::string& i) { Patch6(i, 2, [](VqxEntry6& e) { e.sector = 3; e.unpackedSize = 0xFFFFFFFF; }); }},
      {"name offset past the name table", 6, [](std::string& i) { Patch6(i, 1, [](VqxEntry6& e) { e.nameOffset = 5000; }); }},
      {"name table without a final NUL", 6,
       [](std::string& i) {
         VqxHeader6 h = ReadVqxHeader6(reinterpret_cast<std::uint8_t*>(i.data()));
         // The name table follows the four records, so this overwrites its last byte, the NUL that
         // ends the last name.
         i[kVqxHeader6Size + 4 * kVqxEntry6Size + h.nameTableSize - 1] = 'x';
       }},
      {"name table larger than the file", 6,
       [](std::string& i) {
         auto* b = reinterpret_cast<std::uint8_t*>(i.data());
         VqxHeader6 h = ReadVqxHeader6(b);
         // Close enough to the 32-bit limit that adding the table's offset in 32 bits would wrap
         // to a small number.
         h.nameTableSize = 0xFFFFFFF0;
         WriteVqxHeader6(h, b);
       }},
      {"entry count beyond the file", 6, [](std::string& i) { i.resize(200); i[2] = i[3] = static_cast<char>(0xFF); }},
      {"entry count beyond the file", 5, [](std::string& i) { i.resize(200); i[2] = i[3] = static_cast<char>(0xFF); }},
      {"no entries", 6, [](std::string& i) { i[2] = i[3] = 0; }},
      {"no entries", 5, [](std::string& i) { i[2] = i[3] = 0; }},
      {"table cut short", 6, [](std::string& i) { i.resize(kVqxHeader6Size + 20); }},
      {"table cut short", 5, [](std::string& i) { i.resize(kVqxHeader5Size + 40); }},
      {"header cut short", 6, [](std::string& i) { i.resize(5); }},
      {"header cut short", 5, [](std::string& i) { i.resize(3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " in version " + std::to_string(c.version));
    std::string image = Sample(c.version);
    c.damage(image);
    EXPECT_FALSE(Mount(dir, "d.vqx", image));
    // c refers to the array element, so the pointer difference is its index, which keeps seed
    // names apart even where two cases share their text.
    support::AddFuzzSeed("archive_fuzz", std::string("damaged") + std::to_string(&c - cases), image);
  }
}

TEST(DamagedIndex, FailsOnlyTheEntry) {
  support::TempDir dir;
  struct Case {
    const char* what;
    int version;
    const char* name;
    std::function<void(std::string&)> damage;
  };
  // These images still mount. A bad folder range in version 5 costs the entries below that folder,
  // whereas in version 6 the test above expects it to fail the mount.
  const Case cases[] = {
      {"data past the end", 6, "top.txt", [](std::string& i) { Patch6(i, 1, [](VqxEntry6& e) { e.storedSize = 0xFFFFFFFF; }); }},
      {"sector past the end", 5, "top.txt", [](std::string& i) { Patch5(i, 1, [](VqxEntry5& e) { e.sector = 0xFFFFFFFF; }); }},
      {"sector past the end", 6, "top.txt", [](std::string& i) { Patch6(i, 1, [](VqxEntry6& e) { e.sector = 0x7FFFFFFF; }); }},
      {"folder range past the table", 5, "dir/a.txt", [](std::string& i) { Patch5(i, 2, [](VqxEntry5& e) { e.unpackedSize = 70000; }); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " in version " + std::to_string(c.version));
    std::string image = Sample(c.version);
    c.damage(image);
    Ref<IArchive> archive = Mount(dir, "d.vqx", image);
    ASSERT_TRUE(archive);
    EXPECT_EQ(ReadEntry(archive.get(), c.name), "<null>");
    EXPECT_EQ(LoadEntry(archive.get(), c.name), "<null>");
    UseEverything(archive.get());
  }
}

TEST(DamagedIndex, AnImpossibleUnpackedSizeIsNeverAllocated) {
  support::TempDir dir;
  for (int version : {5, 6}) {
    for (std::uint8_t flags : {std::uint8_t{0}, kVqxFlagLzss}) {
      support::VqxWriter writer(version, flags);
      // Four stored bytes claim to unpack to 0xFFFFFFFF bytes. The entry still counts as
      // compressed, so the null below comes from the size claim.
      writer.AddRawFile("big.bin", "tiny", 0xFFFFFFFF);
      Ref<IArchive> archive = Mount(dir, "h.vqx", writer.Build());
      ASSERT_TRUE(archive);
      EXPECT_TRUE(archive->IsCompressed("big.bin"));
      EXPECT_FALSE(Ref<ICompressedFile>(archive->OpenCompressed("big.bin")));
      EXPECT_FALSE(LoadTextFile(archive.get(), "big.bin"));
    }
  }
}

TEST(DamagedIndex, LoopingAndSharedFoldersEndTheirListingAndLookups) {
  support::TempDir dir;
  for (int version : {5, 6}) {
    SCOPED_TRACE(version);
    // dir's range covers the whole table, itself included.
    std::string image = Sample(version);
    if (version == 5) Patch5(image, 2, [](VqxEntry5& e) { e.sector = 0; e.unpackedSize = 4; });
    else Patch6(image, 2, [](VqxEntry6& e) { e.sector = 0; e.unpackedSize = 4; });
    Ref<IArchive> archive = Mount(dir, "loop.vqx", image);
    ASSERT_TRUE(archive);
    // Entry 2 now lists entries 0 to 3, itself among them, so each "dir" finds the same folder
    // again. The lookup ends because it takes one step per path part.
    EXPECT_EQ(ReadEntry(archive.get(), "dir/dir/dir/dir/top.txt"), "top");
    EXPECT_LE(archive->EnumFiles().size(), 4u);
    UseEverything(archive.get());
    support::AddFuzzSeed("archive_fuzz", "loop" + std::to_string(version), image);
  }

  // Hundreds of folders that all list the whole table: the listing stops at one visit per entry.
  support::VqxWriter writer(6);
  for (int i = 0; i < 300; ++i) writer.AddFolder("f" + std::to_string(i));
  std::string image = writer.Build();
  // Entry 0 is the root, so the folders are 1 to 300 and the table has 301 entries. Followed
  // without a limit, each folder would open the whole table again.
  for (int i = 1; i <= 300; ++i) Patch6(image, i, [](VqxEntry6& e) { e.sector = 0; e.unpackedSize = 301; });
  Ref<IArchive> archive = Mount(dir, "wide.vqx", image);
  ASSERT_TRUE(archive);
  EXPECT_TRUE(archive->EnumFiles().empty());
  EXPECT_TRUE(archive->Exists("f1/f2/f3/f299"));
}

TEST(DamagedIndex, AVersion5FileNamedWithADoubleByteCharacterOpensButListsAsAFolder) {
  support::TempDir dir;
  support::VqxWriter writer(5);
  writer.AddFile("表.txt", "kanji");
  writer.AddFile("plain.txt", "plain");
  Ref<IArchive> archive = Mount(dir, "k.vqx", writer.Build());
  ASSERT_TRUE(archive);
  EXPECT_EQ(ReadEntry(archive.get(), "表.txt"), "kanji");
  std::vector<FileInfo> files = archive->EnumFiles();
  // EnumFiles leaves folders out, so an entry it takes for a folder is missing here although the
  // lookup above opened it.
  ASSERT_EQ(files.size(), 1u);
  EXPECT_STREQ(files[0].path, "plain.txt");
}

TEST(DamagedIndex, ListingStopsAtTheDepthLimitAndLookupsStillFind) {
  support::TempDir dir;
  support::VqxWriter writer(6);
  std::string deep;
  for (int i = 0; i < 200; ++i) deep += "a/";
  writer.AddFile(deep + "x", "bottom");
  writer.AddFile("top.txt", "top");
  Ref<IArchive> archive = Mount(dir, "chain.vqx", writer.Build());
  ASSERT_TRUE(archive);
  std::vector<FileInfo> files = archive->EnumFiles();
  // The file under 200 folders is dropped without spoiling the rest, while the lookup below isn't
  // bound by the limit.
  ASSERT_EQ(files.size(), 1u);
  EXPECT_STREQ(files[0].path, "top.txt");
  EXPECT_EQ(ReadEntry(archive.get(), (deep + "x").c_str()), "bottom");
}

TEST(DamagedIndex, ListedPathsAreCutToTheRecord) {
  support::TempDir dir;
  support::VqxWriter writer(6);
  std::string deep;
  for (int i = 0; i < 40; ++i) deep += "folder" + std::to_string(i) + "/";
  writer.AddFile(deep + "leaf.txt", "x");
  Ref<IArchive> archive = Mount(dir, "deep.vqx", writer.Build());
  ASSERT_TRUE(archive);
  std::vector<FileInfo> files = archive->EnumFiles();
  ASSERT_EQ(files.size(), 1u);
  // The 40 folder names make 350 characters (10 of 8 and 30 of 9), so the cut falls inside them:
  // 259 characters and the NUL fill 260. The lookup works from the full path and is unaffected.
  EXPECT_EQ(std::string(files[0].path), deep.substr(0, 259));
  EXPECT_EQ(ReadEntry(archive.get(), (deep + "leaf.txt").c_str()), "x");
}

}  // namespace
}  // namespace archive_test
