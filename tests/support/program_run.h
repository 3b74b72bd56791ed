// Runs the program's whole start-up (WinMain) headless in a fresh program folder: the switches
// back at their defaults, frame pacing off, the working folder and the game hooks restored
// afterwards. Header-only, since it sits above the shell that tests/support does not link.
#pragma once

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/cmdline.h"
#include "app/frame.h"
#include "app/game_hooks.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "app/startup.h"
#include "pixel/blit.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace support {

class ProgramRun {
 public:
  ProgramRun() {
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd)) cwd_ = cwd;
    g_SelectDriver = g_ForceArchives = g_DebugLevel = g_SwitchE = g_SwitchI = 0;
    g_SoundEnable = 1;
    g_NoMmx = 0;
    g_MenuRequest = 0;
    g_QuitRequested = false;
    g_AppActive = true;
    g_WindowedAtExit = true;
    SetFramePacing(false);
  }
  ~ProgramRun() {
    SetFramePacing(true);
    ResetGameHooks();
    if (!cwd_.empty()) platform::SetWorkingFolder(cwd_);
  }
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // The program folder; the program is "tavoka" in it.
  const TempDir& Folder() const { return folder_; }

  // WinMain with the program's path and the switches.
  int Run(const std::string& switches, const GameMainProc& gameMain) {
    std::string line = "\"" + folder_.Path() + "/tavoka\"";
    if (!switches.empty()) line += " " + switches;
    return WinMain(line, gameMain);
  }

  std::string Ini() const { return FileText(folder_ / "tavoka.ini"); }
  void WriteIni(const std::string& body) const { folder_.Write("tavoka.ini", "[tavoka]\r\n" + body); }

  static std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  TempDir folder_;
  std::string cwd_;
};

}  // namespace support
