/*
 * Tests how a command line is split into tokens and how its switches reach the global settings.
 * The token tests drain a CmdLine through Args and compare the whole list, including response
 * files named with '@'. The death tests expect the process to exit when such a file cannot be
 * used. The switch tests share a fixture that resets the globals, since parsing writes to them and
 * one test would otherwise affect the next.
 */
#include "app/cmdline.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "app/settings.h"
#include "pixel/blit.h"
#include "support/temp_dir.h"

namespace {

std::vector<std::string> Args(const std::string& text) {
  CmdLine line(text);
  std::vector<std::string> args;
  while (std::optional<std::string> arg = line.NextArg()) args.push_back(*arg);
  return args;
}

TEST(CmdLine, Tokens) {
  struct Case {
    const char* text;
    std::vector<std::string> tokens;
  };
  // The texts are C++ literals, so one layer of backslashes is gone before CmdLine sees them. An
  // empty text gives no token, while a pair of quotes gives one empty token.
  const Case cases[] = {
      {"", {}},
      {"  \t ", {}},
      {"a b\tc", {"a", "b", "c"}},
      {"  a  ", {"a"}},
      {"\"a b\" c", {"a b", "c"}},
      {"x\"a b\"y", {"xa by"}},
      {"\"a \\\"q\\\" b\"", {"a \"q\" b"}},
      {"a\\b", {"a\\b"}},
      {"a\\\\\"b c\"", {"a\\\"b", "c"}},  // the second backslash escapes the quote
      {"\"open to the end", {"open to the end"}},
      {"end\\", {"end\\"}},
      {"\"\"", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(Args(c.text), c.tokens) << c.text;
}

TEST(CmdLine, ResponseFilesStandInPlaceOfTheirName) {
  support::TempDir dir;
  // Covers CR LF, a blank line and a tab as separators. "@nested" is expected back as a plain
  // token, so a response file does not open another, and the open quote ends at its line end
  // instead of swallowing "last".
  constexpr std::string_view kArgs = "  -W\r\n\n\t\"two words\" -O\\\"x\n@nested \"open\nlast";
  support::AddFuzzSeed("cmdline_response", "args", kArgs);
  std::string file = dir.Write("args.txt", kArgs);
  EXPECT_EQ(Args("first @" + file + " after"),
            (std::vector<std::string>{"first", "-W", "two words", "-O\"x", "@nested", "open", "last", "after"}));
  // A file of blanks adds no token at all, not an empty one.
  std::string empty = dir.Write("empty.txt", " \n ");
  EXPECT_EQ(Args("@" + empty + " z"), (std::vector<std::string>{"z"}));
}

TEST(CmdLineDeathTest, AMissingResponseFileEndsTheProgram) {
  // The last argument is a regular expression matched against stderr, hence the escaped brackets.
  EXPECT_EXIT(Args("a @/no/such/file b"), ::testing::ExitedWithCode(1), "\\[Error\\] File not found '/no/such/file'");
}

TEST(CmdLineDeathTest, OnlyARegularFileIsAResponseFile) {
  // A folder, endless devices and a FIFO with no writer are files that cannot be opened.
  support::TempDir dir;
  const std::string fifo = dir / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Reading the devices would never end, and a plain open of the FIFO for reading would block, so
  // a wrong check shows up as a hang.
  for (const std::string& name : {dir.Path(), std::string("/dev/zero"), std::string("/dev/urandom"), fifo}) {
    EXPECT_EXIT(Args("a @" + name + " b"), ::testing::ExitedWithCode(1), "File not found '" + name + "'") << name;
  }
  std::string target = dir.Write("real.txt", "-W");
  std::string link = dir / "link.txt";
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  // A symbolic link counts as what it points to, here a regular file.
  EXPECT_EQ(Args("@" + link), (std::vector<std::string>{"-W"}));
}

class SwitchesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_SelectDriver = g_ForceArchives = g_DebugLevel = g_NoMmx = g_SwitchE = g_SwitchI = 0;
    // Sound and full screen start at 1 because their switches turn them off; from 0 a test could
    // not see the change.
    g_SoundEnable = 1;
    g_OptionText.clear();
    g_GameSettings.FullScreen = 1;
    g_ExePath.clear();
    g_ExeDir.clear();
  }
};

TEST_F(SwitchesTest, EachSwitch) {
  // Mixes upper and lower case, a plain word and the switch -x, and has no -w, so FullScreen must
  // stay 1.
  ParseCommandLine("/games/tavoka/tavoka -a -D2 -e -I -m -Otext with -s --seldriver -x");
  EXPECT_EQ(g_ForceArchives, 1);
  EXPECT_EQ(g_DebugLevel, 2);
  EXPECT_EQ(g_SwitchE, 1);
  EXPECT_EQ(g_SwitchI, 1);
  EXPECT_EQ(g_NoMmx, 1);
  EXPECT_EQ(g_OptionText, "text");
  EXPECT_EQ(g_SoundEnable, 0);
  EXPECT_EQ(g_SelectDriver, 1);
  EXPECT_EQ(g_GameSettings.FullScreen, 1);
  EXPECT_EQ(g_ExePath, "/games/tavoka/tavoka");
  EXPECT_EQ(g_ExeDir, "/games/tavoka/");
}

TEST_F(SwitchesTest, DebugLevelOneAndTheWindowSwitch) {
  // A bare -d means level 1, whereas -D2 above carries its own number.
  ParseCommandLine("tavoka -d -w");
  EXPECT_EQ(g_DebugLevel, 1);
  EXPECT_EQ(g_GameSettings.FullScreen, 0);
  EXPECT_EQ(g_SelectDriver, 0);
}

TEST_F(SwitchesTest, WindowSwitchInOptionsBeatsTheFile) {
  support::TempDir dir;
  std::string ini = dir.Write("tavoka.ini", "[tavoka]\nFullScreen=1\nOptions=-W\n");
  g_CmdLine = "tavoka";
  // Reading the file leaves FullScreen at 1; the -W from Options takes effect only when g_CmdLine
  // is parsed afterwards, so the order of these calls matters.
  ReadSettings(ini);
  EXPECT_EQ(g_GameSettings.FullScreen, 1);
  ParseCommandLine(g_CmdLine);
  EXPECT_EQ(g_GameSettings.FullScreen, 0);
}

TEST_F(SwitchesTest, ExePathIsTheFirstTokenThatIsNoSwitch) {
  // The quotes keep the blank inside the path, and the later word must not replace it. The folder
  // keeps its final slash.
  ParseExePath("-x \"/my games/tv/tavoka\" other");
  EXPECT_EQ(g_ExePath, "/my games/tv/tavoka");
  EXPECT_EQ(g_ExeDir, "/my games/tv/");
}

}  // namespace
