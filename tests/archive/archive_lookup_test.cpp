// Mounting VQX archives and looking names up: both versions, plain and scrambled, answer the
// same table; where the versions differ the table says so.
#include <gtest/gtest.h>

#include "archive/archive5.h"
#include "archive/archive6.h"
#include "archive/compressed_file.h"
#include "archive/vqx_format.h"
#include "archive_fixture.h"
#include "platform/debug_output.h"

namespace archive_test {
namespace {

// Builds one sample tree in several layouts of version and flags and expects the same answers from
// each, apart from the differences written into the tests. VqxLookup mounts the tree and checks
// lookups, nested archives, listing order, reference handling and compression. Separate tests
// cover the scrambling routines, the choice of class when an archive or entry is opened, the files
// that must be refused, and the names the writer rejects.
struct Layout {
  int version;
  std::uint8_t flags;
};

// GoogleTest finds this by its name and argument type when it prints a parameter. The flags are
// widened to int because a uint8_t would print as a character.
void PrintTo(const Layout& layout, std::ostream* out) { *out << "version " << layout.version << " flags " << int{layout.flags}; }

// Layout{5, 0} becomes "V5Plain", and version 6 with both flags "V6ScrambledLzss". The names must
// differ within the suite and hold only letters, digits and underscores.
std::string LayoutName(const testing::TestParamInfo<Layout>& info) {
  return "V" + std::to_string(info.param.version) + ((info.param.flags & kVqxFlagScrambled) ? "Scrambled" : "Plain") +
         ((info.param.flags & kVqxFlagLzss) ? "Lzss" : "");
}

// The order of these calls is the index order that the listing test expects, so a new entry must
// be added there too.
support::VqxWriter SampleTree(const Layout& layout) {
  support::VqxWriter writer(layout.version, layout.flags);
  writer.AddFile("top.txt", "top");
  writer.AddFile("script/Readme.txt", "readme", true);
  writer.AddFile("script/data/Start.txt", "start");
  // Exactly 20 bytes, the longest name version 5 can hold.
  writer.AddFile("ABCDEFGHIJKLMNOPQRST", "twenty");
  // In Shift-JIS the second byte of 表 is 5C, the code of the backslash. A lookup that split names
  // byte by byte would cut this one in two.
  writer.AddFile("a表/f.txt", "trail 5C folder");
  writer.AddFile("b表.txt", "trail 5C file");
  writer.AddFolder("empty");
  // The nested archive takes the layout of the outer one, because an archive of another version
  // would not open from inside it.
  support::VqxWriter inner(layout.version, layout.flags);
  inner.AddFile("x/y.txt", "nested");
  writer.AddArchive("inner.vqx", inner);
  return writer;
}

class VqxLookup : public testing::TestWithParam<Layout> {
 protected:
  void SetUp() override {
    std::string image = SampleTree(GetParam()).Build();
    support::AddFuzzSeed("archive_fuzz", "sample" + std::to_string(GetParam().version) + "_" + std::to_string(GetParam().flags), image);
    archive = Mount(dir, "sample.vqx", image);
  }
  bool V5() const { return GetParam().version == 5; }

  support::TempDir dir;
  Ref<IArchive> archive;
};

// The content is shared by both versions, and only Exists has a column for each, since the
// versions differ on folder names alone.
struct LookupCase {
  const char* name;
  const char* content;  // what OpenFile reads; "<null>" when it does not open
  bool exists5, exists6;
};

TEST_P(VqxLookup, AnswersTheTableOfLookups) {
  ASSERT_TRUE(archive);
  // A drive part is dropped here, whereas a folder archive refuses a name such as "C:secret.txt".
  const LookupCase cases[] = {
      {"top.txt", "top", true, true},
      {"TOP.TXT", "top", true, true},
      {"script/data/Start.txt", "start", true, true},
      {"SCRIPT\\DATA\\start.TXT", "start", true, true},
      {"script\\data/Start.txt", "start", true, true},
      {"C:script/data/Start.txt", "start", true, true},  // a drive part is dropped
      {"/top.txt", "<null>", false, false},              // the empty first component is no folder
      {"script//data/Start.txt", "<null>", false, false},
      {"script/data/", "<null>", false, false},
      {"missing.txt", "<null>", false, false},
      {"script/missing/Start.txt", "<null>", false, false},
      {"top.txt/Start.txt", "<null>", false, false},  // a file is no folder
      {"a表/f.txt", "trail 5C folder", true, true},
      {"b表.txt", "trail 5C file", true, true},
      // A folder's own name: version 6 finds the folder entry, version 5 compares the stored
      // bytes with their folder flag; neither opens it as a file.
      {"script", "<null>", false, true},
      {"script/data", "<null>", false, true},
      {"empty", "<null>", false, true},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadEntry(archive.get(), c.name), c.content);
    EXPECT_EQ(archive->Exists(c.name), V5() ? c.exists5 : c.exists6);
    // OpenCompressed must succeed for exactly the names OpenFile can read. A folder gives null
    // even in version 6, where Exists finds it.
    EXPECT_EQ(Ref<ICompressedFile>(archive->OpenCompressed(c.name)) != nullptr, std::string(c.content) != "<null>");
  }
}

TEST_P(VqxLookup, AVersion5RequestOver20BytesFindsItsFirst20) {
  const char* request = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // Version 5 cuts the 26 letters after T and so meets the stored name. Version 6 compares the
  // full request and finds nothing.
  EXPECT_EQ(ReadEntry(archive.get(), request), V5() ? "twenty" : "<null>");
  EXPECT_EQ(ReadEntry(archive.get(), "ABCDEFGHIJKLMNOPQRST"), "twenty");
}

TEST_P(VqxLookup, NestedArchiveReadsAtTheSumOfTheOffsets) {
  Ref<IArchive> inner(archive->OpenArchive("inner.vqx"));
  ASSERT_TRUE(inner);
  EXPECT_EQ(ReadEntry(inner.get(), "x/y.txt"), "nested");

  // Offsets in a listing count from the start of their own archive. If inner.vqx stood at 500 and
  // its entry at 60, the raw position would be 560.
  std::uint64_t outerOffset = 0, innerOffset = 0;
  for (const FileInfo& info : archive->EnumFiles())
    if (std::string(info.path) == "inner.vqx") outerOffset = info.offset;
  for (const FileInfo& info : inner->EnumFiles())
    if (std::string(info.path) == "x/y.txt") innerOffset = info.offset;
  // Zero would mean that the listing did not contain the path, and the sum below would prove
  // nothing.
  ASSERT_NE(outerOffset, 0u);
  ASSERT_NE(innerOffset, 0u);
  Ref<IArchiveFile> file(inner->OpenFile("x/y.txt"));
  EXPECT_EQ(file->GetRawPosition(), static_cast<std::int64_t>(outerOffset + innerOffset));
  EXPECT_EQ(file->Tell(), 0);

  EXPECT_FALSE(archive->OpenArchive("top.txt"));  // not an archive
  EXPECT_FALSE(archive->OpenArchive("script"));   // a folder
  EXPECT_FALSE(archive->OpenArchive("missing.vqx"));
}

// The files of script come before the 20-letter name because the folder was added before it. The
// empty folder adds no line, and inner.vqx is listed as one file without its contents.
TEST_P(VqxLookup, ListsEveryFileInIndexOrderWithFoldersInPlace) {
  std::vector<std::string> paths;
  for (const FileInfo& info : archive->EnumFiles()) paths.push_back(info.path);
  // Depth first through the index: each folder's files where the folder stands among its siblings.
  std::vector<std::string> expected = {"top.txt", "script/Readme.txt", "script/data/Start.txt",
                                       "ABCDEFGHIJKLMNOPQRST", "a表/f.txt", "b表.txt", "inner.vqx"};
  EXPECT_EQ(paths, expected);
}

TEST_P(VqxLookup, DuplicateAndQueryInterfaceHandOutTheSameContainer) {
  IArchive* same = archive->Duplicate();
  EXPECT_EQ(same, archive.get());
  // Duplicate returned the same object with one more reference, which is given back here. An
  // archive file's Duplicate, in contrast, makes a new object.
  same->Release();
  EXPECT_EQ(ReadEntry(archive.get(), "top.txt"), "top");  // still open

  void* object = nullptr;
  EXPECT_EQ(archive->QueryInterface(IID_IUnknown, &object), S_OK);
  EXPECT_EQ(object, archive.get());
  static_cast<IUnknown*>(object)->Release();
  EXPECT_EQ(archive->QueryInterface(IID_IArchiveFile, &object), E_NOINTERFACE);
  // A refused interface also clears the pointer, which until then still held the earlier result.
  EXPECT_EQ(object, nullptr);

  Ref<IArchiveFile> file(archive->OpenFile("top.txt"));
  EXPECT_EQ(file->QueryInterface(IID_IArchive, &object), S_OK);
  EXPECT_EQ(object, archive.get());
  static_cast<IUnknown*>(object)->Release();
}

TEST_P(VqxLookup, CompressionIsReportedForCompressedFilesOnly) {
  EXPECT_TRUE(archive->IsCompressed("script/Readme.txt"));
  EXPECT_FALSE(archive->IsCompressed("top.txt"));
  EXPECT_FALSE(archive->IsCompressed("script"));
  EXPECT_FALSE(archive->IsCompressed("missing.txt"));
  // Loading unpacks the entry, so the caller gets the plain text whatever IsCompressed says.
  EXPECT_EQ(LoadEntry(archive.get(), "script/Readme.txt"), "readme");
}

INSTANTIATE_TEST_SUITE_P(Layouts, VqxLookup,
                         testing::Values(Layout{5, 0}, Layout{5, kVqxFlagScrambled}, Layout{6, 0},
                                         Layout{6, kVqxFlagScrambled}, Layout{6, kVqxFlagScrambled | kVqxFlagLzss}),
                         LayoutName);

TEST(VqxScrambling, ScrambledTablesHoldNoNameInTheClear) {
  for (int version : {5, 6}) {
    std::string plain = SampleTree({version, 0}).Build();
    std::string scrambled = SampleTree({version, kVqxFlagScrambled}).Build();
    // Finding the name in the plain image shows that the search works, so its absence from the
    // scrambled one means something. The equal sizes show that scrambling changes bytes without
    // adding any.
    EXPECT_NE(plain.find("Readme.txt"), std::string::npos);
    EXPECT_EQ(scrambled.find("Readme.txt"), std::string::npos);
    EXPECT_EQ(plain.size(), scrambled.size());
  }
}

TEST(VqxScrambling, RunsStartAtTheSeedsAndUndoThemselves) {
  // Running over zeros makes the pattern itself visible: byte i of an entry becomes the seed plus
  // i, wrapped to 8 bits, and the count restarts at the next entry. A second run brings back the
  // zeros, so one routine serves both directions.
  std::uint8_t entries[2 * kVqxEntry5Size] = {};
  UnscrambleEntries5(entries, sizeof entries);
  EXPECT_EQ(entries[0], kVqxEntrySeed5);
  EXPECT_EQ(entries[31], static_cast<std::uint8_t>(kVqxEntrySeed5 + 31));
  EXPECT_EQ(entries[32], kVqxEntrySeed5);  // each entry starts again
  UnscrambleEntries5(entries, sizeof entries);
  EXPECT_EQ(entries[31], 0);

  std::uint8_t entries6[2 * kVqxEntry6Size] = {};
  UnscrambleEntries6(entries6, sizeof entries6);
  EXPECT_EQ(entries6[0], kVqxEntrySeed6);
  EXPECT_EQ(entries6[15], static_cast<std::uint8_t>(kVqxEntrySeed6 + 15));
  EXPECT_EQ(entries6[16], kVqxEntrySeed6);

  // The name table counts down instead: the third byte is the seed minus 2.
  std::uint8_t names[3] = {};
  UnscrambleNames6(names, sizeof names);
  EXPECT_EQ(names[0], kVqxNameSeed6);
  EXPECT_EQ(names[2], static_cast<std::uint8_t>(kVqxNameSeed6 - 2));
}

TEST(VqxOpen, PicksTheClassByTheCompressionTheHeaderNames) {
  support::TempDir dir;
  // The flags belong to the archive and compress to the single entry. An uncompressed entry is
  // therefore "flat" even where the header names LZSS, and the flag decides only between "zip" and
  // "egg" in version 6.
  struct Case {
    int version;
    std::uint8_t flags;
    bool compress;
    const char* expected;
  };
  const Case cases[] = {
      {5, 0, false, "flat"}, {5, 0, true, "zip"}, {5, kVqxFlagLzss, true, "zip"},  // version 5 ignores bit 1
      {6, 0, false, "flat"}, {6, 0, true, "zip"}, {6, kVqxFlagLzss, true, "egg"},  {6, kVqxFlagLzss, false, "flat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.version) + " " + std::to_string(c.flags) + " " + c.expected);
    support::VqxWriter writer(c.version, c.flags);
    writer.AddFile("f.txt", "some text some text some text", c.compress);
    // The same file name is written again on each pass, after the previous archive was released at
    // the end of its pass.
    Ref<IArchive> archive = Mount(dir, "c.vqx", writer.Build());
    ASSERT_TRUE(archive);
    Ref<ICompressedFile> whole(archive->OpenCompressed("f.txt"));
    ASSERT_TRUE(whole);
    std::string kind = dynamic_cast<CFlatFile*>(whole.get())  ? "flat"
                       : dynamic_cast<CZipFile*>(whole.get()) ? "zip"
                       : dynamic_cast<CEggFile*>(whole.get()) ? "egg"
                                                              : "?";
    EXPECT_EQ(kind, c.expected);
    EXPECT_EQ(LoadEntry(archive.get(), "f.txt"), "some text some text some text");
  }
}

TEST(VqxOpen, DispatchesOnTheVersionByte) {
  support::TempDir dir;
  Ref<IArchive> five = Mount(dir, "5.vqx", SampleTree({5, 0}).Build());
  Ref<IArchive> six = Mount(dir, "6.vqx", SampleTree({6, 0}).Build());
  EXPECT_TRUE(dynamic_cast<CArchive5*>(five.get()));
  EXPECT_TRUE(dynamic_cast<CArchive6*>(six.get()));
  EXPECT_TRUE(Ref<IArchive>(CreateArchive6(dir.Write("again.vqx", SampleTree({6, 0}).Build()).c_str())));
  // Calling a version's own function skips the choice OpenArchive makes, so it has to refuse a
  // file of the other version itself.
  EXPECT_FALSE(Ref<IArchive>(CreateArchive5(dir.Write("wrong.vqx", SampleTree({6, 0}).Build()).c_str())));
}

TEST(VqxOpen, AnotherVersionReportsTheAssertionAndGivesNull) {
  support::TempDir dir;
  std::string image = SampleTree({6, 0}).Build();
  // The version is the second byte of the file. Changing it alone leaves a valid version 6 image
  // that claims to be version 7.
  image[1] = 7;
  platform::DebugCapture capture;
  EXPECT_FALSE(Mount(dir, "7.vqx", image));
  EXPECT_NE(capture.Text().find("未対応のVQX形式"), std::string::npos);
  EXPECT_NE(capture.Text().find("archive, line 1718"), std::string::npos);
}

TEST(VqxOpen, MissingOrTinyFilesGiveNullWithoutAMessage) {
  support::TempDir dir;
  platform::DebugCapture capture;
  EXPECT_FALSE(Ref<IArchive>(OpenArchive((dir / "none.vqx").c_str())));
  EXPECT_FALSE(Mount(dir, "empty.vqx", ""));
  // One byte is too short to contain the version byte at index 1. Such a file counts as no
  // archive, not as an unsupported version, and so nothing is reported.
  EXPECT_FALSE(Mount(dir, "one.vqx", "\x01"));
  EXPECT_FALSE(Ref<IArchive>(OpenArchive(dir.Path().c_str())));  // a folder
  EXPECT_EQ(capture.Text(), "");
}

// PackedFolder covers the opposite case, a version 6 archive inside a version 5 one.
TEST(VqxOpen, ANestedArchiveMustHaveItsParentsVersion) {
  support::TempDir dir;
  support::VqxWriter outer(6);
  support::VqxWriter five(5);
  five.AddFile("a.txt", "a");
  outer.AddArchive("five.vqx", five);
  Ref<IArchive> archive = Mount(dir, "o.vqx", outer.Build());
  ASSERT_TRUE(archive);
  EXPECT_FALSE(Ref<IArchive>(archive->OpenArchive("five.vqx")));
}

}  // namespace
}  // namespace archive_test

namespace archive_test {
namespace {

// The limits are checked in Build, not when the entry is added. A name of 21 bytes is one too
// long, and a folder name starting with a two-byte character is refused, although SampleTree's
// "a表" is accepted. Version 6 takes both kinds at once.
TEST(VqxWriter, RefusesWhatVersion5CannotHold) {
  support::VqxWriter longName(5);
  longName.AddFile("abcdefghijklmnopqrstu", "21 bytes");
  EXPECT_THROW(longName.Build(), std::invalid_argument);
  support::VqxWriter kanjiFolder(5);
  kanjiFolder.AddFile("漢字/a.txt", "a");
  EXPECT_THROW(kanjiFolder.Build(), std::invalid_argument);
  support::VqxWriter six(6);
  six.AddFile("漢字/abcdefghijklmnopqrstu", "a");
  EXPECT_NO_THROW(six.Build());
}

}  // namespace
}  // namespace archive_test
