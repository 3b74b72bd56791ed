// Runs the program's whole start-up (WinMain) headless in a fresh program folder: the switches
// back at their defaults, frame pacing off, the working folder and the game hooks restored
// afterwards. Header-only, since it sits above the shell that tests/support does not link.
#pragma once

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
#include "support/working_folder.h"

namespace support {

class ProgramRun {
 public:
  // The program lives in subfolder of the temp folder ("" for the temp folder itself).
  explicit ProgramRun(const std::string& subfolder = "") : program_(subfolder.empty() ? root_.Path() : root_ / subfolder) {
    platform::CreateFolder(program_);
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
  }
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // The temp folder, and the program folder in it (the program is "tavoka" there).
  const TempDir& Root() const { return root_; }
  std::string Folder(const std::string& relative = "") const {
    return relative.empty() ? program_ : program_ + "/" + relative;
  }

  // WinMain with the program's path and the switches.
  int Run(const std::string& switches, const GameMainProc& gameMain) {
    std::string line = "\"" + program_ + "/tavoka\"";
    if (!switches.empty()) line += " " + switches;
    return WinMain(line, gameMain);
  }

  std::string Ini() const { return FileText(Folder("tavoka.ini")); }
  void WriteIni(const std::string& body) const {
    std::ofstream(Folder("tavoka.ini"), std::ios::binary) << "[tavoka]\r\n" << body;
  }

  static std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  TempDir root_;
  std::string program_;
  // WinMain moves into the program folder; the test's own comes back afterwards.
  WorkingFolder working_{root_.Path()};
};

}  // namespace support
