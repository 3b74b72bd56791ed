/*
 * Checks the settings ini in both directions. ReadSettings fills g_GameSettings and several
 * separate globals from the [tavoka] section and appends Options to g_CmdLine. WriteSettings
 * merges the values back into the file, with the screen mode taken from g_WindowedAtExit and a
 * message speed set through g_GameHooks replacing the one read. All of this is global state, so
 * SetUp restores the command line, the window flag and the hooks before a test.
 */
#include "app/settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/cmdline.h"
#include "app/game_hooks.h"
#include "support/temp_dir.h"

namespace {

std::string FileText(const std::string& path) {
  // Binary, so that the comparisons see the line ends exactly as written.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_CmdLine = "tavoka";
    g_WindowedAtExit = true;
    ResetGameHooks();
  }
  std::string Ini(const std::string& body) {
    // The same text also goes to AddFuzzSeed, under a name numbered within the test.
    support::AddFuzzSeed("app_settings", "ini" + std::to_string(++seeds_), "[tavoka]\r\n" + body);
    return dir_.Write("tavoka.ini", "[tavoka]\r\n" + body);
  }
  int seeds_ = 0;
  support::TempDir dir_;
};

TEST_F(SettingsTest, NoFileGivesTheDefaults) {
  ReadSettings(dir_ / "tavoka.ini");
  const GameSettings& s = g_GameSettings;
  EXPECT_EQ(s.FullScreen, 0);
  EXPECT_EQ(s.DisplaySpeed, 0);
  EXPECT_EQ(s.TextSkip1, 1);
  EXPECT_EQ(s.TextSkip2, 1);
  EXPECT_EQ((std::vector<int>{s.BaseColor[0], s.BaseColor[1], s.BaseColor[2], s.BaseColor[3]}),
            (std::vector<int>{64, 64, 240, 160}));
  EXPECT_EQ(s.FontName, "ＭＳ 明朝");
  EXPECT_EQ(s.EnableVoice + s.EnableBgm + s.EnableSe, 3);
  EXPECT_EQ(s.MainVolume, 50);
  EXPECT_EQ(s.SeVolume, 50);
  EXPECT_EQ(g_SkipFrame, 1);
  EXPECT_EQ(g_StreamSizeSetting, 4);
  EXPECT_EQ(g_MessageWait, 2);
  EXPECT_EQ(g_MessageSkip, 3);
  EXPECT_EQ(g_CmdLine, "tavoka");
}

// Of these values just the plain text 1 turns it on; 01 and 2 do not. A blank after the equals
// sign is dropped, but inside quotes it belongs to the value, which then no longer matches.
TEST_F(SettingsTest, FullScreenValues) {
  const std::pair<const char*, int> cases[] = {
      {"FullScreen=1\r\n", 1}, {"FullScreen=2\r\n", 0},        {"FullScreen=\r\n", 0},
      {"FullScreen= 1\r\n", 1}, {"FullScreen=\" 1\"\r\n", 0}, {"FullScreen=01\r\n", 0},
  };
  for (auto [body, expected] : cases) {
    ReadSettings(Ini(body));
    EXPECT_EQ(g_GameSettings.FullScreen, expected) << body;
  }
}

TEST_F(SettingsTest, EmptyAndNegativeNumbers) {
  // An empty value takes the default. A negative one becomes 0 for EnableVoice and MainVolume, but
  // the default for SkipFrame, StreamSize and MessageWait.
  ReadSettings(Ini("DisplaySpeed=-3\r\nTextSkip1=\r\nEnableVoice=-1\r\nMainVolume=-5\r\nBgmVolume=\r\n"
                   "SkipFrame=-2\r\nRefreshRate=-1\r\nStreamSize=-9\r\nMessageWait=-1\r\nMessageSkip=\r\n"
                   "SoundFreq=2\r\nSeVolume=300\r\n"));
  const GameSettings& s = g_GameSettings;
  EXPECT_EQ(s.DisplaySpeed, static_cast<std::uint8_t>(-3));  // taken as read
  EXPECT_EQ(s.TextSkip1, 1);
  EXPECT_EQ(s.EnableVoice, 0);
  EXPECT_EQ(s.MainVolume, 0);
  EXPECT_EQ(s.BgmVolume, 50);
  // Kept to its low byte: 300 - 256 = 44.
  EXPECT_EQ(s.SeVolume, static_cast<std::uint8_t>(300));
  EXPECT_EQ(g_SkipFrame, 1);
  EXPECT_EQ(g_RefreshRate, 0);
  EXPECT_EQ(g_StreamSizeSetting, 4);
  EXPECT_EQ(g_MessageWait, 2);
  EXPECT_EQ(g_MessageSkip, 3);
  EXPECT_EQ(g_SoundFreq, 2);
}

// The highest indexes accepted are 3 for MessageWait and 4 for MessageSkip; one more gives the
// default, not the nearest valid value.
TEST_F(SettingsTest, SpeedIndexesOutsideTheirTablesTakeTheDefaults) {
  ReadSettings(Ini("MessageWait=4\r\nMessageSkip=5\r\n"));
  EXPECT_EQ(g_MessageWait, 2);
  EXPECT_EQ(g_MessageSkip, 3);
  ReadSettings(Ini("MessageWait=3\r\nMessageSkip=4\r\n"));
  EXPECT_EQ(g_MessageWait, 3);
  EXPECT_EQ(g_MessageSkip, 4);
}

TEST_F(SettingsTest, PartialBaseColorKeepsTheDefaultsForWhatIsMissing) {
  ReadSettings(Ini("BaseColor=1,2\r\n"));
  const GameSettings& s = g_GameSettings;
  EXPECT_EQ((std::vector<int>{s.BaseColor[0], s.BaseColor[1], s.BaseColor[2], s.BaseColor[3]}),
            (std::vector<int>{1, 2, 240, 160}));
  ReadSettings(Ini("BaseColor=10,20,30,40\r\n"));
  EXPECT_EQ(s.BaseColor[3], 40);
}

TEST_F(SettingsTest, FontNameIsCutAtACharacterBoundary) {
  // 15 double-byte characters (30 bytes) and one more: 32 bytes, cut to 30.
  std::string name;
  for (int i = 0; i < 16; ++i) name += "あ";
  ReadSettings(Ini("FontName=" + name + "\r\n"));
  EXPECT_EQ(g_GameSettings.FontName.size(), 30u);
  // An empty name gives the default, not the name left by the read before.
  ReadSettings(Ini("FontName=\r\n"));
  EXPECT_EQ(g_GameSettings.FontName, "ＭＳ 明朝");
  ReadSettings(Ini("FontName=ＭＳ ゴシック\r\n"));
  EXPECT_EQ(g_GameSettings.FontName, "ＭＳ ゴシック");
}

TEST_F(SettingsTest, OptionsAreAppendedToTheCommandLine) {
  ReadSettings(Ini("Options=-W -s\r\n"));
  EXPECT_EQ(g_CmdLine, "tavoka -W -s");
}

TEST_F(SettingsTest, WriteBackKeepsOrderAndOtherSectionsAndNeverWritesOptions) {
  std::string path = dir_.Write("tavoka.ini", "[Mine]\r\nA=1\r\n\r\n[tavoka]\r\nOptions=-W\r\nMainVolume=70\r\n");
  ReadSettings(path);
  // The mode written comes from this flag and not from the value read: false gives FullScreen=1,
  // though the file had no such key.
  g_WindowedAtExit = false;
  g_GameHooks.setMessageSpeed(1);
  g_GameHooks.setAutoSpeed(4);
  WriteSettings(path);
  // MainVolume keeps its old place, and the keys the section lacked follow it in a fixed order.
  // Options stays as it was in the file.
  EXPECT_EQ(FileText(path),
            "[Mine]\r\nA=1\r\n\r\n[tavoka]\r\nOptions=-W\r\nMainVolume=70\r\nFullScreen=1\r\nDisplaySpeed=0\r\n"
            "TextSkip1=1\r\nTextSkip2=1\r\nBaseColor=64,64,240,160\r\nFontName=ＭＳ 明朝\r\nEnableVoice=1\r\n"
            "EnableBgm=1\r\nEnableSe=1\r\nBgmVolume=50\r\nVoiceVolume=50\r\nSeVolume=50\r\nSkipFrame=1\r\n"
            "RefreshRate=0\r\nSoundFreq=0\r\nSoundPriority=0\r\nStreamSize=4\r\nMessageWait=1\r\nMessageSkip=4\r\n");
}

TEST_F(SettingsTest, CrCrLfAndLoneCrFilesKeepThePlayersValues) {
  // A file converted twice between systems, and one with the old lone-CR line ends.
  for (const std::string end : {"\r\r\n", "\r"}) {
    SCOPED_TRACE(::testing::PrintToString(end));
    const std::string body = "[tavoka]" + end + "FullScreen=1" + end + "FontName=MS Gothic" + end + "MainVolume=7" +
                             end + "Options=-D" + end;
    std::string path = dir_.Write("tavoka.ini", body);
    // ReadSettings appends, so without this the second pass would start with the -D of the first.
    g_CmdLine = "tavoka";
    ReadSettings(path);
    EXPECT_EQ(g_GameSettings.FullScreen, 1);
    EXPECT_EQ(g_GameSettings.FontName, "MS Gothic");
    EXPECT_EQ(g_GameSettings.MainVolume, 7);
    EXPECT_EQ(g_CmdLine, "tavoka -D");

    g_WindowedAtExit = false;
    WriteSettings(path);
    const std::string written = FileText(path);
    EXPECT_EQ(written.find('\r' + std::string("\r")), std::string::npos);
    // rfind from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(written.rfind("[tavoka]\r\nFullScreen=1\r\nFontName=MS Gothic\r\nMainVolume=7\r\nOptions=-D\r\n", 0), 0u)
        << written;
    // The section line takes 10 characters and FullScreen the next 10, so a match from 20 on would
    // be a second key.
    EXPECT_EQ(written.find("FullScreen", 20), std::string::npos) << "a key written twice";
    g_CmdLine = "tavoka";
    ReadSettings(path);
    EXPECT_EQ(g_GameSettings.MainVolume, 7);
    EXPECT_EQ(g_GameSettings.FontName, "MS Gothic");
  }
}

TEST_F(SettingsTest, NoFileIsCreatedWithEveryKeyButOptions) {
  std::string path = dir_ / "tavoka.ini";
  ReadSettings(path);
  // FullScreen=0 follows from the g_WindowedAtExit that SetUp leaves true; the other values are
  // the defaults.
  WriteSettings(path);
  EXPECT_EQ(FileText(path),
            "[tavoka]\r\nFullScreen=0\r\nDisplaySpeed=0\r\nTextSkip1=1\r\nTextSkip2=1\r\nBaseColor=64,64,240,160\r\n"
            "FontName=ＭＳ 明朝\r\nEnableVoice=1\r\nEnableBgm=1\r\nEnableSe=1\r\nMainVolume=50\r\nBgmVolume=50\r\n"
            "VoiceVolume=50\r\nSeVolume=50\r\nSkipFrame=1\r\nRefreshRate=0\r\nSoundFreq=0\r\nSoundPriority=0\r\n"
            "StreamSize=4\r\nMessageWait=2\r\nMessageSkip=3\r\n");
}

}  // namespace
