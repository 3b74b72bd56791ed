// The player's settings: the record and globals read from tavoka.ini at start and written back at
// exit.
#pragma once

#include <cstdint>
#include <string>

struct GameSettings {
  std::uint8_t FullScreen;    // 1 full screen, 0 window
  std::uint8_t DisplaySpeed;  // 1 transitions instant
  std::uint8_t TextSkip1;     // skipping stops at unread pages
  std::uint8_t TextSkip2;     // a choice ends skipping and automatic reading
  std::uint8_t BaseColor[4];  // text background red, green, blue, alpha
  std::string FontName;       // at most kFontNameMax bytes, cut at a character boundary
  std::uint8_t EnableVoice, EnableBgm, EnableSe;
  std::uint8_t MainVolume, BgmVolume, VoiceVolume, SeVolume;  // 0 to 100
};

inline constexpr std::size_t kFontNameMax = 31;
inline constexpr const char* kSettingsSection = "tavoka";

extern GameSettings g_GameSettings;
extern int g_SkipFrame;           // 0 automatic, n every n-th frame presented
extern int g_RefreshRate;         // full-screen refresh rate asked for, 0 the default
extern int g_SoundFreq;           // 0 44100 Hz, 1 22050 Hz, 2 11025 Hz
extern int g_SoundPriority;       // above 0: the sound thread runs at high priority
extern int g_StreamSizeSetting;   // seconds of sound per stream buffer; start-up hands it on
extern int g_MessageWait;         // message speed index 0 to 3
extern int g_MessageSkip;         // automatic-reading speed index 0 to 4
extern bool g_WindowedAtExit;     // the display was windowed at shut-down; written as "FullScreen"

// Reads every key of section "tavoka" of iniPath into the record and the globals; the value of
// "Options" is appended, after a blank, to g_CmdLine.
void ReadSettings(const std::string& iniPath);

// Writes every key but "Options" back, in the file's order.
void WriteSettings(const std::string& iniPath);
