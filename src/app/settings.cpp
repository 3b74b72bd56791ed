/*
 * Loads the settings file into g_GameSettings and the globals, replacing empty or unusable values,
 * and writes the keys back in one go. Three values do not come back from where they were read:
 * FullScreen is written from g_WindowedAtExit, and the two speed indexes are asked from
 * g_GameHooks. The hooks must therefore hold the read speeds, and the display's last state must be
 * recorded, before WriteSettings runs.
 */
#include "app/settings.h"

#include <cstdio>
#include <cstdlib>

#include "app/cmdline.h"
#include "app/game_hooks.h"
#include "platform/settings_file.h"
#include "platform/text.h"

GameSettings g_GameSettings;
// The start values from here to g_MessageSkip equal the defaults that ReadSettings uses for
// missing keys.
int g_SkipFrame = 1;
int g_RefreshRate = 0;
int g_SoundFreq = 0;
int g_SoundPriority = 0;
int g_StreamSizeSetting = 4;
int g_MessageWait = 2;
int g_MessageSkip = 3;
// Stays true until ShutdownDevices records the state of a real display.
bool g_WindowedAtExit = true;

namespace {

constexpr int kMessageWaitCount = 4;
constexpr int kMessageSkipCount = 5;

std::string Read(const platform::ProfileFile& ini, const char* key, const char* defaultValue) {
  return ini.Get(kSettingsSection, key, defaultValue);
}

// A number with its value for an empty text and the value that replaces a negative one.
int ReadNumber(const platform::ProfileFile& ini, const char* key, const char* defaultValue, int whenEmpty,
               int whenNegative) {
  std::string text = Read(ini, key, defaultValue);
  // Three cases: for StreamSize an empty text gives 4, "-1" gives 4 as well, and a text without a
  // leading number gives 0, since atoi finds no digits.
  if (text.empty()) return whenEmpty;
  int value = std::atoi(text.c_str());
  return value < 0 ? whenNegative : value;
}

std::uint8_t ReadByte(const platform::ProfileFile& ini, const char* key, const char* defaultValue, int whenEmpty,
                      int whenNegative) {
  return static_cast<std::uint8_t>(ReadNumber(ini, key, defaultValue, whenEmpty, whenNegative));
}

// The number as read; only an empty value takes whenEmpty (negative values stay as read).
std::uint8_t ReadFlag(const platform::ProfileFile& ini, const char* key, const char* defaultValue, int whenEmpty) {
  // Unlike ReadNumber this lets a negative number through: -1 is stored as 255, which still counts
  // as on and is written back as 1.
  std::string text = Read(ini, key, defaultValue);
  return static_cast<std::uint8_t>(text.empty() ? whenEmpty : std::atoi(text.c_str()));
}

}  // namespace

void ReadSettings(const std::string& iniPath) {
  const platform::ProfileFile ini(iniPath);  // read once for every key
  GameSettings& s = g_GameSettings;
  // Only the exact text "1" means full screen; the default "2" and everything else mean a window.
  s.FullScreen = Read(ini, "FullScreen", "2") == "1" ? 1 : 0;
  s.DisplaySpeed = ReadFlag(ini, "DisplaySpeed", "0", 0);
  s.TextSkip1 = ReadFlag(ini, "TextSkip1", "1", 1);
  s.TextSkip2 = ReadFlag(ini, "TextSkip2", "1", 1);

  // Numbers missing from a partial value keep their defaults.
  int color[4] = {64, 64, 240, 160};
  std::string baseColor = Read(ini, "BaseColor", "64,64,240,160");
  // sscanf stops at the first part it cannot read, so "10,20" sets red and green and leaves blue
  // at 240 and alpha at 160.
  std::sscanf(baseColor.c_str(), "%d,%d,%d,%d", &color[0], &color[1], &color[2], &color[3]);
  for (int i = 0; i < 4; ++i) s.BaseColor[i] = static_cast<std::uint8_t>(color[i]);

  std::string fontName = Read(ini, "FontName", "ＭＳ 明朝");
  // A key that is present but empty would leave no font name, so it gets the default as well.
  if (fontName.empty()) fontName = "ＭＳ 明朝";
  // Cutting at a plain 31 bytes could halve a two-byte character: a name of sixteen such
  // characters, 32 bytes, keeps fifteen of them, 30 bytes.
  s.FontName = fontName.substr(0, platform::CharBoundaryPrefix(fontName, kFontNameMax));

  // For the three sound switches an empty value means on and a negative one off.
  s.EnableVoice = ReadByte(ini, "EnableVoice", "1", 1, 0);
  s.EnableBgm = ReadByte(ini, "EnableBgm", "1", 1, 0);
  s.EnableSe = ReadByte(ini, "EnableSe", "1", 1, 0);
  s.MainVolume = ReadByte(ini, "MainVolume", "50", 50, 0);
  s.BgmVolume = ReadByte(ini, "BgmVolume", "50", 50, 0);
  s.VoiceVolume = ReadByte(ini, "VoiceVolume", "50", 50, 0);
  s.SeVolume = ReadByte(ini, "SeVolume", "50", 50, 0);

  // A negative value becomes 1, every frame presented, while 0 is kept because it selects the
  // automatic mode.
  g_SkipFrame = ReadNumber(ini, "SkipFrame", "1", 1, 1);
  g_RefreshRate = ReadNumber(ini, "RefreshRate", "0", 0, 0);
  g_SoundFreq = ReadNumber(ini, "SoundFreq", "0", 0, 0);
  g_SoundPriority = ReadNumber(ini, "SoundPriority", "0", 0, 0);
  g_StreamSizeSetting = ReadNumber(ini, "StreamSize", "4", 4, 4);
  // The speed indexes select from tables of four and five entries.
  g_MessageWait = ReadNumber(ini, "MessageWait", "2", 2, 2);
  // An index past the end goes back to the default 2, not to the nearest valid 3.
  // ApplySpeedSettings indexes its tables without a check of its own and relies on this.
  if (g_MessageWait >= kMessageWaitCount) g_MessageWait = 2;
  g_MessageSkip = ReadNumber(ini, "MessageSkip", "3", 3, 3);
  if (g_MessageSkip >= kMessageSkipCount) g_MessageSkip = 3;

  std::string options = Read(ini, "Options", "");
  // Appends to the command line, so g_CmdLine must already be set when the settings are read and
  // must be parsed only afterwards.
  if (!options.empty()) g_CmdLine += " " + options;
}

void WriteSettings(const std::string& iniPath) {
  const GameSettings& s = g_GameSettings;
  auto number = [](int value) { return std::to_string(value); };
  // Any nonzero value is written as "1".
  auto flag = [](int value) { return std::string(value ? "1" : "0"); };
  // Four numbers of at most three digits, three commas and the end mark need 16 bytes.
  char color[64];
  std::snprintf(color, sizeof color, "%d,%d,%d,%d", s.BaseColor[0], s.BaseColor[1], s.BaseColor[2], s.BaseColor[3]);
  // One write of the file for every key.
  platform::WriteProfileStrings(kSettingsSection,
                                {
                                    {"FullScreen", g_WindowedAtExit ? "0" : "1"},
                                    {"DisplaySpeed", flag(s.DisplaySpeed)},
                                    {"TextSkip1", flag(s.TextSkip1)},
                                    {"TextSkip2", flag(s.TextSkip2)},
                                    {"BaseColor", color},
                                    {"FontName", s.FontName},
                                    {"EnableVoice", number(s.EnableVoice)},
                                    {"EnableBgm", number(s.EnableBgm)},
                                    {"EnableSe", number(s.EnableSe)},
                                    {"MainVolume", number(s.MainVolume)},
                                    {"BgmVolume", number(s.BgmVolume)},
                                    {"VoiceVolume", number(s.VoiceVolume)},
                                    {"SeVolume", number(s.SeVolume)},
                                    {"SkipFrame", number(g_SkipFrame)},
                                    {"RefreshRate", number(g_RefreshRate)},
                                    {"SoundFreq", number(g_SoundFreq)},
                                    {"SoundPriority", number(g_SoundPriority)},
                                    {"StreamSize", number(g_StreamSizeSetting)},
                                    {"MessageWait", number(g_GameHooks.getMessageSpeedIndex())},
                                    {"MessageSkip", number(g_GameHooks.getAutoSpeedIndex())},
                                },
                                iniPath);
}
