// The command line: tokens with quotes and backslashes, response files named by "@file", and
// the switches that override the settings.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

extern std::string g_CmdLine;  // the program's command line, then " " and the "Options" setting
extern std::string g_ExePath;  // the program's path, the first token that is no switch
extern std::string g_ExeDir;   // its drive and folder
extern std::string g_IniPath;  // g_ExeDir + "\\tavoka.ini"

extern int g_SelectDriver;   // "--SELDRIVER": the display driver dialog at start-up
extern int g_ForceArchives;  // -A: the archives even in a development tree
extern int g_DebugLevel;     // -D 1, -D2 2: the debug menu and debug jumps
extern int g_SoundEnable;    // 0 after -S
extern int g_SwitchE;        // -E: accepted, read by nothing
extern int g_SwitchI;        // -I: accepted, read by nothing
extern std::string g_OptionText;  // the text after -O: kept, read by nothing

class CmdLine {
 public:
  explicit CmdLine(std::string text);
  ~CmdLine();
  CmdLine(const CmdLine&) = delete;
  CmdLine& operator=(const CmdLine&) = delete;

  // The next argument, with the tokens of a response file in place of its "@name"; a response
  // file that cannot be opened shows "File not found '%s'" and ends the program with code 1.
  std::optional<std::string> NextArg();
  // The next token of the command line itself.
  std::optional<std::string> NextToken();

 private:
  std::string text_;
  std::size_t position_ = 0;
  int state_ = 1;  // 0 no more tokens, 1 reading the command line, 2 reading a response file
  std::FILE* file_ = nullptr;
};

// The next token of a response file: blanks, tabs and line ends separate tokens, and a quoted
// part also ends at a line end.
std::optional<std::string> ReadResponseToken(std::FILE* file);

// Takes g_ExePath and g_ExeDir from the first token that does not begin with "-".
void ParseExePath(const std::string& text);

// Applies the switches; the first token that is no switch is taken as by ParseExePath.
void ParseCommandLine(const std::string& text);
