#include <gtest/gtest.h>

#include <cstdint>

#include "platform/files.h"
#include "support/temp_dir.h"

TEST(ResolveGamePath, MatchesComponentsWithoutCaseAndPrefersAnExactMatch) {
  support::TempDir dir;
  dir.Write("Script/Data/_start.txt", "a");
  dir.Write("Script/Data/File.txt", "upper");
  dir.Write("Script/Data/file.txt", "lower");
  EXPECT_EQ(platform::ResolveGamePath(dir.Path(), "script\\DATA\\_START.TXT"), dir / "Script/Data/_start.txt");
  EXPECT_EQ(platform::ResolveGamePath(dir.Path(), "script/data/file.txt"), dir / "Script/Data/file.txt");
  EXPECT_EQ(platform::ResolveGamePath(dir.Path(), "script/data/new.dat"), dir / "Script/Data/new.dat");
}

TEST(ResolveGamePath, FoldsLettersThatFollowJapaneseCharacters) {
  // On disk the names are UTF-8: "あ" is E3 81 82 there, and 0x82 must not swallow the "b" as
  // a CP932 lead byte would.
  support::TempDir dir;
  dir.Write("\xE3\x81\x82" "b/c.txt", "x");  // あb/c.txt
  EXPECT_EQ(platform::ResolveGamePath(dir.Path(), "あB\\C.TXT"), dir / "\xE3\x81\x82" "b/c.txt");
}

TEST(ResolveGamePath, RefusesNamesThatLeaveTheFolder) {
  for (const char* name : {"/etc/passwd", "\\etc\\passwd", "C:\\x.txt", "..\\x.txt", "a/../../x", "", "/",
                           "a\x81/../x"})  // a lead byte whose "trail" is the separator
    EXPECT_EQ(platform::ResolveGamePath("/tmp", name), std::nullopt) << name;
  // a trail byte 0x5C is part of its character, not a separator
  EXPECT_EQ(platform::ResolveGamePath("", "\x95\x5C.txt"), "\xE8\xA1\xA8.txt");
}

TEST(File, SeeksReadsAndWritesWith64BitPositions) {
  support::TempDir dir;
  platform::File file;
  ASSERT_TRUE(file.Open(dir / "f.bin", platform::File::Mode::Write));
  EXPECT_EQ(file.Write("abcdef", 6), 6);
  const std::int64_t far = std::int64_t{5} << 30;  // past what 32 bits hold; the file stays sparse
  EXPECT_EQ(file.Seek(far, platform::File::Origin::Begin), far);
  EXPECT_EQ(file.Write("z", 1), 1);
  EXPECT_EQ(file.Size(), far + 1);
  file.Close();
  ASSERT_TRUE(file.Open(dir / "f.bin", platform::File::Mode::Write));  // created anew: empty again
  EXPECT_EQ(file.Size(), 0);
  EXPECT_EQ(file.Write("abcdef", 6), 6);
  file.Close();
  ASSERT_TRUE(file.Open(dir / "f.bin", platform::File::Mode::Read));
  EXPECT_EQ(file.Size(), 6);
  EXPECT_EQ(file.Seek(-2, platform::File::Origin::End), 4);
  char buffer[8] = {};
  EXPECT_EQ(file.Read(buffer, 8), 2);
  EXPECT_STREQ(buffer, "ef");
  EXPECT_EQ(file.Seek(-1, platform::File::Origin::Begin), -1);
  EXPECT_EQ(file.Tell(), 6);
  EXPECT_FALSE(platform::File().Open(dir.Path(), platform::File::Mode::Read));  // a folder is no file
}

TEST(File, ReadsAtAnOffsetWithoutMovingThePosition) {
  support::TempDir dir;
  dir.Write("f.bin", "abcdef");
  platform::File file;
  ASSERT_TRUE(file.Open(dir / "f.bin", platform::File::Mode::Read));
  ASSERT_EQ(file.Seek(1, platform::File::Origin::Begin), 1);
  char buffer[8] = {};
  EXPECT_EQ(file.ReadAt(4, buffer, 8), 2);  // short at the end
  EXPECT_STREQ(buffer, "ef");
  EXPECT_EQ(file.ReadAt(6, buffer, 1), 0);
  EXPECT_EQ(file.ReadAt(-1, buffer, 1), -1);
  EXPECT_EQ(file.Tell(), 1);
  EXPECT_EQ(file.Read(buffer, 1), 1);
  EXPECT_EQ(buffer[0], 'b');
  EXPECT_EQ(platform::File().ReadAt(0, buffer, 1), -1);  // not open
}

TEST(Files, RenameNeverReplacesAnExistingFile) {
  support::TempDir dir;
  std::string a = dir.Write("a", "1"), b = dir.Write("b", "2");
  EXPECT_FALSE(platform::RenameNoReplace(a, b));
  EXPECT_TRUE(platform::IsFile(a));
  EXPECT_TRUE(platform::RenameNoReplace(a, dir / "c"));
  EXPECT_FALSE(platform::IsFile(a));
  EXPECT_TRUE(platform::CreateFolder(dir / "save"));
  EXPECT_TRUE(platform::CreateFolder(dir / "save"));
  EXPECT_TRUE(platform::IsFolder(dir / "save"));
}
