/*
 * Compiles a script text into a list of command nodes. Compile starts the scanner and calls Parse,
 * which runs the grammar on this group; script errors thrown there and messages returned from it
 * both leave as a failure with file name and line. Only after a parse without error is the closing
 * RETURN node added.
 */
#include "textscript/script_group.h"

#include "textscript/opcodes.h"
#include "textscript/parser.h"

namespace TextScript {

ScriptStateGroup* g_CompilingGroup = nullptr;

// Deleting a node also unlinks it, so Head() moves on and the loop ends.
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

ParseResult ScriptStateGroup::Parse() {
  // The destructor resets the pointer on a normal return and when an exception leaves.
  struct CompilingScope {
    explicit CompilingScope(ScriptStateGroup* group) { g_CompilingGroup = group; }
    ~CompilingScope() { g_CompilingGroup = nullptr; }
  } scope(this);
  try {
    return yyparse(*this);
  } catch (const ScriptError& error) {
    lastErrorLine = error.line;
    lastErrorCode = error.code;
    ThrowScriptFailure("Compile", fileName.c_str(), error.line, ScriptErrorText(error.code));
  } catch (const ScriptError2& error) {
    FailCompile(error, fileName.c_str());
  }
}

int ScriptStateGroup::Compile(std::string_view text, const char* name) {
  fileName = name ? name : "";
  scanner.Start(text);
  // A parse error is thrown here, where no frame between it and the caller has to be unwound.
  if (ParseResult result = Parse(); result.message) {
    if (result.fromScanner) FailCompile(ScriptError2(scanner.line, "%s", result.message), fileName.c_str());
    yyerror(*this, result.message);
  }

  // Even an empty text yields one node.
  NodePtr end(CreateNode());
  end->opcode = OP_RETURN;
  AppendNode(std::move(end));
  return 0;
}

}  // namespace TextScript
