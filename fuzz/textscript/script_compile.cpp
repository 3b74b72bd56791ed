// Compiles the input as a script and reads it as a jump and judge table file, then judges every
// table number; scripts and iv.txt are outside input. Errors must come out as exceptions of the
// engine, and nothing may leak.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/exception.h"
#include "platform/debug_output.h"
#include "textscript/script_group.h"
#include "textscript/variables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::DebugCapture quiet;
  std::string text(reinterpret_cast<const char*>(data), size);
  {
    TextScript::ScriptStateGroup group;
    try {
      group.Compile(text, "fuzz.txt");
    } catch (const ExceptionHandle&) {
    }
    try {
      group.LoadJudgeTables(text, "iv.txt");
    } catch (const ExceptionHandle&) {
    }
    for (int n = -21; n <= 20; ++n) {
      try {
        group.Judge(n);
      } catch (const TextScript::ScriptError2&) {
      }
    }
  }
  g_Variables.Clear();
  if (g_ParamLinkPool.InUse() || g_ValueNodePool.InUse() || g_VarEntryPool.InUse()) __builtin_trap();
  return 0;
}
