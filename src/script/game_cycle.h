// One game cycle: compile the tables and the scenario, read the system data, show the title,
// start a new game or load a slot, run, write the system data, tell the restart loop what next.
#pragma once

#include <cstdint>

struct ScriptException;

// mode 0 (first start) or 1 (after a reset) shows the title; mode n >= 2 loads slot n - 1 at
// once. Result: 0 end the program, 1 a new cycle at the title, n >= 2 a new cycle loading slot
// n - 1. Errors of the compile and a non-quit ExceptionHandle of the run leave as ExceptionHandle
// after the system data is written.
int RunGameCycle(const char* scriptName, int mode);

// The cycle's result for a menu request that ends a run: 1 (a new cycle at the title) for
// request 0, the load slot + 2 for request 1; any other request leaves otherwise.
int RunResultOfRequest(int requestCode, int otherwise);

// The whole file from g_ScriptArchive, NUL-terminated; the caller frees it with delete[]. Throws
// ExceptionHandle ("script/scr_gui", 3031) "Script: file not found '%s'".
char* LoadScriptText(const char* name);

// Empty the live variables; the snapshot has ClearVariableSnapshot.
void ClearVariables();
void ClearSnapshotVariables();

// The list index of the slot that the next load request loads.
void SetLoadRequestSlot(int index);
int GetLoadRequestSlot();
