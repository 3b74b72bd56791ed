/*
 * Compiles short scripts and checks the nodes, errors and side effects that come out. One table
 * pairs a script with the dump of its nodes, a second pairs a faulty script with its error and its
 * debug output, and both also store their scripts as seeds for the same fuzz target. The single
 * tests below them look at global state: the variable table, the error kept in the group, and the
 * two pools. A dump line gives the command, "L" with a line number, and the operands in brackets,
 * parted by "|".
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/exception.h"
#include "platform/debug_output.h"
#include "script_test_util.h"
#include "support/temp_dir.h"

namespace textscript_test {
namespace {

using TextScript::ScriptStateGroup;

// The name serves both as the test's name suffix and as the seed's file name, so it must be unique
// in its table and hold only letters, digits and underscores.
struct CompileCase {
  const char* name;
  std::string text;
  std::vector<std::string> nodes;
};

class CompileTable : public ScriptTest, public ::testing::WithParamInterface<CompileCase> {};

TEST_P(CompileTable, GivesTheNodes) {
  const CompileCase& c = GetParam();
  // Comes before the compile, so a script that fails or crashes is still stored as a seed.
  support::AddFuzzSeed("script_compile", c.name, c.text);
  ScriptStateGroup group;
  CompileText(group, c.text);
  EXPECT_EQ(Dump(group), c.nodes);
}

const std::string kLongLine(2000, '\x82');  // lead bytes only: one text line of 2000 bytes

// A node carries the line reached when it was complete: ".GRP A" with its line end gives L2, while
// text that ends without one stays at L1. Adjacent text lines join into one MESSAGE. A run of
// blank lines and comments, however long, gives one PAGEBREAK, and P counts these runs through the
// script. A "＃" line directly after text is text; at the start or after a blank line it belongs to
// a break. Words come out in upper case, text does not change. Each script that compiles ends with
// a RETURN on the last line reached.
INSTANTIATE_TEST_SUITE_P(
    Scripts, CompileTable,
    ::testing::Values(
        CompileCase{"empty", "", {"RETURN L1"}},
        CompileCase{"single_nul", std::string(1, '\0'), {"RETURN L1"}},
        CompileCase{"short_nul_text", std::string(100, '\0'), {"RETURN L1"}},
        CompileCase{"header", std::string(128, '\0') + ".GRP A\n", {"GRP L2 (A)", "RETURN L2"}},
        CompileCase{"joined_text", "あいう\nえお\n", {"MESSAGE L3 (あいう\nえお)", "RETURN L3"}},
        CompileCase{"blank_between_text",
                    "あ\n\nい\n",
                    {"MESSAGE L2 (あ)", "PAGEBREAK L3 P1", "MESSAGE L4 (い)", "RETURN L4"}},
        CompileCase{"one_run_of_separators",
                    "あ\n\n  \n\t// note\n＃コメント\n////区切り\nい\n",
                    {"MESSAGE L2 (あ)", "PAGEBREAK L7 P1", "MESSAGE L8 (い)", "RETURN L8"}},
        CompileCase{"three_runs",
                    "あ\n\nい\n\n\nう\n//c\n///d\nえ\n",
                    {"MESSAGE L2 (あ)", "PAGEBREAK L3 P1", "MESSAGE L4 (い)", "PAGEBREAK L6 P2", "MESSAGE L7 (う)",
                     "PAGEBREAK L9 P3", "MESSAGE L10 (え)", "RETURN L10"}},
        CompileCase{"separators_at_end", "あ\n\n", {"MESSAGE L2 (あ)", "PAGEBREAK L3 P1", "RETURN L3"}},
        CompileCase{"lower_case", ".grp bg01\n.chr 0012\n", {"GRP L2 (BG01)", "CHR L3 (0012)", "RETURN L3"}},
        CompileCase{"trailing_comments",
                    ".GRP BG01 // note\n.CHR C01 /// note\n",
                    {"GRP L2 (BG01)", "CHR L3 (C01)", "RETURN L3"}},
        CompileCase{"at_sign", "@V001\n@ v002\n", {"VOI L2 (V001)", "VOI L3 (V002)", "RETURN L3"}},
        CompileCase{"pst_minus", ".PST A - 3\n.PST b -3\n", {"PST- L2 (A|3)", "PST- L3 (B|3)", "RETURN L3"}},
        CompileCase{"pjp", ".PJP A = 3 L1\n.pjp x<y l2\n",
                    {"PJP= L2 (A|3|L1)", "PJP< L3 (X|Y|L2)", "RETURN L3"}},
        CompileCase{"crlf_and_cr",
                    ".GRP A\r\n.CHR B\r.CHL C\r\nあ\r\nい\r\n",
                    {"GRP L2 (A)", "CHR L3 (B)", "CHL L4 (C)", "MESSAGE L6 (あ\nい)", "RETURN L6"}},
        CompileCase{"sharp_after_text_is_text", "あ\n＃い\n", {"MESSAGE L3 (あ\n＃い)", "RETURN L3"}},
        CompileCase{"sharp_line_first", "＃x\nあ\n", {"PAGEBREAK L2 P1", "MESSAGE L3 (あ)", "RETURN L3"}},
        CompileCase{"sel_with_text",
                    ".SEL A はい\n.SEL B いいえ\nつづき\n",
                    {"SEL L2 (A|はい)", "SEL L4 (B|いいえ\nつづき)", "RETURN L4"}},
        CompileCase{"rms_clm", ".RMS メモ\n.CLM 注\n", {"RMS L2 (メモ)", "CLM L3 (注)", "RETURN L3"}},
        CompileCase{"full_stop_at_end", "あ\n.", {"MESSAGE L2 (あ)", "RETURN L2"}},
        CompileCase{"digits_then_letters", ".GRP 01ab\n", {"GRP L2 (01|AB)", "RETURN L2"}},
        CompileCase{"text_at_end_without_line_end", "あいう", {"MESSAGE L1 (あいう)", "RETURN L1"}},
        CompileCase{"end_keywords",
                    ".END\n.END1 A\n.end2\n.END2 B\n",
                    {"END L2", "END1 L3 (A)", "END2 L4", "END2 L5 (B)", "RETURN L5"}},
        CompileCase{"one_word_commands_in_any_case",
                    ".wav w\n.Lgr l\n.voi v\n.fls f\n.rjp r\n.sfs s\n.ivg i\n.ssl x\n.dgr d\n.s1a a\n.s1B b\n.S2a c\n.s2b e\n",
                    {"WAV L2 (W)", "LGR L3 (L)", "VOI L4 (V)", "FLS L5 (F)", "RJP L6 (R)", "SFS L7 (S)", "IVG L8 (I)",
                     "SSL L9 (X)", "DGR L10 (D)", "S1A L11 (A)", "S1B L12 (B)", "S2A L13 (C)", "S2B L14 (E)",
                     "RETURN L14"}},
        CompileCase{"commands_without_operands",
                    ".S1M\n.S2M\n.DOF\n.TOF\n.SED\n",
                    {"S1M L2", "S2M L3", "DOF L4", "TOF L5", "SED L6", "RETURN L6"}},
        CompileCase{"worked_example",
                    ".JMP L1\nテキスト1\n\n.LAB L1\nテキスト2\n",
                    {"JMP L2 (L1)", "MESSAGE L3 (テキスト1)", "PAGEBREAK L4 P1", "LAB L5 (L1)",
                     "MESSAGE L6 (テキスト2)", "RETURN L6"}},
        CompileCase{"long_text", kLongLine + "\n", {"MESSAGE L2 (" + kLongLine + ")", "RETURN L2"}},
        CompileCase{"long_rest_of_line", "＃" + kLongLine + "\n" + "////" + kLongLine + "\n.GRP A\n",
                    {"PAGEBREAK L3 P1", "GRP L4 (A)", "RETURN L4"}}),
    [](const ::testing::TestParamInfo<CompileCase>& info) { return std::string(info.param.name); });

// debugLine is the whole captured output with its line end, and its line number can differ from
// the one in error.
struct ErrorCase {
  const char* name;
  std::string text;
  std::string error;  // "line: message"
  std::string debugLine;
};

class CompileErrors : public ScriptTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(CompileErrors, ReportTheLineAndText) {
  const ErrorCase& c = GetParam();
  support::AddFuzzSeed("script_compile", c.name, c.text);
  // Must exist before the compile, which is when the message is sent. Comparing the whole text
  // also catches a second message.
  platform::DebugCapture capture;
  EXPECT_EQ(CompileError(c.text), c.error);
  EXPECT_EQ(capture.Text(), c.debugLine);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, CompileErrors,
    ::testing::Values(
        ErrorCase{"rst_two_letters", ".RST AB\n", "2: 変数名は１文字にして下さい",
                  "test.txt(-1): 変数名は１文字にして下さい\n"},
        ErrorCase{"rsx_two_letters", "あ\n.RSX 12\n", "3: 変数名は１文字にして下さい",
                  "test.txt(-1): 変数名は１文字にして下さい\n"},
        ErrorCase{"unknown_keyword", "あ\n.XYZ\n", "2: コマンド名が違います。",
                  "test.txt(2): Compile Error: コマンド名が違います。\n"},
        ErrorCase{"keyword_with_suffix", ".END3\n", "1: コマンド名が違います。",
                  "test.txt(1): Compile Error: コマンド名が違います。\n"},
        ErrorCase{"keyword_prefix", ".EN\n", "1: コマンド名が違います。",
                  "test.txt(1): Compile Error: コマンド名が違います。\n"},
        ErrorCase{"keyword_digit_prefix", ".s1\n", "1: コマンド名が違います。",
                  "test.txt(1): Compile Error: コマンド名が違います。\n"},
        ErrorCase{"four_letters_no_keyword", ".GRPS\n", "1: コマンド名が違います。",
                  "test.txt(1): Compile Error: コマンド名が違います。\n"},
        ErrorCase{"five_letters_from_a_keyword", ".END12\n", "1: コマンド名が違います。",
                  "test.txt(1): Compile Error: コマンド名が違います。\n"},
        ErrorCase{"underscore_word", "._\n", "1: コマンド名が違います。",
                  "test.txt(1): Compile Error: コマンド名が違います。\n"},
        ErrorCase{"keyword_error_after_word", ".GRP A .XYZ\n", "1: コマンド名が違います。",
                  "test.txt(1): Compile Error: コマンド名が違います。\n"},
        ErrorCase{"command_without_line_end", ".GRP BG01", "1: syntax error", "test.txt(-1): syntax error\n"},
        ErrorCase{"slash_alone", "/\n", "1: syntax error", "test.txt(-1): syntax error\n"},
        ErrorCase{"four_slashes_after_command", ".GRP A ////x\n", "1: syntax error",
                  "test.txt(-1): syntax error\n"},
        ErrorCase{"full_stop_and_blank", ". GRP A\n", "1: syntax error", "test.txt(-1): syntax error\n"},
        ErrorCase{"full_stop_before_line_end", "あ\n.\n", "3: syntax error", "test.txt(-1): syntax error\n"},
        ErrorCase{"full_stop_before_digits", ".01\n", "1: syntax error", "test.txt(-1): syntax error\n"},
        ErrorCase{"digits_then_letters_one_operand", ".CHR 01ab\n", "1: syntax error",
                  "test.txt(-1): syntax error\n"},
        ErrorCase{"missing_operand_values_on_stack", "あ\n\n.PJP A = B\n", "4: syntax error",
                  "test.txt(-1): syntax error\n"},
        ErrorCase{"half_width_kana", "\xB1\n", "1: syntax error", "test.txt(-1): syntax error\n"},
        ErrorCase{"sharp_line_at_end", "＃x", "1: syntax error", "test.txt(-1): syntax error\n"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

class Compile : public ScriptTest {};

TEST_F(Compile, CreatesTheVariablesThatCommandsName) {
  ScriptStateGroup group;
  // Covers an operand on either side of the rule: names make variables, while the numbers 3, 5, 9
  // and 1 and the label L1 must not.
  CompileText(group, ".PST A - 3\n.PJP X < 5 L1\n.RSP Z\n.DON W\n.PST 9 = 1\n");
  for (const char* name : {"A", "X", "Z", "W"}) {
    const VarEntry* entry = g_Variables.Find(0, name);
    // ASSERT, not EXPECT, because the next line reads through the pointer.
    ASSERT_NE(entry, nullptr) << name;
    // Compiling only creates the variables; the arithmetic in .PST has not run, so A is still 0.
    EXPECT_EQ(entry->value.number, 0);
  }
  // The exact count shows that nothing besides the four names was added. It holds only if the
  // table was empty when the test began.
  EXPECT_EQ(g_Variables.size(), 4u);
}

TEST_F(Compile, PjpRegistersItsOperandsInOrder) {
  // BA and AC share a hash, so the table keeps them in the order they were made.
  ScriptStateGroup group;
  // With a shared hash the walk below shows the order of creation: registering the right operand
  // first would give AC, BA.
  CompileText(group, ".PJP BA = AC L1\n");
  std::vector<std::string> names;
  for (const auto& [hash, entry] : g_Variables) names.push_back(entry->name);
  EXPECT_EQ(names, (std::vector<std::string>{"BA", "AC"}));
}

TEST_F(Compile, KeepsTheLastErrorAndTheNodesMadeSoFar) {
  ScriptStateGroup group;
  // The error leaves as an exception, yet the group stays usable, and the checks below read what
  // it kept.
  EXPECT_THROW(CompileText(group, ".GRP A\n.XYZ\n", "scene/a.txt"), ExceptionHandle);
  EXPECT_EQ(group.fileName, "scene/a.txt");
  EXPECT_EQ(group.lastError2.line, 2);
  EXPECT_STREQ(group.lastError2.text, "コマンド名が違います。");
  // The node made before the error is still there, and no RETURN follows it, because the compile
  // never reached its end.
  EXPECT_EQ(Dump(group), std::vector<std::string>{"GRP L2 (A)"});
}

TEST_F(Compile, ReturnsEveryBlockToItsPool) {
  {
    // The inner block ends the group's life before the last two checks, so they see what its
    // destructor gave back.
    ScriptStateGroup group;
    CompileText(group, ".PJP A = 3 L1\nあ\n\n.SEL X はい\n");
    // Six fits one block for each operand: three for .PJP (A, 3, L1), one for the text and two for
    // .SEL (X, はい). The page break between them adds none. A change in how operands are stored
    // will change this number.
    EXPECT_EQ(g_ParamLinkPool.InUse(), 6u);
    EXPECT_EQ(g_ValueNodePool.InUse(), 6u);
  }
  // Zero, not just fewer: a single block left in either pool fails the test, and so would one left
  // over from an earlier test.
  EXPECT_EQ(g_ParamLinkPool.InUse(), 0u);
  EXPECT_EQ(g_ValueNodePool.InUse(), 0u);
}

}  // namespace
}  // namespace textscript_test
