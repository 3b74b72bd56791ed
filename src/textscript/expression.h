// The expression pieces that the script grammar does not use: constant folding of operator
// value nodes and a reader for quoted strings.
#pragma once

#include <cstdint>
#include <string>

#include "textscript/value_node.h"

namespace TextScript {

class ScriptStateGroup;

// Operator codes of type-5 value nodes.
enum ExpressionOp : std::int32_t {
  EXPR_ADD = 6,
  EXPR_SUB = 7,
  EXPR_MUL = 8,
  EXPR_DIV = 9,
  EXPR_REM = 10,
  EXPR_NEG = 11,
  EXPR_EQ = 13,
  EXPR_NE = 14,
  EXPR_STR_EQ = 15,  // ASCII letters folded
  EXPR_STR_NE = 16,
  EXPR_GT = 17,
  EXPR_GE = 18,
  EXPR_LT = 19,
  EXPR_LE = 20,
  EXPR_AND = 21,
  EXPR_OR = 22,
  EXPR_NOT = 23,
  EXPR_CONCAT = 24,
};

// Gives node its operands, or folds an operator over constants into a constant and deletes the
// operands. Integer arithmetic wraps as unsigned 32-bit. Division or remainder by zero throws
// ScriptError2 (the group's current line, "ゼロで割り算をしました。") after deleting all three.
VALUENODE* CombineOperands(ScriptStateGroup* group, VALUENODE* node, VALUENODE* left, VALUENODE* right);

// Reads a double-quoted string at the group's scanner position into out (skips it when out is
// null); \n gives a line feed and \" a quote. A missing opening quote or a line end before the
// closing one throws ScriptError (current line, code 2).
void ReadQuotedString(ScriptStateGroup& group, std::string* out);

}  // namespace TextScript
