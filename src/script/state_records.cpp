/*
 * Fills and resets the scene state records; the name's length is checked before the first write.
 */
#include "script/state_records.h"

#include <cstring>

#include "textscript/script_error.h"

void SetStateRecord(StateRecord& record, int state, const char* name) {
  std::size_t length = std::strlen(name);
  if (length >= sizeof record.name) throw TextScript::ScriptError2(0, "名前が長すぎます（30バイトまで）。[%s]", name);
  record.state = static_cast<std::uint8_t>(state);
  // The extra byte takes the closing NUL along.
  std::memcpy(record.name, name, length + 1);
}

void ClearStateRecordStates() {
  for (StateRecord* record : {&g_GrpState, &g_ChlState, &g_BgmState, &g_S1State, &g_S2State}) record->state = 0;
}
