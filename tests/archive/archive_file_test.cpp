// Entries as files: positions, reads and duplicates, in a VQX archive and in a folder; folder
// archives and their names; read-only mappings.
#include <gtest/gtest.h>

#include "archive/dir_archive.h"
#include "archive/mapping_file.h"
#include "archive_fixture.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "support/working_folder.h"

namespace archive_test {
namespace {

// Checks that one ten-byte entry behaves the same in a version 6 archive and as a loose file in a
// folder. The EntryFile fixture opens the entry, and its tests then seek, read, duplicate, map and
// wrap it, comparing the results with kText. The remaining tests mount folders directly, to see
// which paths and entry names they accept and which nested archives they open. The last one gives
// CMappingFile a stub file that has no mapping.
const std::string kText = "0123456789";

// The same ten-byte entry in a VQX archive (behind other data) and in a folder.
class EntryFile : public testing::TestWithParam<bool> {
 protected:
  // A failed assertion here keeps the test body from running, so the tests use archive and file
  // without checking them again.
  void SetUp() override {
    if (GetParam()) {
      support::VqxWriter writer(6);
      writer.AddFile("before.bin", NoiseBytes(3000));
      writer.AddFile("dir/ten.txt", kText);
      archive = Mount(dir, "a.vqx", writer.Build());
    } else {
      dir.Write("data/dir/ten.txt", kText);
      archive.reset(OpenDirArchive((dir / "data").c_str()));
    }
    ASSERT_TRUE(archive);
    file.reset(archive->OpenFile("dir/ten.txt"));
    ASSERT_TRUE(file);
  }

  // Members are destroyed in reverse order, so file and archive are released before dir goes. Keep
  // dir first.
  support::TempDir dir;
  Ref<IArchive> archive;
  Ref<IArchiveFile> file;
};

TEST_P(EntryFile, StartsAtPositionZeroWhateverItsOffsetInTheContainer) {
  EXPECT_EQ(file->GetSize(), kText.size());
  EXPECT_EQ(file->Tell(), 0);
  // The raw position counts from the start of the container: above zero behind before.bin, zero
  // for the loose file. Tell counts from the start of the entry in both.
  EXPECT_EQ(file->GetRawPosition() > 0, GetParam());
}

TEST_P(EntryFile, SeeksWithinTheEntryOnly) {
  struct Case {
    std::int64_t from;  // position before the seek
    std::int64_t offset;
    int origin;
    std::int64_t result;  // -1: fails and the position stays
  };
  // Origin 0 counts from the start, 1 from the current position and 2 from the last byte, not from
  // one past it: offset 0 gives 9 and offset -9 gives 0. Only results 0 to 9 are accepted, so 3 +
  // 7 = 10 fails. INT64_MAX added to position 3 would overflow a signed sum, and must fail as
  // well.
  const Case cases[] = {
      {3, 0, 0, 0},   {3, 9, 0, 9},  {3, 10, 0, -1}, {3, -1, 0, -1}, {3, 11, 0, -1},
      {3, 2, 1, 5},   {3, -3, 1, 0}, {3, -4, 1, -1}, {3, 6, 1, 9},   {3, 7, 1, -1},
      {3, 0, 2, 9},   {3, -9, 2, 0}, {3, 1, 2, -1},  {3, -10, 2, -1}, {3, 0, 3, -1},
      {3, INT64_MAX, 1, -1}, {3, INT64_MIN, 2, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset << " from origin " << c.origin);
    ASSERT_EQ(file->Seek(c.from, 0), c.from);
    EXPECT_EQ(file->Seek(c.offset, c.origin), c.result);
    EXPECT_EQ(file->Tell(), c.result < 0 ? c.from : c.result);
  }
}

TEST_P(EntryFile, ReadsStopAtTheEndOfTheEntry) {
  char buffer[32] = {};
  ASSERT_EQ(file->Seek(7, 0), 7);
  EXPECT_EQ(file->Read(buffer, sizeof buffer), 3u);
  EXPECT_EQ(std::string(buffer, 3), "789");
  // Reading can leave the position at 10, one past the last byte, which Seek itself refuses to
  // reach.
  EXPECT_EQ(file->Tell(), 10);
  EXPECT_EQ(file->Read(buffer, sizeof buffer), 0u);  // at the end
  ASSERT_EQ(file->Seek(0, 0), 0);
  EXPECT_EQ(file->Read(buffer, 4), 4u);
  EXPECT_EQ(std::string(buffer, 4), "0123");
}

TEST_P(EntryFile, TwoHandlesOnOneEntryReadIndependently) {
  Ref<IArchiveFile> other(archive->OpenFile("dir/ten.txt"));
  ASSERT_TRUE(other);
  char a[4], b[4];
  ASSERT_EQ(file->Read(a, 4), 4u);
  // If the handles shared a position, this read would return "45" after the four bytes taken
  // through file.
  ASSERT_EQ(other->Read(b, 2), 2u);
  EXPECT_EQ(std::string(a, 4), "0123");
  EXPECT_EQ(std::string(b, 2), "01");
  EXPECT_EQ(file->Tell(), 4);
  EXPECT_EQ(other->Tell(), 2);
}

TEST_P(EntryFile, DuplicatesStandWhereTheOriginalStands) {
  for (std::int64_t position : {0, 6, 10}) {
    SCOPED_TRACE(position);
    file->Seek(0, 0);
    char skip[10];
    // The position is reached by reading because Seek rejects 10, the end of the entry.
    file->Read(skip, static_cast<std::uint64_t>(position));
    Ref<IArchiveFile> copy(file->Duplicate());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Tell(), position);
    // A handle of its own is what lets the copy read to the end while the original stays where it
    // was.
    EXPECT_NE(copy->GetHandle(), file->GetHandle());
    char rest[10];
    EXPECT_EQ(copy->Read(rest, 10), static_cast<std::uint64_t>(10 - position));
    EXPECT_EQ(file->Tell(), position);  // the original did not move
  }
}

TEST_P(EntryFile, MapsTheEntryReadOnlyAndOnlyTheEntry) {
  Ref<IMappingFile> mapping(archive->OpenMapping("dir/ten.txt"));
  ASSERT_TRUE(mapping);
  EXPECT_EQ(mapping->GetSize(), kText.size());
  // A size of 0 maps from the offset to the end of the entry, here ten bytes.
  const char* whole = static_cast<const char*>(mapping->MapView(0, 0));
  ASSERT_TRUE(whole);
  EXPECT_EQ(std::string(whole, 10), kText);
  const char* tail = static_cast<const char*>(mapping->MapView(4, 3));
  ASSERT_TRUE(tail);
  EXPECT_EQ(std::string(tail, 3), "456");
  // 8 + 3 = 11 runs one byte over the ten, and the view is refused rather than shortened.
  EXPECT_FALSE(mapping->MapView(8, 3));   // past the entry
  EXPECT_FALSE(mapping->MapView(11, 0));  // starts past it
  Ref<IMappingFile> copy(mapping->Duplicate());
  ASSERT_TRUE(copy);
  EXPECT_EQ(std::string(static_cast<const char*>(copy->MapView(0, 0)), 10), kText);
  EXPECT_FALSE(archive->OpenMapping("missing"));

  void* object = nullptr;
  EXPECT_EQ(mapping->QueryInterface(IID_IArchiveFile, &object), S_OK);
  ASSERT_TRUE(object);
  EXPECT_EQ(static_cast<IArchiveFile*>(object)->GetSize(), kText.size());
  static_cast<IUnknown*>(object)->Release();
}

TEST_P(EntryFile, TheCompressedViewHandsOutTheWrappedFile) {
  Ref<ICompressedFile> whole(archive->OpenCompressed("dir/ten.txt"));
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->GetSize(), kText.size());
  EXPECT_EQ(whole->GetStoredSize(), kText.size());
  void* object = nullptr;
  ASSERT_EQ(whole->QueryInterface(IID_IArchiveFile, &object), S_OK);
  // QueryInterface returned a counted reference, and the Ref takes it over. That leaves object
  // free to be reused below.
  Ref<IArchiveFile> wrapped(static_cast<IArchiveFile*>(object));
  EXPECT_NE(static_cast<void*>(wrapped.get()), static_cast<void*>(whole.get()));
  EXPECT_EQ(wrapped->GetSize(), kText.size());
  EXPECT_EQ(whole->QueryInterface(IID_IMappingFile, &object), E_NOINTERFACE);
}

TEST_P(EntryFile, OpenedObjectsKeepWhatTheyWrapAlive) {
  Ref<ICompressedFile> whole(archive->OpenCompressed("dir/ten.txt"));
  Ref<IMappingFile> mapping(archive->OpenMapping("dir/ten.txt"));
  ASSERT_TRUE(whole);
  ASSERT_TRUE(mapping);
  archive.reset();  // the opened entries hold the container from here on

  char bytes[10];
  ASSERT_EQ(file->Seek(0, 0), 0);
  EXPECT_EQ(file->Read(bytes, sizeof bytes), sizeof bytes);
  EXPECT_EQ(std::string(bytes, sizeof bytes), kText);
  Ref<IArchiveFile> copy(file->Duplicate());  // reopens through the owner
  ASSERT_TRUE(copy);
  void* owner = nullptr;
  ASSERT_EQ(file->QueryInterface(IID_IArchive, &owner), S_OK);
  Ref<IArchive> container(static_cast<IArchive*>(owner));
  EXPECT_TRUE(container->Exists("dir/ten.txt"));

  file.reset();  // the wrappers hold their own archive files
  // ReadAll is given no buffer length, so the buffer must already have GetSize bytes.
  std::string out(whole->GetSize(), '\0');
  EXPECT_EQ(whole->ReadAll(out.data()), kText.size());
  EXPECT_EQ(out, kText);
  const char* view = static_cast<const char*>(mapping->MapView(0, 0));
  ASSERT_TRUE(view);
  EXPECT_EQ(std::string(view, 10), kText);
}

INSTANTIATE_TEST_SUITE_P(Containers, EntryFile, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Vqx" : "Folder"; });

// A slash is added only where the path does not already end in a separator. A trailing backslash
// counts as one and is kept as written.
TEST(DirArchive, KeepsOneFolderPathWithOrWithoutTheTrailingSeparator) {
  support::TempDir dir;
  dir.Write("script/data/a.txt", "a");
  std::string folder = dir / "script/data";
  for (const std::string& path : {folder, folder + "/"}) {
    IArchive* archive = OpenDirArchive(path.c_str());
    ASSERT_TRUE(archive);
    EXPECT_EQ(static_cast<CDirArchive*>(archive)->GetDirectory(), folder + "/");
    EXPECT_EQ(ReadEntry(archive, "a.txt"), "a");
    archive->Release();
  }
  Ref<IArchive> backslash(OpenDirArchive((folder + "\\").c_str()));
  ASSERT_TRUE(backslash);
  EXPECT_EQ(static_cast<CDirArchive*>(backslash.get())->GetDirectory(), folder + "\\");
  EXPECT_FALSE(Ref<IArchive>(OpenDirArchive((dir / "missing").c_str())));
  EXPECT_FALSE(Ref<IArchive>(OpenDirArchive((folder + "/a.txt").c_str())));  // a file is no folder
}

TEST(DirArchive, TheCurrentFolderMounts) {
  support::TempDir dir;
  dir.Write("system.vqx", "x");
  dir.Write("Script/Start.txt", "start");
  // The relative paths below resolve against this folder, so it has to be set before they are
  // opened. Being declared after dir, it is also destroyed before dir.
  support::WorkingFolder working(dir.Path());
  for (const char* path : {".", "./", ".\\"}) {
    SCOPED_TRACE(path);
    Ref<IArchive> archive(OpenDirArchive(path));
    ASSERT_TRUE(archive);
    EXPECT_TRUE(archive->Exists("system.vqx"));
    EXPECT_EQ(ReadEntry(archive.get(), "script\\start.txt"), "start");
    EXPECT_FALSE(archive->Exists("../system.vqx"));
  }
}

TEST(DirArchive, ResolvesNamesLikeTheGameWritesThemAndNeverLeavesTheFolder) {
  support::TempDir dir;
  // This file really exists beside data, so the null results for the names leading to it show a
  // refusal and not a missing file. "Script/../../secret.txt", for example, goes down one level
  // and up two, which ends exactly here.
  dir.Write("secret.txt", "secret");
  dir.Write("data/Script/Start.TXT", "start");
  dir.Write(platform::Cp932ToUtf8("data/日本語/名前.txt"), "japanese");  // literals are Shift-JIS
  // The table keeps only the pointer from c_str(), so this string must outlive it.
  const std::string absolute = dir / "secret.txt";
  Ref<IArchive> archive(OpenDirArchive((dir / "data").c_str()));
  ASSERT_TRUE(archive);
  struct Case {
    const char* name;
    const char* content;
    bool exists;
  };
  const Case cases[] = {
      {"Script/Start.TXT", "start", true},
      {"script\\start.txt", "start", true},
      {"日本語/名前.txt", "japanese", true},  // Shift-JIS names of UTF-8 files
      {"Script", "<null>", true},             // a folder exists but never opens as a file
      {"../secret.txt", "<null>", false},
      {"Script/../../secret.txt", "<null>", false},
      {absolute.c_str(), "<null>", false},
      {"C:secret.txt", "<null>", false},
      {"", "<null>", false},
      {"missing.txt", "<null>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadEntry(archive.get(), c.name), c.content);
    EXPECT_EQ(archive->Exists(c.name), c.exists);
    EXPECT_EQ(LoadEntry(archive.get(), c.name), c.content);
    EXPECT_FALSE(archive->IsCompressed(c.name));
  }
  // A folder archive lists nothing even though it holds files, so an empty list does not mean an
  // empty folder.
  EXPECT_TRUE(archive->EnumFiles().empty());
}

TEST(DirArchive, ReadsANestedArchiveAsVersion6) {
  support::TempDir dir;
  support::VqxWriter six(6);
  six.AddFile("in.txt", "inside");
  support::VqxWriter five(5);
  five.AddFile("in.txt", "inside");
  // dir.Write creates the file empty and returns its path, which WriteTo then uses for the
  // archive.
  six.WriteTo(dir.Write("data/six.vqx", ""));
  five.WriteTo(dir.Write("data/five.vqx", ""));
  Ref<IArchive> archive(OpenDirArchive((dir / "data").c_str()));
  Ref<IArchive> nested(archive->OpenArchive("six.vqx"));
  ASSERT_TRUE(nested);
  EXPECT_EQ(LoadEntry(nested.get(), "in.txt"), "inside");
  EXPECT_FALSE(Ref<IArchive>(archive->OpenArchive("five.vqx")));
  EXPECT_FALSE(Ref<IArchive>(archive->OpenArchive("missing.vqx")));
  // The path leads back to an archive that opens by its plain name, but it leaves the folder on
  // the way and is refused.
  EXPECT_FALSE(Ref<IArchive>(archive->OpenArchive("../data/six.vqx")));
}

// An archive file that cannot be mapped, as a handle without mapping support would be.
class UnmappableFile : public CComImpl<IArchiveFile> {
 public:
  HRESULT QueryInterface(const IID& iid, void** object) override {
    return QueryOwnInterface<IArchiveFile>(this, iid, IID_IArchiveFile, object);
  }
  // Ten bytes keep a view at offset 0 within the file, so the lack of a mapping is what makes it
  // fail.
  std::uint64_t GetSize() override { return 10; }
  std::int64_t Seek(std::int64_t offset, int) override { return offset; }
  std::int64_t Tell() override { return 0; }
  std::uint64_t Read(void*, std::uint64_t) override { return 0; }
  IArchiveFile* Duplicate() override { return nullptr; }
  platform::File* GetHandle() override { return nullptr; }
  std::int64_t GetRawPosition() override { return 0; }
  std::unique_ptr<platform::FileMapping> CreateMapping() override { return nullptr; }
  platform::MappedView MapView(platform::FileMapping&, std::uint64_t, std::uint32_t) override { return {}; }
  void UnmapView(const platform::MappedView&) override {}
};

TEST(MappingFile, WithoutAMappingReportsTheAssertionAndMapsNothing) {
  auto* file = new UnmappableFile;
  Ref<IMappingFile> mapping(new CMappingFile(file));
  // This gives up the creator's reference. The mapping is used afterwards, so it must hold one of
  // its own.
  file->Release();
  // Capturing starts after the mapping object is built, so the text found below comes from MapView
  // and not from the constructor. The message is matched literally, number included.
  platform::DebugCapture capture;
  EXPECT_FALSE(mapping->MapView(0, 0));
  EXPECT_NE(capture.Text().find("m_hMap!=NULL, file archive, line 565"), std::string::npos) << capture.Text();
  EXPECT_FALSE(mapping->Duplicate());
}

}  // namespace
}  // namespace archive_test
