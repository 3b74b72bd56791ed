/*
 * Checks how a judgement file, 20 jump lines followed by numbered records with conditions, is
 * loaded and what Judge chooses from it. Judge takes the label of the first record with the asked
 * number whose conditions all hold, or else the label at that index of the jump table, and returns
 * the page break in front of that label. The tables and the compiled labels therefore belong to
 * the same group, while the variables compared are global.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/exception.h"
#include "platform/debug_output.h"
#include "script_test_util.h"
#include "support/temp_dir.h"
#include "textscript/opcodes.h"

namespace textscript_test {
namespace {

using TextScript::ScriptStateGroup;

// 20 jump lines with a comment line, an empty line, blanks and a trailing note among them, then
// records: a duplicate number, every operator glued and spaced, a record without conditions,
// comments between conditions and a record number without digits.
std::string JudgeFile() {
  // The comment line and the empty line each take a slot with an empty label, so J1 lands at index
  // 1, J3 at 3 and LAST at 19.
  std::string text = "// jump lines\n  J1\n\nJ3 // note\n";
  for (int i = 4; i < 19; ++i) text += "J" + std::to_string(i) + "\r\n";
  text += "LAST\n";
  text +=
      "#1 first of two\n"
      "R1A\n"
      "X == 1\n"
      "  Y >> 2\n"
      "#1\n"
      "R1B // second of two\n"
      "X <= 5\n"
      "// between conditions\n"
      "\n"
      "Y >= 0\n"
      "#2\nR2\n"
      "#3\nR3GT\nX>>Y\n"
      "#4\nR4NE\nX <> 3\n"
      "#5\nR5LT\nX<<10\n"
      "#6\nR6GLUED\nX==4\n"
      "#7\nR7EQ\nX =15\n"
      "#8\nR8NEVER\nX > 0\n"
      "#9\nR9UNTOUCHED\nZ == 0\n"
      "#\nR0\n";
  return text;
}

std::string Labels() {
  // Each label follows an empty line, which compiles to the page break that a jump target needs.
  std::string script = "あ\n";
  for (const char* label : {"R1A", "R1B", "R2", "R3GT", "R4NE", "R5LT", "R6GLUED", "R7EQ", "R8NEVER", "R9UNTOUCHED",
                            "R0", "J1", "J3", "J4", "J5", "J7", "J8", "LAST"})
    script += "\n.LAB " + std::string(label) + "\n";
  return script;
}

class Judge : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    support::AddFuzzSeed("script_compile", "iv", JudgeFile());
    group.LoadJudgeTables(JudgeFile(), "iv.txt");
    CompileText(group, Labels());
  }

  // The label after the page break that Judge chooses, or the error text.
  std::string Chosen(int n, int x, int y) {
    // Z is not set here, so record 9 with Z == 0 covers a variable that no case assigns.
    g_Variables.SetInt("X", x);
    g_Variables.SetInt("Y", y);
    try {
      TextScript::ScriptStateNode* target = group.Judge(n);
      EXPECT_EQ(target->opcode, TextScript::OP_PAGEBREAK);
      return target->Next()->Param(0);
    } catch (const TextScript::ScriptError2& error) {
      return std::to_string(error.line) + ": " + error.text;
    }
  }

  ScriptStateGroup group;
};

TEST_F(Judge, ReadsTwentyJumpLines) {
  ASSERT_EQ(group.jumpTable.count, 20);
  std::vector<std::string> labels;
  for (auto* entry = group.jumpTable.Head(); entry; entry = entry->Next()) labels.push_back(entry->label);
  EXPECT_EQ(labels[0], "");
  EXPECT_EQ(labels[1], "J1");
  EXPECT_EQ(labels[2], "");
  EXPECT_EQ(labels[3], "J3");
  EXPECT_EQ(labels[18], "J18");
  EXPECT_EQ(labels[19], "LAST");
  EXPECT_EQ(group.judgeTable.count, 11);
}

TEST_F(Judge, Judgements) {
  struct Case {
    int n, x, y;
    const char* chosen;
  };
  // With X = 1 and Y = 2 the strict Y >> 2 of the first record fails and the second record 1
  // holds; with X = 6 both fail and index 1 gives J1. Negative numbers count from the table's end:
  // -17 is 20 - 17 = 3, so J3. -20 reaches index 0, whose label is empty, while 20 and -21 lie
  // outside the table.
  const Case cases[] = {
      {1, 1, 3, "R1A"},      {1, 1, 2, "R1B"},  // the first record fails, the second holds
      {1, 6, 0, "J1"},       {2, 6, 0, "R2"},       {3, 5, 2, "R3GT"},    {3, 2, 2, "J3"},
      {4, 1, 0, "R4NE"},     {4, 3, 0, "J4"},       {5, 9, 0, "R5LT"},    {5, 10, 0, "J5"},
      {6, 4, 0, "R6GLUED"},  {7, 5, 0, "R7EQ"},     {7, 15, 0, "J7"},     {8, 1, 0, "J8"},
      {9, 0, 0, "R9UNTOUCHED"}, {0, 0, 0, "R0"},    {-1, 0, 0, "LAST"},   {-17, 0, 0, "J3"},
      {-20, 0, 0, "0: ラベルが見つかりません。[]"},
      {20, 0, 0, "0: ジャンプテーブルに 20 番がありません。"},
      {-21, 0, 0, "0: ジャンプテーブルに -21 番がありません。"},
  };
  for (const Case& c : cases) EXPECT_EQ(Chosen(c.n, c.x, c.y), c.chosen) << c.n << " " << c.x << " " << c.y;
}

TEST_F(Judge, StoresTheOperatorCodes) {
  std::string ops;
  for (auto* record = group.judgeTable.Head(); record; record = record->Next())
    for (int i = 0; i < record->count; ++i)
      ops += record->conditions[i].op ? static_cast<char>(record->conditions[i].op) : '0';
  // The code [ stands for <=, ] for >= and ! for <>. The single > of record 8 matches no operator
  // and is stored as none, so that record is not chosen even with X = 1.
  EXPECT_EQ(ops, "=>[]>!<==0=");
  const auto* glued = group.judgeTable.GetAt(7);  // "X =15": the equals sign took the "1"
  EXPECT_EQ(glued->conditions[0].value, "5");
}

TEST_F(Judge, RunCreatesTheConditionVariables) {
  g_Variables.Clear();
  group.PrepareRun();
  for (const char* name : {"X", "Y", "Z"}) EXPECT_NE(g_Variables.Find(0, name), nullptr) << name;
  // Numbers used as values create no variables, so only the three names remain.
  EXPECT_EQ(g_Variables.size(), 3u);
}

TEST_F(Judge, IvgJumpsToTheChosenLabel) {
  ScriptStateGroup run;
  run.LoadJudgeTables(JudgeFile(), "iv.txt");
  // N is 2 and record 2 has no conditions, so IVG N goes to R2. The later IVG 20 is one past the
  // last index, 19, and fails.
  CompileText(run, ".PST N = 2\n.IVG N\n.PST HIT = 9\n\n.LAB R2\n.PST HIT = 1\n.IVG 20\n");
  platform::DebugCapture capture;
  try {
    run.Run(-1);
    ADD_FAILURE() << "IVG 20 has no table";
  } catch (const ExceptionHandle& error) {
    EXPECT_EQ(error.line, 8);  // the IVG node's line replaces the judgement's 0
    EXPECT_STREQ(error.message, "ジャンプテーブルに 20 番がありません。");
  }
  EXPECT_EQ(g_Variables.Find(0, "HIT")->value.number, 1);
}

struct FileErrorCase {
  const char* name;
  std::string text;
  std::string error;
};

class JudgeFileErrors : public ScriptTest, public ::testing::WithParamInterface<FileErrorCase> {};

TEST_P(JudgeFileErrors, AreCompileErrorsOfTheFile) {
  const FileErrorCase& c = GetParam();
  support::AddFuzzSeed("script_compile", c.name, c.text);
  ScriptStateGroup group;
  platform::DebugCapture capture;
  try {
    group.LoadJudgeTables(c.text, "iv.txt");
    ADD_FAILURE() << "no error";
  } catch (const ExceptionHandle& error) {
    EXPECT_STREQ(error.source, "iv.txt");
    EXPECT_EQ(std::to_string(error.line) + ": " + error.message, c.error);
    // The expected "22: text" is cut at the colon and at the first blank to build "iv.txt(22):
    // Compile Error: text".
    EXPECT_EQ(capture.Text(), "iv.txt(" + c.error.substr(0, c.error.find(':')) + "): Compile Error: " +
                                  c.error.substr(c.error.find(' ') + 1) + "\n");
    EXPECT_EQ(group.lastError2.line, error.line);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, JudgeFileErrors,
    ::testing::Values(
        FileErrorCase{"record_without_number_sign", std::string(20, '\n') + "\n  X == 1\n#1\nL\n",
                      "22: 書式が違います"},
        FileErrorCase{"nine_conditions",
                      std::string(20, '\n') + "#1\nL\nA==1\nB==1\nC==1\nD==1\nE==1\nF==1\nG==1\nH==1\nI==1\n",
                      "31: 書式が違います"},
        // A lone CR and CR LF each end one line, also among blanks.
        FileErrorCase{"lone_cr_and_cr_lf", std::string(20, '\r') + "\r\r\n \t\r  X == 1\n", "24: 書式が違います"},
        FileErrorCase{"slash_after_a_comment", std::string(20, '\n') + "// note\r\n/ x\n", "22: 書式が違います"},
        FileErrorCase{"slash_at_the_end", std::string(20, '\n') + "\n/", "22: 書式が違います"}),
    [](const ::testing::TestParamInfo<FileErrorCase>& info) { return std::string(info.param.name); });

// The records of a file whose 20 jump lines are empty, as "number label: var op value, ..." with
// op as its code ('0' for none).
std::string Records(const std::string& records) {
  ScriptStateGroup group;
  group.LoadJudgeTables(std::string(20, '\n') + records, "iv.txt");
  std::string out;
  for (const auto* record = group.judgeTable.Head(); record; record = record->Next()) {
    out += (out.empty() ? "" : " / ") + std::to_string(record->number) + " " + record->label + ":";
    for (int i = 0; i < record->count; ++i) {
      const TextScript::JudgeCondition& c = record->conditions[i];
      out += std::string(i ? ", " : " ") + std::string(c.var) + (c.op ? static_cast<char>(c.op) : '0') + std::string(c.value);
    }
  }
  return out;
}

TEST(JudgeRecords, ReadAcrossLineEndsCommentsAndSlashes) {
  struct Case {
    const char* records;
    const char* read;
  };
  // Names come out in upper case. In "X /= 1" the slash ends the word X but is no operator, so
  // operator and value stay empty and the rest of the line is dropped. Of "#12x" only the digits
  // count, and "#" without digits is record 0.
  const Case cases[] = {
      {"#1\r\nl\r\nx\t<=\t5\r\n", "1 L: X[5"},
      {"#1\rL\rX >= 2\rY<>3", "1 L: X]2, Y!3"},  // lone CRs, no line end at the end
      {"#2 // note\n// a\n   // b\n\n\tLab_@1 // c\r\n\t// d\r\n///e\nx = y\n", "2 LAB_@1: X=Y"},
      {"#1\nL\n/X == 1\n", "1 L: 0X"},  // a slash that begins no comment is no word and no operator
      {"#1\nL\n X /= 1\n", "1 L: X0"},
      {"#1\nL\n/", "1 L: 0"},
      {"#12x\n  \nL\n#\n\n", "12 L: / 0 :"},
      {"#3\nL\nX =\nY\n#4\nM\n", "3 L: X=Y / 4 M:"},  // "=" takes the line end as its character
  };
  for (const Case& c : cases) EXPECT_EQ(Records(c.records), c.read) << c.records;
}

TEST_F(Judge, ShortFilesAndHeaders) {
  ScriptStateGroup shortFile;
  // Missing jump lines are filled up with empty labels, so two lines still give 20 entries.
  shortFile.LoadJudgeTables("A\nB", "iv.txt");
  EXPECT_EQ(shortFile.jumpTable.count, 20);
  EXPECT_EQ(shortFile.jumpTable.GetAt(1)->label, "B");
  EXPECT_EQ(shortFile.jumpTable.GetAt(2)->label, "");
  EXPECT_EQ(shortFile.judgeTable.count, 0);

  // The 128 NUL bytes in front of the text are passed over and take up no jump line.
  std::string headed = std::string(128, '\0') + "FIRST\n";
  ScriptStateGroup withHeader;
  withHeader.LoadJudgeTables(headed, "iv.txt");
  EXPECT_EQ(withHeader.jumpTable.Head()->label, "FIRST");

  ScriptStateGroup empty;
  // A single NUL is shorter than that header. Loading still gives 20 empty entries, and Judge(0)
  // fails because its entry names no label.
  empty.LoadJudgeTables(std::string(1, '\0'), "iv.txt");
  EXPECT_EQ(empty.jumpTable.count, 20);
  EXPECT_THROW(empty.Judge(0), TextScript::ScriptError2);
}

TEST_F(Judge, WithoutTablesJudgeReportsTheNumber) {
  ScriptStateGroup bare;
  CompileText(bare, "あ\n");
  try {
    // Without a loaded file the jump table has no entries, so even 0 is out of range.
    bare.Judge(0);
    ADD_FAILURE() << "no error";
  } catch (const TextScript::ScriptError2& error) {
    EXPECT_EQ(error.line, 0);
    EXPECT_STREQ(error.text, "ジャンプテーブルに 0 番がありません。");
  }
}

}  // namespace
}  // namespace textscript_test
