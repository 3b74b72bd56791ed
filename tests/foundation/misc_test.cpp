/*
 * Checks small foundation helpers against exact results: elapsed time, rectangles, memory swaps,
 * path rebuilding and file access. The timer test replaces the real clock with a manual one, and
 * the file tests work in a temporary folder of their own, so the results don't depend on the
 * machine's time or files.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/file_util.h"
#include "foundation/misc.h"
#include "foundation/timer.h"
#include "platform/clock.h"
#include "support/temp_dir.h"

TEST(Timer, IsElapsedAcrossTheClockWrap) {
  platform::ManualClock clock(0xFFFFFF00u);
  Timer timer;
  EXPECT_EQ(timer.Start(), 0xFFFFFF00u);
  clock.Advance(0xFF);
  EXPECT_FALSE(timer.IsElapsed(0x100));
  clock.Advance(1);  // the counter wraps to 0
  EXPECT_EQ(TimeGetTime(), 0u);
  // Elapsed time has to be an unsigned difference: 0 - 0xFFFFFF00 is 0x100 modulo 2^32, so the
  // limit is met although the time now is smaller than the start.
  EXPECT_TRUE(timer.IsElapsed(0x100));
}

TEST(FindRectAt, RightAndBottomAreExclusive) {
  RECT rects[] = {{0, 0, 10, 10}, {10, 0, 20, 10}};
  EXPECT_EQ(FindRectAt(rects, 2, 9, 9), 0);
  EXPECT_EQ(FindRectAt(rects, 2, 10, 0), 1);  // x = right of the first
  EXPECT_EQ(FindRectAt(rects, 2, 20, 0), -1);
  EXPECT_EQ(FindRectAt(rects, 2, 5, 10), -1);
  EXPECT_EQ(FindRectAt(rects, 0, 5, 5), -1);
}

TEST(MoveRectTo, KeepsTheSize) {
  RECT r{5, 6, 15, 26};
  MoveRectTo(r, -1, 2);
  EXPECT_EQ(r, (RECT{-1, 2, 9, 22}));
}

TEST(SwapMemory, ExchangesWordsAndTheRest) {
  char a[] = "abcdefg", b[] = "1234567";
  // Seven bytes don't fill whole words, so the tail must be swapped too; the NUL at index 7 is
  // outside the count.
  SwapMemory(a, b, 7);
  EXPECT_STREQ(a, "1234567");
  EXPECT_STREQ(b, "abcdefg");
}

// A null part keeps what the path had, an empty one drops it, and other text replaces it. A
// missing dot or directory separator is added: "tmp" gives .tmp, and "dir" gives dir\noext.
TEST(RebuildPath, SplitsAndJoinsLikeTheRunTimeLibrary) {
  struct Case {
    const char* path;
    const char* drive;
    const char* dir;
    const char* name;
    const char* ext;
    const char* expected;
  } cases[] = {
      {"C:\\game\\data\\file.txt", nullptr, nullptr, nullptr, nullptr, "C:\\game\\data\\file.txt"},
      {"C:\\game\\data\\file.txt", nullptr, nullptr, "", "", "C:\\game\\data\\"},
      {"C:\\game\\data\\file.txt", "", "", nullptr, "", "file"},
      {"save/save01.dat", nullptr, nullptr, nullptr, ".bak", "save/save01.bak"},
      {"save/save01.dat", nullptr, nullptr, nullptr, "tmp", "save/save01.tmp"},
      {"a/b.c/name", nullptr, nullptr, nullptr, ".x", "a/b.c/name.x"},
      {"noext", nullptr, "dir", nullptr, nullptr, "dir\\noext"},
      {"D:x.y", nullptr, nullptr, "z", nullptr, "D:z.y"},
      {"\x83\x5C\\file.txt", nullptr, nullptr, "", "", "\x83\x5C\\"},  // trail byte 0x5C is no separator
      {"\x83\x5C.txt", nullptr, nullptr, nullptr, "", "\x83\x5C"},
  };
  for (const Case& c : cases) {
    char out[260];
    RebuildPath(out, sizeof out, c.path, c.drive, c.dir, c.name, c.ext);
    EXPECT_STREQ(out, c.expected) << c.path;
  }
}

TEST(RebuildPath, NeverWritesPastTheBuffer) {
  char out[8];
  std::memset(out, 'Z', sizeof out);
  // Size 6 leaves room for five characters and the NUL, so out[5] is the last byte that may
  // change.
  RebuildPath(out, 6, "folder\\name.ext", nullptr, nullptr, nullptr, nullptr);
  EXPECT_STREQ(out, "folde");
  EXPECT_EQ(out[6], 'Z');
}

TEST(LoadFile, ReadsIntoANewOrABoundedBuffer) {
  support::TempDir dir;
  std::string path = dir.Write("Data/File.bin", "0123456789");
  std::size_t size = 0;
  char* whole = LoadFile(path.c_str(), nullptr, 0, &size);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(std::string(whole, size), "0123456789");
  delete[] whole;

  // The fifth byte lies past the limit of 4; its z shows that no NUL is added after the data.
  char small[5] = {'z', 'z', 'z', 'z', 'z'};
  EXPECT_EQ(LoadFile(path.c_str(), small, 4, &size), small);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(std::string(small, 5), "0123z");

  EXPECT_EQ(LoadFile((dir / "missing").c_str(), nullptr, 0, &size), nullptr);
}

TEST(FileExists, MatchesNamesWithoutCaseAndWithBackslashes) {
  support::TempDir dir;
  dir.Write("Save/Save01.dat", "x");
  EXPECT_TRUE(FileExists((dir.Path() + "\\save\\SAVE01.DAT").c_str()));
  EXPECT_FALSE(FileExists((dir.Path() + "/save/save02.dat").c_str()));
  EXPECT_FALSE(FileExists((dir.Path() + "/save").c_str()));  // a folder is not a file
}

TEST(WholeFiles, WriteThenReadBackAndFailOnlyWhenTheFileCannotBeOpened) {
  support::TempDir dir;
  std::string path = dir / "whole.bin";
  EXPECT_EQ(WriteFileFrom(path.c_str(), "abcd", 4), 1);
  char back[4] = {};
  EXPECT_EQ(ReadFileInto(path.c_str(), back, 4), 1);
  EXPECT_EQ(std::string(back, 4), "abcd");
  EXPECT_EQ(ReadFileInto((dir / "missing").c_str(), back, 4), 0);
  EXPECT_EQ(WriteFileFrom((dir / "no/folder").c_str(), "x", 1), 0);
  std::optional<platform::File> file = OpenFileRead(path.c_str());
  ASSERT_TRUE(file);
  // Origin 2 counts from the end: one byte back in a 4-byte file is position 3.
  EXPECT_EQ(SetFilePointer64(*file, -1, 2), 3);
}
