// Stand-ins for the save slots, the choices, the title and the ending, until those land. Each
// does the least that lets a scenario run through; delete each one when its real form arrives.
#include "script/script_group_app.h"
#include "script/stand_ins.h"
#include "textscript/opcodes.h"

using TextScript::ScriptStateNode;

// A new game at once.
int TitleScreen() { return 1; }

void RunEnding() {}
