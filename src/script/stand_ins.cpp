// Stand-ins for the save slots, the choices, the title and the ending, until those land. Each
// does the least that lets a scenario run through; delete each one when its real form arrives.
#include "script/script_group_app.h"
#include "script/stand_ins.h"
#include "textscript/opcodes.h"

using TextScript::ScriptStateNode;

int QuickSave() { return 0; }

void LoadGame(int) {}

int FindQuickSaveSlot() { return -1; }

// A new game at once.
int TitleScreen() { return 1; }

void RunEnding() {}

// The first choice of the question is taken.
ScriptStateNode* ScriptStateNode_App::ExecuteSel() {
  if (ScriptStateNode* target = Group()->FindLabel(Param(0))) return target;
  throw TextScript::ScriptError2(line, "ラベルが見つかりません。[%s]", Param(0));
}

// The first route is taken.
ScriptStateNode* ScriptStateNode_App::ExecuteSsl() { return Group()->Judge(1); }
