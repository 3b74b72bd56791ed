// Compiles the input as a script and reads it as a jump and judge table file, then judges every
// number the tables hold; scripts and iv.txt are outside input. Errors must come out as exceptions of the
// engine, and nothing may leak.
#include <cstddef>
#include <cstdint>
#include <set>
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
    // The numbers whose labels the script holds, and one number the tables lack, so that a throw
    // (each costs the sanitizer a walk of the stack) stays rare.
    std::set<std::int32_t> numbers{-1};
    auto hasLabel = [&](const std::string& label) {
      try {
        return group.FindLabel(label.c_str()) != nullptr;
      } catch (const TextScript::ScriptError2&) {
        return true;  // a label without its page break, which Judge reports as well
      }
    };
    for (const auto* record = group.judgeTable.Head(); record && numbers.size() < 32; record = record->Next())
      if (hasLabel(record->label)) numbers.insert(record->number);
    for (std::int32_t n = 0; n < 32; ++n)
      if (const auto* entry = group.jumpTable.GetAt(n); entry && hasLabel(entry->label)) numbers.insert(n);
    for (std::int32_t n : numbers) {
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
