/*
 * Checks that NewValueNode folds an operator over constants into a plain value node while the tree
 * is being built, how it reports a zero divisor, and how quoted strings are read. The fixture's
 * group supplies both the nodes and the scanner, whose line or text is set before the calls that
 * use it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "script_test_util.h"
#include "textscript/expression.h"

namespace textscript_test {
namespace {

using namespace TextScript;

class Expression : public ScriptTest {
 protected:
  VALUENODE* Int(std::int32_t n) { return NewValueNode(&group, VALUE_INT, n); }
  VALUENODE* Text(const char* text) { return NewValueNode(&group, VALUE_TEXT, text); }
  ValueNodePtr Op(int code, VALUENODE* left, VALUENODE* right = nullptr) {
    return ValueNodePtr(NewValueNode(&group, VALUE_OPERATOR, code, left, right));
  }
  // The null left child shows that the operator node itself turned into the constant and no longer
  // has operands.
  std::int32_t Folded(int code, std::int32_t x, std::int32_t y) {
    ValueNodePtr node = Op(code, Int(x), Int(y));
    EXPECT_EQ(node->type, VALUE_INT);
    EXPECT_EQ(node->left, nullptr);
    return node->value.number;
  }

  ScriptStateGroup group;
};

TEST_F(Expression, FoldsIntegerOperators) {
  EXPECT_EQ(Folded(EXPR_REM, 7, 2), 1);
  EXPECT_EQ(Folded(EXPR_DIV, 7, 2), 3);
  EXPECT_EQ(Folded(EXPR_ADD, INT_MAX, 1), INT_MIN);
  EXPECT_EQ(Folded(EXPR_SUB, INT_MIN, 1), INT_MAX);
  // 65536 * 65536 is 2 to the power 32, whose low 32 bits are 0: results wrap and do not saturate.
  EXPECT_EQ(Folded(EXPR_MUL, 65536, 65536), 0);
  EXPECT_EQ(Folded(EXPR_DIV, INT_MIN, -1), INT_MIN);
  EXPECT_EQ(Folded(EXPR_REM, INT_MIN, -1), 0);
  EXPECT_EQ(Folded(EXPR_LE, 2, 2), 1);
  EXPECT_EQ(Folded(EXPR_GT, 2, 2), 0);
  EXPECT_EQ(Folded(EXPR_NE, 1, 2), 1);
  EXPECT_EQ(Folded(EXPR_AND, 5, 0), 0);
  EXPECT_EQ(Folded(EXPR_OR, 5, 0), 1);

  ValueNodePtr negated(Op(EXPR_NEG, Int(INT_MIN)));
  EXPECT_EQ(negated->value.number, INT_MIN);
  ValueNodePtr inverted(Op(EXPR_NOT, Int(0)));
  EXPECT_EQ(inverted->value.number, 1);
}

TEST_F(Expression, DivisionByZeroReportsAndFreesEverything) {
  // The error takes its line from the scanner, so the line has to be set before the node is built.
  group.scanner.line = 12;
  try {
    Op(EXPR_DIV, Int(7), Int(0));
    ADD_FAILURE() << "no error";
  } catch (const ScriptError2& error) {
    EXPECT_EQ(error.line, 12);
    EXPECT_STREQ(error.text, "ゼロで割り算をしました。");
  }
  EXPECT_THROW(Op(EXPR_REM, Int(7), Int(0)), ScriptError2);
}

TEST_F(Expression, FoldsStringOperators) {
  ValueNodePtr equal(Op(EXPR_STR_EQ, Text("abc"), Text("ABC")));
  EXPECT_EQ(equal->type, VALUE_INT);
  EXPECT_EQ(equal->value.number, 1);
  ValueNodePtr joined(Op(EXPR_CONCAT, Text("あ"), Text("bc")));
  EXPECT_EQ(joined->type, VALUE_TEXT);
  EXPECT_STREQ(joined->value.text, "あbc");
}

TEST_F(Expression, KeepsOperandsThatDoNotFold) {
  ValueNodePtr mixed(Op(EXPR_ADD, Int(1), Text("x")));
  EXPECT_EQ(mixed->type, VALUE_OPERATOR);
  ASSERT_NE(mixed->left, nullptr);
  EXPECT_EQ(mixed->left->parent, mixed.get());
  EXPECT_EQ(mixed->right->parent, mixed.get());
}

TEST_F(Expression, QuotedStrings) {
  // The text holds the escapes \n, \" and \d. The first two become a line end and a quote, while
  // the unknown \d keeps its backslash.
  std::string text = "\"a\\nb\\\"c\\d\" rest";
  group.scanner.Start(text);
  std::string out;
  ReadQuotedString(group, &out);
  EXPECT_EQ(out, "a\nb\"c\\d");
  EXPECT_EQ(group.scanner.Read(), ' ');

  // The inputs lack the opening quote, have a line end inside the string, and end before the
  // closing quote.
  for (const char* bad : {"abc", "\"open\nline\"", "\"open"}) {
    std::string input = bad;
    group.scanner.Start(input);
    try {
      ReadQuotedString(group, nullptr);
      ADD_FAILURE() << bad;
    } catch (const ScriptError& error) {
      EXPECT_EQ(error.code, 2);
      EXPECT_STREQ(ScriptErrorText(error.code), "0002: 文字列の書き方に間違いがあります");
    }
  }
  EXPECT_STREQ(ScriptErrorText(4), "0004: ラベルが定義されていません");
}

}  // namespace
}  // namespace textscript_test
