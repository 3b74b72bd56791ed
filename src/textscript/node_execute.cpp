// The engine's own commands: variables (PST, RSP, RST, RSX), jumps (JMP, RJP, PJP, IVG) and the
// skipping of comment blocks (CLM).
#include "foundation/random.h"
#include "platform/text.h"
#include "textscript/opcodes.h"
#include "textscript/run_state.h"
#include "textscript/script_group.h"
#include "textscript/script_node.h"
#include "textscript/variables.h"

namespace TextScript {

// Runs one engine command and returns the node to run next: the following node, the place a label
// leads to, or null at the end of the list, which ends the run loop. Commands work on the shared
// g_Variables table, and a command that cannot be carried out throws ScriptError2 with its own
// line.
ScriptStateNode* ScriptStateNode::Execute() {
  return WithNodeLine([this] { return ExecuteEngineCommand(); });
}

ScriptStateNode* ScriptStateNode::JumpToLabel(const char* label) {
  if (ScriptStateNode* target = Group()->FindLabel(label)) return target;
  throw ScriptError2(line, "ラベルが見つかりません。[%s]", label);
}

// With matching set, integer variables whose name begins with the given letter, in either case,
// become 0; otherwise all the others do, nameless ones included. For A, the first form clears a1
// and ABC, the second B1.
ScriptStateNode* ScriptStateNode::ResetVariables(bool matching) {
  char first = platform::ToUpperAscii(Param(0)[0]);
  for (const auto& [hash, entry] : g_Variables) {
    if (entry->type != 0) continue;
    bool same = !entry->name.empty() && platform::ToUpperAscii(entry->name[0]) == first;
    if (same == matching) entry->value.number = 0;
  }
  return Next();
}

ScriptStateNode* ScriptStateNode::ExecuteEngineCommand() {
  switch (opcode) {
    case OP_PST: {
      if (g_ScenePlayMode) return Next();
      VarEntry* entry = g_Variables.Find(0, Param(0));
      if (!entry) entry = g_Variables.SetInt(Param(0), 0);
      const char* number = Param(1);
      if (!BeginsWithDigit(number)) throw ScriptError2(line, "数値を指定してください。");
      // Unsigned arithmetic wraps where signed overflow would be undefined: 2147483647 + 1 is
      // stored as -2147483648.
      auto current = static_cast<std::uint32_t>(entry->value.number);
      auto operand = static_cast<std::uint32_t>(DecimalToInt(number));
      if (subOp == '=') current = operand;
      else if (subOp == '+') current += operand;
      else if (subOp == '-') current -= operand;
      entry->value.number = static_cast<std::int32_t>(current);
      return Next();
    }
    case OP_CLM: {
      // Passes over this node and the CLM nodes directly after it in one step.
      ScriptStateNode* node = this;
      while (node && node->opcode == OP_CLM) node = node->Next();
      return node;
    }
    case OP_JMP:
      return JumpToLabel(Param(0));
    case OP_RJP: {
      ScriptStateNode* choices[3] = {};
      int count = 0;
      // Counting goes on past three so that a fourth adjacent RJP is an error too, while the array
      // bound still holds.
      for (ScriptStateNode* node = this; node && node->opcode == OP_RJP; node = node->Next()) {
        if (count < 3) choices[count] = node;
        ++count;
      }
      if (count != 3) throw ScriptError2(line, "RJP: ジャンプ先を３つ指定してください。");
      return JumpToLabel(choices[Random() % 3]->Param(0));
    }
    case OP_PJP: {
      if (g_ScenePlayMode) return Next();
      std::int32_t x = GetIntValue(Param(0), 0);
      std::int32_t y = GetIntValue(Param(1), 0);
      bool jump = (subOp == '<' && x < y) || (subOp == '=' && x == y) || (subOp == '>' && x > y);
      return jump ? JumpToLabel(Param(2)) : Next();
    }
    case OP_RSP:
      g_Variables.SetInt(Param(0), 0);
      return Next();
    case OP_RST:
      return ResetVariables(true);
    case OP_RSX:
      return ResetVariables(false);
    case OP_IVG:
      return Group()->Judge(GetIntValue(Param(0), 0));
    default:
      return Next();
  }
}

}  // namespace TextScript
