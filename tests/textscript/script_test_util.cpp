/*
 * Turns compiled nodes into text lines and a compile failure into one string, and resets the
 * engine's globals around each test. SetUp clears what an earlier test may have left; the
 * destructor then looks for leaked pool blocks.
 */
#include "script_test_util.h"

#include "foundation/exception.h"
#include "textscript/opcodes.h"

namespace textscript_test {

namespace {

// The position in the table is the opcode, so a new name must go in at its own number: IVG sits at
// 25, and 32 and 33 print as plain numbers. Values past the end give "?"; opcode must not be
// negative.
const char* OpcodeName(int opcode) {
  static const char* const kNames[] = {
      "RETURN", "MESSAGE", "GRP", "CHR", "CHL", "LAB", "MENUEND", "MAKEMENU", "WAV", "PST", "SEL",
      "RMS",    "CLM",     "LGR", "VOI", "JMP", "RJP", "PJP",     "RSP",      "RST", "RSX", "SFS",
      "DON",    "DOF",     "TOF", "IVG", "SSL", "END", "END1",    "END2",     "SED", "DGR", "32",
      "33",     "PAGEBREAK", "FLS", "S1A", "S1B", "S1M", "S2A",   "S2B",      "S2M"};
  return opcode < static_cast<int>(sizeof kNames / sizeof kNames[0]) ? kNames[opcode] : "?";
}

}  // namespace

std::vector<std::string> Dump(const TextScript::ScriptStateGroup& group) {
  std::vector<std::string> lines;
  for (const TextScript::ScriptStateNode* node = group.Head(); node; node = node->Next()) {
    std::string line = OpcodeName(node->opcode);
    if (node->subOp) line += static_cast<char>(node->subOp);
    line += " L" + std::to_string(node->line);
    if (node->page) line += " P" + std::to_string(node->page);
    if (node->ParamCount() > 0) {
      line += " (";
      for (int i = 0; i < node->ParamCount(); ++i) line += (i ? "|" : "") + std::string(node->Param(i));
      line += ")";
    }
    lines.push_back(line);
  }
  return lines;
}

std::string CompileError(const std::string& text, const char* name) {
  TextScript::ScriptStateGroup group;
  try {
    CompileText(group, text, name);
  } catch (const ExceptionHandle& error) {
    // These checks are not fatal, so the message is still returned when the source or type
    // differs.
    EXPECT_STREQ(error.source, name);
    EXPECT_EQ(error.type, 0);
    return std::to_string(error.line) + ": " + error.message;
  }
  return "no error";
}

void ScriptTest::SetUp() {
  g_Variables.Clear();
  ClearVariableSnapshot();
  while (TextScript::FILEHISTNODE* node = g_ScriptHistory.Head()) delete node;
  g_CurrentPage = 0;
  g_ScenePlayMode = 0;
  ResetRandomForTest();
  TextScript::SetRunLoopHooks({nullptr, nullptr});
}

// The check sits in the destructor, not in TearDown, because a derived fixture's members are
// destroyed only after TearDown and may hold pool blocks until then.
ScriptTest::~ScriptTest() {
  EXPECT_EQ(g_ParamLinkPool.InUse(), 0u);
  EXPECT_EQ(g_ValueNodePool.InUse(), 0u);
  g_Variables.Clear();
  ClearVariableSnapshot();
  // Variable entries can be counted only now, since both the live table and the snapshot had to
  // give theirs back first.
  EXPECT_EQ(g_VarEntryPool.InUse(), 0u);
}

}  // namespace textscript_test
