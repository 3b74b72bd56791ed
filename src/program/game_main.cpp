/*
 * Data archives are opened first because later steps read from them; settings, fonts and the logo
 * follow, and then script cycles run, each returning the mode for the next. The archives, system
 * picture and font list are globals filled here and emptied again by the clean-up. That clean-up
 * runs once per run, whether the loop ended or something was thrown.
 */
#include "program/game_main.h"

#include "app/cmdline.h"
#include "app/frame.h"
#include "app/main_menu.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "app/system_sounds.h"
#include "app/tasks.h"
#include "archive/archive.h"
#include "dxdraw/surface.h"
#include "foundation/act.h"
#include "foundation/exception.h"
#include "msgview/mess_base.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/font_catalog.h"
#include "script/game_cycle.h"
#include "script/layout_config.h"
#include "script/menu_items.h"
#include "script/script_group_app.h"
#include "script/script_image.h"
#include "script/system_data.h"
#include "script/title_screens.h"
#include "textscript/run_state.h"
#include "textscript/value_node.h"

namespace {

constexpr const char* kStartScript = "_start.txt";

bool Exists(const std::string& path) { return platform::IsFile(platform::ToNativePath(path)); }

void EnableItems(std::initializer_list<int> ids, bool enabled) {
  for (int id : ids) EnableGameMenuItem(id, enabled);
}

void GreyScenarioItems() {
  EnableItems({IDM_BACK_TO_TITLE, IDM_SAVE, IDM_LOAD, IDM_DEBUG_WINDOW, IDM_STEP_BACK}, false);
}

// Taking the pointer by reference lets the global itself be nulled, so releasing an archive that
// was never opened, or twice, does nothing.
void Release(IArchive*& archive) {
  if (archive) archive->Release();
  archive = nullptr;
}

void MountData() {
  g_DataDir = Exists("system.vqx") ? "./" : "../data/";
  // Without the system archive the game still starts, without its sounds and interface picture.
  g_SystemArchive = OpenArchive((g_DataDir + "system.vqx").c_str());
  // One loose start script decides for both archives: script and sound are either both folders or
  // both packed files, unless g_ForceArchives demands the packed ones.
  if (Exists(g_DataDir + "script/data/_start.txt") && !g_ForceArchives) {
    g_ScriptArchive = OpenDirArchive((g_DataDir + "script/data").c_str());
    g_SoundArchive = OpenDirArchive((g_DataDir + "script/sound").c_str());
  } else {
    g_ScriptArchive = OpenArchive((g_DataDir + "script.vqx").c_str());
    g_SoundArchive = OpenArchive((g_DataDir + "sound.vqx").c_str());
  }
  if (!g_ScriptArchive || !g_SoundArchive) ThrowException("main", 495, 1, nullptr, "データがありません。");
}

void CheckPool(BlockPool& pool, int line) {
  std::uint32_t used = 0;
  pool.GetStats(&used, nullptr, nullptr, nullptr);
  if (used != 0) Assert("alloc_size == 0", "main", line);
}

// Runs between cycles, when each node a script took must be back in its pool; a count above zero
// means something still holds one.
void CheckPools() {
  CheckPool(g_ValueNodePool, 601);
  CheckPool(g_ParamLinkPool, 605);
  std::uint32_t used = 0;
  GetNodePoolStats(&used, nullptr, nullptr, nullptr);
  if (used != 0) Assert("alloc_size == 0", "main", 610);
}

void ResetSkipFlag() {
  g_SkipFlag = 0;
  g_SkipFlagPtr = &g_SkipFlag;
}

// The start script is the same for each mode; only the number tells the cycle what to do. Mode 5
// means slot 4 to the cycle but is logged as number 3, since the log counts slots from zero.
void RunRestartLoop(const GameCycleProc& cycle) {
  int mode = 0;
  do {
    ResetSkipFlag();
    InitTasks();
    GreyScenarioItems();
    if (mode == 0) DebugPrintf("Initial Start\n");
    else if (mode == 1) DebugPrintf("Reset Start\n");
    else DebugPrintf("Load Start (number=%d)\n", mode - 2);
    mode = cycle(kStartScript, mode);
    StopAllChannels();
    CheckPools();
  } while (mode != 0);
}

void PrepareAndRun(const GameCycleProc& cycle) {
  MountData();

  LoadSystemSounds();
  platform::PerformanceCounter();
  AttachACT(15, MakeACT(FrameTimerProc, 0));

  if (g_SystemArchive) g_SystemImage = LoadScriptImage(g_SystemArchive, "SYSTEM", false, false);

  // Emptied before filling, so that a second run in the same process does not list each font
  // twice.
  g_FontNames.clear();
  for (const std::string& name : platform::JapaneseFixedPitchFontNames()) EnumFontProc(name);

  SetMainVolume(g_GameSettings.MainVolume);
  platform::CreateFolder("save");

  ResetSystemData();
  LoadSystemConfig();
  ResetSkipFlag();

  GreyScenarioItems();
  EnableItems({IDM_SOUND_SETTINGS, IDM_SYSTEM_SETTINGS, IDM_NAME_CHANGE}, false);
  // Only ScriptException ends here, and the three menu items are then enabled as usual. Other
  // exceptions go on to GameMain, which cleans up and rethrows.
  try {
    ShowBrandLogo();
  } catch (const ScriptException&) {
    // A menu request has nothing to act on before the first cycle; the logo just ends.
  }
  EnableItems({IDM_SOUND_SETTINGS, IDM_SYSTEM_SETTINGS, IDM_NAME_CHANGE}, true);

  RunRestartLoop(cycle);
}

// Must cope with a start that failed halfway, hence the null checks. Channels are stopped before
// the sound archive is released.
void CleanUp() {
  g_FontNames.clear();
  if (g_SystemImage) g_SystemImage->Release();
  g_SystemImage = nullptr;
  ClearVariables();
  ClearSnapshotVariables();
  StopAllChannels();
  Release(g_SoundArchive);
  Release(g_ScriptArchive);
  Release(g_SystemArchive);
}

}  // namespace

void EnumFontProc(const std::string& fullName) {
  // A name longer than the settings' FontName would be stored cut, and the cut name finds
  // another font or none.
  if (!fullName.empty() && fullName[0] != '@' && fullName.size() <= kFontNameMax) g_FontNames.push_back(fullName);
}

void GameMain(const GameCycleProc& cycle) {
  try {
    PrepareAndRun(cycle);
  } catch (...) {
    CleanUp();
    throw;
  }
  CleanUp();
}

void GameMain() { GameMain(RunGameCycle); }
