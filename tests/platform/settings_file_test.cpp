/*
 * Checks reading and writing of INI-style settings files by running the profile functions on files
 * in a temporary folder. The reading tests lay down raw bytes and ask for values, in part through
 * rows of Case that ExpectValues goes through. The writing tests compare the whole file byte for
 * byte through ReadAll, so changed line ends or lost lines show up as well as wrong values. The
 * last test takes the one-key writer as the reference for the batch writer, so the two must change
 * together.
 */
#include "platform/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace {

// Binary mode keeps CR and LF as they are on disk, which the byte comparisons need. A file that
// cannot be opened gives an empty string, just as an empty file does.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// What the file at path gives for each key, "def" standing for the default.
struct Case {
  const char* section;
  const char* key;
  const char* expected;
};
// The array comes by reference so that N is deduced and a row can be added without a count. All
// rows fail on the same source line, hence the section and key in the message.
template <std::size_t N>
void ExpectValues(const std::string& path, const Case (&cases)[N]) {
  for (const Case& c : cases)
    EXPECT_EQ(platform::GetProfileString(c.section, c.key, "def", path), c.expected) << c.section << "/" << c.key;
}

TEST(SettingsFile, ReadsValuesAsPrivateProfilesDo) {
  support::TempDir dir;
  std::string path = dir.Write("a.ini",
                               "; comment\r\n[Other]\r\nKey=other\r\n"
                               "[ TaVoKa ]\r\n  FontName =  \"  quoted  \"  \r\nplain=  a b  \r\nempty=\r\n"
                               "single='x'\r\nhalf=\"x\r\n");
  // Section and key names match without regard to case, and blanks around names and values are
  // dropped. One matching pair of quotes goes too, and what it held stays whole: the FontName line
  // gives two blanks, "quoted", two blanks. A quote without its partner is kept, as in half. A key
  // with nothing after the "=" gives an empty value, not the default.
  const Case cases[] = {
      {"tavoka", "fontname", "  quoted  "}, {"TAVOKA", "PLAIN", "a b"},     {"tavoka", "empty", ""},
      {"tavoka", "single", "x"},            {"tavoka", "half", "\"x"},     {"tavoka", "missing", "def"},
      {"other", "key", "other"},            {"nosection", "key", "def"},
  };
  ExpectValues(path, cases);
  // The file does not exist, so the default comes back, and it loses its outer blanks like a value
  // from a file.
  EXPECT_EQ(platform::GetProfileString("tavoka", "key", " def ", dir / "missing.ini"), "def");
}

TEST(SettingsFile, TheFirstSectionAndTheFirstKeyOfANameWin) {
  support::TempDir dir;
  // "\x83a" and "\x83A" are two double-byte characters: their trail bytes never fold.
  std::string path = dir.Write("a.ini",
                               "Loose=before\n[tavoka]\nA=1\na=2\n[other]\nA=3\n[TAVOKA]\nA=4\nB=5\n"
                               "[\x83" "a]\nK=lower\n[\x83" "A]\nK=upper\n");
  // B stands only in the second [TAVOKA], which is not searched, so it gives the default. A gives
  // 1, neither the 2 of the repeated key nor the 4 of the repeated section. Loose stands before
  // any section header and so belongs to none.
  const Case cases[] = {
      {"tavoka", "a", "1"},         {"Tavoka", "B", "def"},        {"other", "a", "3"},
      {"tavoka", "Loose", "def"},   {"\x83" "a", "k", "lower"},     {"\x83" "A", "k", "upper"},
  };
  ExpectValues(path, cases);
}

TEST(SettingsFile, EveryLineEndFormReadsTheSameValues) {
  // LF, CR LF, CR CR LF (a file converted twice), lone CR, and a file mixing them.
  const char* const ends[] = {"\n", "\r\n", "\r\r\n", "\r", "\r\r\r\n"};
  for (const char* end : ends) {
    support::TempDir dir;
    const std::string e = end;
    std::string path = dir.Write("a.ini", "[other]" + e + "Name=no" + e + "[tavoka]" + e + "Name=MS Gothic" + e +
                                              "Quoted=\"a b\"" + e + "Last=1" + e);
    // PrintToString shows the line end as escapes; printed raw it would be invisible in the
    // failure message.
    SCOPED_TRACE(::testing::PrintToString(e));
    EXPECT_EQ(platform::GetProfileString("tavoka", "Name", "", path), "MS Gothic");
    EXPECT_EQ(platform::GetProfileString("tavoka", "Quoted", "", path), "a b");
    EXPECT_EQ(platform::GetProfileString("tavoka", "Last", "", path), "1");

    // The key is asked for as "last" but keeps the file's spelling, "Last". The write also turns
    // all line ends into CR LF, so each form in the list must end in the same bytes.
    EXPECT_TRUE(platform::WriteProfileString("tavoka", "last", "2", path));
    EXPECT_EQ(ReadAll(path), "[other]\r\nName=no\r\n[tavoka]\r\nName=MS Gothic\r\nQuoted=\"a b\"\r\nLast=2\r\n");
  }
  support::TempDir dir;
  std::string path = dir.Write("mixed.ini", "[tavoka]\rA=1\r\nB=2\nC=3\r\r\nD=4");
  // The default is empty here, so a value that is not empty proves that the key was found.
  for (const char* key : {"A", "B", "C"}) EXPECT_FALSE(platform::GetProfileString("tavoka", key, "", path).empty()) << key;
  // D is the last line and has no line end, yet it must be read.
  EXPECT_EQ(platform::GetProfileString("tavoka", "D", "", path), "4");
}

TEST(SettingsFile, ValuesAreCutAt255BytesOnACharacterBoundary) {
  support::TempDir dir;
  // The two-byte character takes bytes 255 and 256. A plain cut at 255 would keep its lead byte
  // alone, so the value must end at 254.
  std::string value = std::string(254, 'a') + "\x88\x9f" + "b";
  std::string path = dir.Write("a.ini", "[s]\nk=" + value + "\n");
  EXPECT_EQ(platform::GetProfileString("s", "k", "", path), std::string(254, 'a'));
}

TEST(SettingsFile, WritingKeepsOtherLinesAndAddsWhatIsMissing) {
  support::TempDir dir;
  std::string path = dir.Write("a.ini", "; mine\n[Other]\nKey=1\n\n[tavoka]\nFullScreen=1\n\n[Last]\nX=2\n");
  EXPECT_TRUE(platform::WriteProfileString("TAVOKA", "fullscreen", "0", path));
  EXPECT_TRUE(platform::WriteProfileString("tavoka", "SkipFrame", "3", path));
  EXPECT_TRUE(platform::WriteProfileString("New", "A", "b", path));
  // FullScreen changes in place. SkipFrame goes after the section's last key and before the blank
  // line that closes the section. The missing section goes to the end of the file, with a blank
  // line put before it.
  EXPECT_EQ(ReadAll(path),
            "; mine\r\n[Other]\r\nKey=1\r\n\r\n[tavoka]\r\nFullScreen=0\r\nSkipFrame=3\r\n\r\n[Last]\r\nX=2\r\n"
            "\r\n[New]\r\nA=b\r\n");
  EXPECT_EQ(platform::GetProfileString("tavoka", "skipframe", "", path), "3");
}

TEST(SettingsFile, WritingCreatesTheFile) {
  support::TempDir dir;
  std::string path = dir / "new.ini";
  EXPECT_TRUE(platform::WriteProfileString("tavoka", "A", "1", path));
  EXPECT_EQ(ReadAll(path), "[tavoka]\r\nA=1\r\n");
  EXPECT_FALSE(platform::WriteProfileString("tavoka", "A", "1", dir / "no/such/folder.ini"));
}

TEST(SettingsFile, AWriteThatFailsLeavesTheOldFileWhole) {
  support::TempDir dir;
  const std::string old = "[tavoka]\r\nFullScreen=1\r\nMainVolume=7\r\n";
  std::string path = dir.Write("a.ini", old);
  // The old content is 38 bytes long, so a limit of 8 leaves no room for the new one. The old
  // bytes must survive, which forbids emptying the file before the new content is complete.
  EXPECT_EQ(support::WriteUnderFileSizeLimit(8, [&] { return platform::WriteProfileString("tavoka", "SkipFrame", "3", path); }),
            false);
  EXPECT_EQ(ReadAll(path), old);
  EXPECT_EQ(support::WriteUnderFileSizeLimit(
                8, [&] { return platform::WriteProfileStrings("tavoka", {{"SkipFrame", "3"}, {"A", "1"}}, path); }),
            false);
  EXPECT_EQ(ReadAll(path), old);
}

TEST(SettingsFile, ABatchWritesTheBytesThatOneWritePerKeyLeaves) {
  struct BatchCase {
    const char* what;
    const char* file;  // null: no file
    const char* section;
    std::vector<platform::ProfileKeyValue> values;
  };
  const BatchCase cases[] = {
      {"no file", nullptr, "tavoka", {{"A", "1"}, {"B", "2"}}},
      {"an empty file", "", "tavoka", {{"A", "1"}}},
      {"keys spelled otherwise, other sections around",
       "[Other]\nFullScreen=9\n\n[TAVOKA]\nfullscreen=1\n skipframe = 2 \n\n[Last]\nX=2\n",
       "tavoka",
       {{"FullScreen", "0"}, {"SkipFrame", "3"}, {"New", "x"}}},
      {"CR LF, the section missing", "[Other]\r\nKey=1\r\n", "tavoka", {{"A", "1"}, {"B", ""}}},
      {"lone CR and CR CR LF ends, no last line end", "[tavoka]\rA=1\r\r\nB=2", "tavoka", {{"B", "3"}, {"C", "4"}}},
      {"lines without a value, text before any section", "Loose\n[tavoka]\nflag\nA\n", "tavoka",
       {{"A", "1"}, {"flag", "on"}, {"Loose", "2"}}},
      {"a repeated section", "[tavoka]\nA=1\n[x]\n[tavoka]\nB=2\n", "TAVOKA", {{"a", "5"}, {"B", "6"}}},
      {"blank lines closing the section", "[tavoka]\nA=1\n\n\n[b]\nA=0\n", "tavoka", {{"Z", "1"}, {"A", "2"}}},
      {"one key twice", "[tavoka]\n", "tavoka", {{"A", "1"}, {"a", "2"}}},
      {"a value holding a line end", "[tavoka]\n", "tavoka", {{"V", "x\r\nY=z"}, {"y", "w"}}},
      {"no keys", "[tavoka]\nA=1\n", "tavoka", {}},
  };
  for (const BatchCase& c : cases) {
    SCOPED_TRACE(c.what);
    support::TempDir dir;
    std::string single = dir / "single.ini", batch = dir / "batch.ini";
    // Without a starting file both writers have to create their own.
    if (c.file) {
      dir.Write("single.ini", c.file);
      dir.Write("batch.ini", c.file);
    }
    bool singleWritten = true;
    // Each call works on the file that the call before it left, in list order. With &= a failed
    // write does not stop the later ones.
    for (const platform::ProfileKeyValue& entry : c.values)
      singleWritten &= platform::WriteProfileString(c.section, entry.key, entry.value, single);
    EXPECT_TRUE(singleWritten);
    EXPECT_TRUE(platform::WriteProfileStrings(c.section, c.values, batch));
    // ReadAll cannot tell a missing file from an empty one, so existence is compared apart.
    EXPECT_EQ(std::filesystem::exists(batch), std::filesystem::exists(single));
    // With no keys the loop above writes nothing and single.ini keeps its LF ends, so an empty
    // batch must not convert them to CR LF either.
    EXPECT_EQ(ReadAll(batch), ReadAll(single));
  }
}

}  // namespace
