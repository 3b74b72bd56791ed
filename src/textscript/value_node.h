// Parameter values and the links that chain them to a command node; both come from their own
// block pools.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/block_pool.h"

namespace TextScript {

class ScriptStateGroup;

// Types of a value; 1 to 4 own a heap string.
enum ValueType : std::int32_t {
  VALUE_INT = 0,
  VALUE_TEXT = 1,
  VALUE_OPERATOR = 5,
};

// A parameter value, or a node of an expression tree: left and right are the operands, the
// chain through next holds further arguments, and all of them belong to this node.
struct VALUENODE {
  VALUENODE* parent;
  VALUENODE* left;
  VALUENODE* right;
  VALUENODE* next;
  std::int32_t type;
  union {
    char* text;           // types 1 to 4, allocated with new[]
    std::int32_t number;  // type 0; the operator code for type 5
  } value;

  bool OwnsText() const { return type >= 1 && type <= 4; }
  // Frees the own string and deletes the operands and the chain of further arguments.
  void Clear();
};

struct PARAMLINK {
  PARAMLINK* next;
  VALUENODE* value;
  VALUENODE* second;  // null in everything the parser makes
};

// A text taken over by a value node.
using HeapText = std::unique_ptr<char[]>;
HeapText CopyHeapText(const char* text, std::size_t length);

// Clears the node and gives it back to g_ValueNodePool; null does nothing.
void DeleteValueNode(VALUENODE* node);

// Frees a value subtree when it goes out of scope.
struct ValueNodeDeleter {
  void operator()(VALUENODE* node) const { DeleteValueNode(node); }
};
using ValueNodePtr = std::unique_ptr<VALUENODE, ValueNodeDeleter>;

}  // namespace TextScript

extern BlockPool g_ParamLinkPool;
extern BlockPool g_ValueNodePool;

// A value of a text type (1 to 4) holding text, or of type 0 or 5 holding number; left and right,
// when given, become its operands, and an operator over constants is folded (see expression.h).
// The node takes over the operands, even when folding throws.
TextScript::VALUENODE* NewValueNode(TextScript::ScriptStateGroup* group, std::int32_t type, TextScript::HeapText text,
                                    TextScript::VALUENODE* left = nullptr, TextScript::VALUENODE* right = nullptr);
TextScript::VALUENODE* NewValueNode(TextScript::ScriptStateGroup* group, std::int32_t type, const char* text,
                                    TextScript::VALUENODE* left = nullptr, TextScript::VALUENODE* right = nullptr);
TextScript::VALUENODE* NewValueNode(TextScript::ScriptStateGroup* group, std::int32_t type, std::int32_t number,
                                    TextScript::VALUENODE* left = nullptr, TextScript::VALUENODE* right = nullptr);
