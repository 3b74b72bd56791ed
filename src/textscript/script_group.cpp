#include "textscript/script_group.h"

#include "textscript/opcodes.h"
#include "textscript/parser.h"

namespace TextScript {

ScriptStateGroup* g_CompilingGroup = nullptr;

ScriptStateGroup::~ScriptStateGroup() {
  while (ScriptStateNode* node = Head()) delete node;
}

ScriptStateNode* ScriptStateGroup::CreateNode() {
  auto* node = new ScriptStateNode;
  node->line = static_cast<std::uint16_t>(scanner.line);
  return node;
}

void ScriptStateGroup::OnRunEnd() {}

std::intptr_t ScriptStateGroup::Notify(int code, std::intptr_t a, std::intptr_t b) { return 0; }

void ScriptStateGroup::FailCompile(const ScriptError2& error, const char* name) {
  lastError2 = error;
  ThrowScriptFailure("Compile", name ? name : "", error.line, error.text);
}

int ScriptStateGroup::Compile(std::string_view text, const char* name) {
  fileName = name ? name : "";
  scanner.Start(text);
  struct CompilingScope {
    explicit CompilingScope(ScriptStateGroup* group) { g_CompilingGroup = group; }
    ~CompilingScope() { g_CompilingGroup = nullptr; }
  } scope(this);

  try {
    yyparse(*this);
  } catch (const ScriptError& error) {
    lastErrorLine = error.line;
    lastErrorCode = error.code;
    ThrowScriptFailure("Compile", fileName.c_str(), error.line, ScriptErrorText(error.code));
  } catch (const ScriptError2& error) {
    FailCompile(error, fileName.c_str());
  }

  NodePtr end(CreateNode());
  end->opcode = OP_RETURN;
  AppendNode(std::move(end));
  return 0;
}

}  // namespace TextScript
