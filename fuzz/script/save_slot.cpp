// Reads arbitrary bytes as a save slot file into the game's state.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "script/game_state.h"
#include "script/save_slots.h"
#include "textscript/variables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (DecodeSave(data, size)) {
    for (const StateRecord* r : {&g_GrpState, &g_ChlState, &g_BgmState, &g_S1State, &g_S2State})
      if (r->name[sizeof r->name - 1] != 0) __builtin_trap();
  }
  g_Backlog.clear();
  g_Variables.Clear();
  g_VariableSnapshot.Clear();
  return 0;
}
