// One compiled command: opcode, sub-op, source line, page number and a chain of parameters.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/lists.h"
#include "textscript/script_error.h"
#include "textscript/value_node.h"

namespace TextScript {

class ScriptStateGroup;

class ScriptStateNode : public CDoubleListNode<ScriptStateNode> {
 public:
  ScriptStateNode() = default;
  // Frees the parameters, then the list part unlinks the node from its group.
  ~ScriptStateNode() override;

  // Runs the node and returns the node to run next, or null to end the run. The base carries
  // out the engine's own commands and passes every other opcode over.
  virtual ScriptStateNode* Execute();

  // Appends a parameter; the node owns the value from now on.
  void AddParam(VALUENODE* value);
  void FreeParams();
  // The text of parameter i, or "" when the node has fewer parameters.
  const char* Param(int i) const;
  int ParamCount() const;

  // The group the node was appended to.
  ScriptStateGroup* Group() const;

  std::uint16_t line = 0;
  std::uint8_t opcode = 0;
  std::uint8_t subOp = 0;  // '=', '<', '>', '+', '-' for PST and PJP
  std::int32_t page = 0;   // PAGEBREAK: 1, 2, ... in file order
  PARAMLINK* params = nullptr;

 protected:
  // Runs command and throws its script errors again with this node's line, so that the errors
  // of a command always name the line of its node.
  template <typename Command>
  ScriptStateNode* WithNodeLine(Command&& command) {
    try {
      return command();
    } catch (ScriptError& error) {
      error.line = line;
      throw;
    } catch (ScriptError2& error) {
      error.line = line;
      throw;
    }
  }

 private:
  ScriptStateNode* ExecuteEngineCommand();
  ScriptStateNode* JumpToLabel(const char* label);
  ScriptStateNode* ResetVariables(bool matching);
};

using NodePtr = std::unique_ptr<ScriptStateNode>;

}  // namespace TextScript
