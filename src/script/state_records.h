// Writing the scene state records that saves store.
#pragma once

#include "script/game_state.h"

// The state and a copy of name. A name longer than 30 bytes does not fit the 32-byte record:
// ScriptError2 (the executing node gives it its line), the record unchanged.
void SetStateRecord(StateRecord& record, int state, const char* name);

// Every record's state 0; the names stay.
void ClearStateRecordStates();
