/*
 * Folds operator nodes over constants while an expression tree is being built, and reads quoted
 * strings from the scanner. CombineOperands tries one integer, then two integers, then two texts;
 * whatever does not fold is linked under the node as its children. A folded node is reused for its
 * result and the operands are deleted, so callers go on with the returned node alone.
 */
#include "textscript/expression.h"

#include <climits>
#include <cstring>

#include "platform/text.h"
#include "textscript/script_error.h"
#include "textscript/script_group.h"

namespace TextScript {

namespace {

bool IsIntConstant(const VALUENODE* node) { return node && node->type == VALUE_INT; }
bool IsTextConstant(const VALUENODE* node) { return node && node->type == VALUE_TEXT; }

// Turns node into an integer constant and deletes the operands.
VALUENODE* BecomeInt(VALUENODE* node, std::int32_t number, VALUENODE* left, VALUENODE* right) {
  node->type = VALUE_INT;
  node->value.number = number;
  DeleteValueNode(left);
  DeleteValueNode(right);
  return node;
}

std::int32_t Wrap(std::uint32_t value) { return static_cast<std::int32_t>(value); }

// Whether the code folds over two integers, and the result in folded.
bool FoldIntegers(int code, std::int32_t x, std::int32_t y, std::int32_t& folded) {
  // Signed overflow is undefined in C++, so sums, differences and products are taken unsigned:
  // INT_MAX + 1 becomes INT_MIN.
  auto ux = static_cast<std::uint32_t>(x);
  auto uy = static_cast<std::uint32_t>(y);
  // A zero divisor must not get here; CombineOperands throws before calling.
  switch (code) {
    case EXPR_ADD: folded = Wrap(ux + uy); return true;
    case EXPR_SUB: folded = Wrap(ux - uy); return true;
    case EXPR_MUL: folded = Wrap(ux * uy); return true;
    // The quotient of INT_MIN by -1 wraps to INT_MIN, its remainder is 0.
    case EXPR_DIV: folded = (x == INT_MIN && y == -1) ? INT_MIN : x / y; return true;
    case EXPR_REM: folded = (y == -1) ? 0 : x % y; return true;
    case EXPR_EQ: folded = x == y; return true;
    case EXPR_NE: folded = x != y; return true;
    case EXPR_GT: folded = x > y; return true;
    case EXPR_GE: folded = x >= y; return true;
    case EXPR_LT: folded = x < y; return true;
    case EXPR_LE: folded = x <= y; return true;
    // Logical, not bitwise: 1 and 2 give 1.
    case EXPR_AND: folded = (x != 0 && y != 0); return true;
    case EXPR_OR: folded = (x != 0 || y != 0); return true;
    // Codes such as EXPR_STR_EQ lie inside the caller's range but have no integer meaning; the
    // node then keeps its operands.
    default: return false;
  }
}

}  // namespace

VALUENODE* CombineOperands(ScriptStateGroup* group, VALUENODE* node, VALUENODE* left, VALUENODE* right) {
  if (!left && !right) return node;
  bool isOperator = node->type == VALUE_OPERATOR;
  int code = node->value.number;

  if (isOperator && !right && IsIntConstant(left) && (code == EXPR_NEG || code == EXPR_NOT)) {
    std::int32_t x = left->value.number;
    // Negating INT_MIN gives INT_MIN again.
    return BecomeInt(node, code == EXPR_NEG ? Wrap(0u - static_cast<std::uint32_t>(x)) : (x == 0), left, nullptr);
  }
  if (isOperator && IsIntConstant(left) && IsIntConstant(right) && code >= EXPR_ADD && code <= EXPR_OR) {
    if ((code == EXPR_DIV || code == EXPR_REM) && right->value.number == 0) {
      // Nothing else frees the three nodes once the exception leaves, and the caller must not
      // touch them afterwards.
      DeleteValueNode(node);
      DeleteValueNode(left);
      DeleteValueNode(right);
      throw ScriptError2(group ? group->scanner.line : 0, "ゼロで割り算をしました。");
    }
    std::int32_t folded;
    if (FoldIntegers(code, left->value.number, right->value.number, folded))
      return BecomeInt(node, folded, left, right);
  }
  if (isOperator && IsTextConstant(left) && IsTextConstant(right)) {
    const char* a = left->value.text;
    const char* b = right->value.text;
    if (code == EXPR_STR_EQ || code == EXPR_STR_NE) {
      bool equal = platform::EqualsNoCaseAscii(a, b);
      return BecomeInt(node, code == EXPR_STR_EQ ? equal : !equal, left, right);
    }
    if (code == EXPR_CONCAT) {
      std::size_t na = std::strlen(a);
      std::size_t nb = std::strlen(b);
      // a and b point into the operands, so the joined text is built before those are deleted.
      // "ab" and "cd" need 5 bytes, the last being b's terminator.
      HeapText joined(new char[na + nb + 1]);
      std::memcpy(joined.get(), a, na);
      std::memcpy(joined.get() + na, b, nb + 1);
      node->type = VALUE_TEXT;
      node->value.text = joined.release();
      DeleteValueNode(left);
      DeleteValueNode(right);
      return node;
    }
  }
  node->left = left;
  node->right = right;
  if (left) left->parent = node;
  if (right) right->parent = node;
  return node;
}

void ReadQuotedString(ScriptStateGroup& group, std::string* out) {
  ScannerState& s = group.scanner;
  if (s.Read() != '"') throw ScriptError{s.line, 2};
  for (;;) {
    int c = s.Read();
    if (c == '"') return;
    if (c == '\n' || c == 0) throw ScriptError{s.line, 2};
    if (c == '\\') {
      int d = s.Read();
      // An escaped quote is replaced after the closing test above and so does not end the string.
      // There is no escape for the backslash itself: of two before an n, the first is kept and the
      // second forms a line feed.
      if (d == 'n' || d == '"') c = d == 'n' ? '\n' : '"';
      else s.Unread(d);  // the backslash stays and the character is read normally
    }
    if (out) out->push_back(static_cast<char>(c));
  }
}

}  // namespace TextScript
