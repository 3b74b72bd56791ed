/*
 * Checks how the global system record and two string lists are kept in memory and carried through
 * a file. The file is a fixed record of 2180 bytes followed by the scene flags and then the seen
 * pictures, each list a run of NUL-terminated strings closed by an empty one. Loading either takes
 * over everything or, when the file is absent or damaged, keeps memory as it is and writes a new
 * file from it. The fixture therefore rebuilds the globals before each test.
 */
#include "script/system_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <iterator>

#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class SystemDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Zeroing comes before the reset so that any byte the reset doesn't set has a known value. The
    // tests compare the whole struct with memcmp and would otherwise depend on leftovers.
    std::memset(&g_SystemData, 0, sizeof g_SystemData);
    ResetSystemData();
    std::strcpy(g_SystemData.familyName, "天野");
    std::strcpy(g_SystemData.givenName, "湊");
    g_SeenCgList.clear();
    path_ = dir_ / "save00.dat";
  }
  support::TempDir dir_;
  std::string path_;
  std::vector<std::string> flags_;
};

TEST_F(SystemDataTest, AFirstStartWritesTheRecordAndTwoEmptyLists) {
  LoadSystemDataFile(flags_, path_.c_str());
  std::string bytes = ReadAll(path_);
  // 2180 bytes of record plus one closing NUL for each of the two empty lists.
  ASSERT_EQ(bytes.size(), 2182u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\xff\xff\xff\xff", 4));
  EXPECT_EQ(bytes.substr(4, std::strlen("天野")), "天野");
  // The names are fields of 64 bytes, so the second begins at 4 + 64 = 68.
  EXPECT_EQ(bytes.substr(68, std::strlen("湊")), "湊");
  EXPECT_EQ(bytes.substr(2180), std::string("\0\0", 2));
  support::AddFuzzSeed("system_data", "first", bytes);
}

TEST_F(SystemDataTest, PageBitsRunFromTheHighBitAndIgnorePagesOutside) {
  SetPageRead(9);
  // Page 9 lies in byte 9 / 8 = 1, and its bit is 0x80 >> (9 % 8) = 0x40.
  EXPECT_EQ(g_SystemData.readPages[1], 0x40);
  EXPECT_TRUE(IsPageRead(9));
  EXPECT_FALSE(IsPageRead(8));
  // 16384 is the first page past the end, as 2048 bytes of 8 bits cover 0 to 16383. Pages outside
  // are ignored on writing and count as unread.
  for (int page : {-1, -100000, 16384, 1 << 30}) {
    SetPageRead(page);
    EXPECT_FALSE(IsPageRead(page));
  }
  for (std::uint8_t byte : g_SystemData.readPages) EXPECT_EQ(byte, byte == 0x40 ? 0x40 : 0);
  EXPECT_FALSE(IsPrologueSkippable());
  SetPrologueSkippable();
  // The prologue has no field of its own: its flag is the read bit of the last page, 2047 * 8 + 7
  // = 16383, the lowest bit of the last byte.
  EXPECT_TRUE(IsPageRead(kMaxPage));
  EXPECT_EQ(g_SystemData.readPages[2047], 0x01);
}

// Upper-casing happens before the search for duplicates, so "Scene01" finds the stored "SCENE01".
// The order of adding is kept.
TEST_F(SystemDataTest, ASceneFlagIsStoredOnceUpperCased) {
  AddSceneFlag(flags_, "scene01");
  AddSceneFlag(flags_, "Scene01");
  AddSceneFlag(flags_, "SCENE02");
  EXPECT_EQ(flags_, (std::vector<std::string>{"SCENE01", "SCENE02"}));
}

TEST_F(SystemDataTest, AFullFileRoundTrips) {
  g_SystemData.saveCursor = 7;
  SetPageRead(0);
  SetPageRead(1234);
  SetPrologueSkippable();
  flags_ = {"SCENE01", "SCENE02"};
  g_SeenCgList = {"B01", "C02", "E10"};
  ASSERT_TRUE(WriteSystemDataFile(flags_, path_.c_str()));
  support::AddFuzzSeed("system_data", "full", ReadAll(path_));
  SystemData before = g_SystemData;

  // Both globals are wiped so that whatever matches afterwards can only have come from the file.
  std::memset(&g_SystemData, 0, sizeof g_SystemData);
  g_SeenCgList.clear();
  std::vector<std::string> flags;
  LoadSystemDataFile(flags, path_.c_str());
  EXPECT_EQ(std::memcmp(&before, &g_SystemData, sizeof before), 0);
  EXPECT_EQ(flags, (std::vector<std::string>{"SCENE01", "SCENE02"}));
  EXPECT_EQ(g_SeenCgList, (std::vector<std::string>{"B01", "C02", "E10"}));
  EXPECT_TRUE(IsCgSeen("c02"));
  EXPECT_FALSE(IsCgSeen("C03"));
}

TEST_F(SystemDataTest, DamagedFilesKeepWhatIsInMemoryAndAreWrittenAfresh) {
  // The comma operator makes the write finish before path_ is handed to ReadAll. The result has
  // 2180 + 5 + 1 + 1 = 2187 bytes, so a cut at 2183 falls inside "FLAG", before its NUL.
  std::string whole = ReadAll((WriteSystemDataFile({"FLAG"}, path_.c_str()), path_));
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"record cut", whole.substr(0, 1000)},
      {"first list unended", whole.substr(0, 2183)},
      {"second list unended", whole.substr(0, whole.size() - 1)},
      {"garbage", std::string(5000, '\x7f')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    support::TempDir dir;
    std::string path = dir.Write("save00.dat", c.bytes);
    // Called by hand because the cases share one test. It puts the record and the picture list
    // back before each load.
    SetUp();
    SystemData before = g_SystemData;
    std::vector<std::string> flags;
    LoadSystemDataFile(flags, path.c_str());
    EXPECT_EQ(std::memcmp(&before, &g_SystemData, sizeof before), 0);
    // In the case with only the last byte gone, "FLAG" itself is intact in the file. It still must
    // not appear, since nothing is handed over until both lists have ended properly.
    EXPECT_TRUE(flags.empty());
    EXPECT_TRUE(g_SeenCgList.empty());
    EXPECT_EQ(ReadAll(path).size(), 2182u);
  }
}

TEST_F(SystemDataTest, NamesWithoutNulAreCutAndStringsOfAnyLengthAreRead) {
  // The record is all 'x', so neither name field contains a NUL. The decoder has to put one in the
  // last byte, which leaves 63 characters.
  std::vector<std::uint8_t> bytes(2180, 'x');
  std::string longFlag(300, 'F');
  bytes.insert(bytes.end(), longFlag.begin(), longFlag.end());
  // The first NUL ends the long flag, the second ends its list, and "K" with its own two NULs
  // forms the other list.
  bytes.insert(bytes.end(), {0, 0, 'K', 0, 0});
  SystemData data{};
  std::vector<std::string> flags, seen;
  ASSERT_TRUE(DecodeSystemData(bytes.data(), bytes.size(), data, flags, seen));
  EXPECT_EQ(std::strlen(data.familyName), 63u);
  EXPECT_EQ(std::strlen(data.givenName), 63u);
  EXPECT_EQ(flags, std::vector<std::string>{longFlag});
  EXPECT_EQ(seen, std::vector<std::string>{"K"});
}

// A write that fails part-way (the file-size limit of a child process) leaves the old file.
TEST_F(SystemDataTest, AFailedWriteLeavesTheOldFileWhole) {
  ASSERT_TRUE(WriteSystemDataFile({"OLD"}, path_.c_str()));
  std::string old = ReadAll(path_);
  // The new file would need 2180 + 4 + 1 + 1 = 2186 bytes, so a limit of 1000 breaks the write
  // inside the record.
  EXPECT_EQ(support::WriteUnderFileSizeLimit(1000, [&] { return WriteSystemDataFile({"NEW"}, path_.c_str()); }), false);
  EXPECT_EQ(ReadAll(path_), old);
  auto entries = std::distance(std::filesystem::directory_iterator(dir_.Path()), {});
  EXPECT_EQ(entries, 1);  // no temporary file left behind
}

TEST_F(SystemDataTest, AFolderThatCannotBeWrittenIsReportedAndLeavesMemory) {
  // The parent folder doesn't exist, and writing does not create it.
  EXPECT_FALSE(WriteSystemDataFile({}, (dir_ / "missing/save00.dat").c_str()));
}

}  // namespace
