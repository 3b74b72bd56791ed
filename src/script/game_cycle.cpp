#include "script/game_cycle.h"

#include <memory>
#include <optional>

#include "app/shell_state.h"
#include "archive/archive.h"
#include "foundation/exception.h"
#include "platform/message_box.h"
#include "script/game_state.h"
#include "script/menu_items.h"
#include "script/save_slots.h"
#include "script/script_group_app.h"
#include "script/script_image.h"
#include "script/state_records.h"
#include "script/system_data.h"
#include "script/title_screens.h"
#include "textscript/run_state.h"
#include "textscript/variables.h"

namespace {

// g_RunningGroup points at the cycle's group exactly while the cycle runs.
struct RunningGroupScope {
  explicit RunningGroupScope(ScriptStateGroup_App* group) { g_RunningGroup = group; }
  ~RunningGroupScope() { g_RunningGroup = nullptr; }
};

// The page break before "PRSK", or the beginning when the label is missing.
std::int32_t PrologueSkipPage(ScriptStateGroup_App& group) {
  try {
    TextScript::ScriptStateNode* node = group.FindLabel("PRSK");
    return node ? node->page : -1;
  } catch (const TextScript::ScriptError2& error) {
    TextScript::ThrowScriptFailure("Runtime", group.fileName.c_str(), error.line, error.text);
  }
}

// Steps 6 to 10 of the cycle: the title, the new game or the load, the run.
int PlayCycle(ScriptStateGroup_App& group, int mode) {
  if (mode < 2) {
    int choice = TitleScreen();
    if (choice == -1) return 1;
    if (choice == 0) return 0;
    mode = choice == 1 ? 0 : choice;
  }
  EnableGameMenuItem(IDM_BACK_TO_TITLE, true);
  EnableGameMenuItem(IDM_LOAD, true);
  ClearStateRecordStates();
  if (mode >= 2) {
    // A slot that cannot be read is refused and the game goes back to the title.
    if (!LoadGame(mode - 1)) {
      platform::ShowMessageBox("エラー", FormatString("%d番のデータを読み込めませんでした。", mode - 1),
                               platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Error);
      return 1;
    }
  } else {
    g_StartPage = g_SkipPrologue ? PrologueSkipPage(group) : -1;
    g_SkipPrologue = 0;
  }
  g_ScenePlayMode = 0;
  int result = group.Run(g_StartPage);
  // After every run that returns, however it ended; an error leaving the run skips this.
  if (GetIntValue("REPR", 0) != 0) SetPrologueSkippable();
  return result;
}

}  // namespace

int RunResultOfRequest(int requestCode, int otherwise) {
  switch (requestCode) {
    case 0: return 1;
    case 1: return g_LoadRequestSlot + 2;
    default: return otherwise;
  }
}

char* LoadScriptText(const char* name) {
  char* text = g_ScriptArchive ? LoadTextFile(g_ScriptArchive, name) : nullptr;
  if (!text) ThrowException("script/scr_gui", 3031, 0, nullptr, "Script: file not found '%s'", name);
  return text;
}

void ClearVariables() { g_Variables.Clear(); }
void ClearSnapshotVariables() { ClearVariableSnapshot(); }

void SetLoadRequestSlot(int index) { g_LoadRequestSlot = index; }
int GetLoadRequestSlot() { return g_LoadRequestSlot; }

int RunGameCycle(const char* scriptName, int mode) {
  ScriptStateGroup_App group;
  RunningGroupScope running(&group);

  {
    std::unique_ptr<char[]> tables(LoadScriptText("iv.txt"));
    group.LoadJudgeTables(tables.get(), "iv.txt");
  }
  std::unique_ptr<char[]> scenario(LoadScriptText(scriptName));
  group.Compile(scenario.get(), scriptName);

  group.ClearSceneFlags();
  ClearVariables();
  ClearStateRecordStates();
  g_Backlog.clear();
  g_SeenCgList.clear();

  int result = 0;
  std::optional<ExceptionHandle> failure;
  try {
    group.LoadSystemData();
    EnableGameMenuItem(IDM_BACK_TO_TITLE, true);
    g_SkipPrologue = 0;
    result = PlayCycle(group, mode);
  } catch (const ExceptionHandle& exception) {
    failure = exception;
  } catch (const ScriptException& request) {
    // A request served outside the run loop (by a screen or the load) still ends the cycle in
    // order, the system data written.
    result = RunResultOfRequest(request.code, result);
  }
  group.WriteSystemData();
  group.ClearSceneFlags();
  ClearStateRecordStates();
  g_Backlog.clear();
  g_SeenCgList.clear();

  if (failure) {
    if (failure->type == 1) return 0;
    throw *failure;
  }
  return result;
}
