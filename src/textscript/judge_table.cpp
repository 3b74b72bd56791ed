// The reader of iv.txt and the judgement over its tables.
#include "textscript/judge_table.h"

#include <memory>

#include "textscript/script_group.h"
#include "textscript/variables.h"

namespace TextScript {

namespace {

constexpr int kJumpLineCount = 20;

// Skips blanks, line ends and "//" comments; returns the next character, left unread.
int SkipSpace(ScannerState& s) {
  for (;;) {
    int c = s.SkipBlanks(true);
    if (c != '/') return c;
    s.Read();
    bool comment = s.Peek() == '/';
    if (!comment) {
      s.Unread(c);
      return c;
    }
    s.ReadRestOfLine(nullptr);
  }
}

// "=" takes any one character after it; ">" and "<" take one and form the codes below.
std::uint8_t ReadOperator(ScannerState& s) {
  int c = s.Read();
  if (c == '=') {
    s.Read();
    return JUDGE_EQ;
  }
  if (c == '>') {
    int d = s.Read();
    return d == '>' ? JUDGE_GT : d == '=' ? JUDGE_GE : JUDGE_NEVER;
  }
  if (c == '<') {
    int d = s.Read();
    return d == '<' ? JUDGE_LT : d == '=' ? JUDGE_LE : d == '>' ? JUDGE_NE : JUDGE_NEVER;
  }
  return JUDGE_NEVER;
}

}  // namespace

bool IVJUDGETABLENODE::Holds() const {
  for (int i = 0; i < count; ++i) {
    std::int32_t x = GetIntValue(conditions[i].var, 0);
    std::int32_t y = GetIntValue(conditions[i].value, 0);
    bool holds = false;
    switch (conditions[i].op) {
      case JUDGE_EQ: holds = x == y; break;
      case JUDGE_GT: holds = x > y; break;
      case JUDGE_GE: holds = x >= y; break;
      case JUDGE_LT: holds = x < y; break;
      case JUDGE_LE: holds = x <= y; break;
      case JUDGE_NE: holds = x != y; break;
      default: break;
    }
    if (!holds) return false;
  }
  return true;
}

void ScriptStateGroup::ReadJumpLines() {
  for (int i = 0; i < kJumpLineCount; ++i) {
    auto entry = std::make_unique<IVJUMPTABLENODE>();
    scanner.SkipBlanks();
    scanner.AppendWord(entry->label);
    scanner.ReadRestOfLine(nullptr);
    jumpTable.InsertBefore(nullptr, entry.release());
  }
}

bool ScriptStateGroup::ReadJudgeRecords() {
  // The conditions are gathered in locals and stored in the record once: in the fuzz build
  // every access through the record is checked, and every check is traced.
  constexpr int kMax = IVJUDGETABLENODE::kMaxConditions;
  ScannerState& s = scanner;
  for (;;) {
    int c = SkipSpace(s);
    if (c == 0) return true;
    if (c != '#') return false;
    s.Read();
    auto record = std::make_unique<IVJUDGETABLENODE>();
    record->number = DecimalToInt(s.ReadDigitRun());
    s.ReadRestOfLine(nullptr);
    SkipSpace(s);
    s.AppendWord(record->label);
    s.ReadRestOfLine(nullptr);
    std::string& words = record->words;
    std::uint8_t ops[kMax];
    std::size_t ends[kMax][2];  // where each side ends in words
    int count = 0;
    for (;;) {
      c = SkipSpace(s);
      if (c == 0 || c == '#') break;
      if (count == kMax) return false;
      s.AppendWord(words);
      ends[count][0] = words.size();
      SkipSpace(s);
      ops[count] = ReadOperator(s);
      SkipSpace(s);
      s.AppendWord(words);
      ends[count][1] = words.size();
      s.ReadRestOfLine(nullptr);
      ++count;
    }
    // The views are made once words no longer grows.
    const char* all = words.data();
    std::size_t begin = 0;
    for (int i = 0; i < count; ++i) {
      record->conditions[i] = {.var = {all + begin, ends[i][0] - begin},
                               .value = {all + ends[i][0], ends[i][1] - ends[i][0]},
                               .op = ops[i]};
      begin = ends[i][1];
    }
    record->count = count;
    judgeTable.InsertBefore(nullptr, record.release());
  }
}

int ScriptStateGroup::LoadJudgeTables(std::string_view text, const char* name) {
  scanner.Start(text);
  ReadJumpLines();
  if (!ReadJudgeRecords()) FailCompile(ScriptError2(scanner.line, "書式が違います"), name);
  return 0;
}

ScriptStateNode* ScriptStateGroup::LabelOrThrow(const std::string& label) {
  if (ScriptStateNode* target = FindLabel(label.c_str())) return target;
  throw ScriptError2(0, "ラベルが見つかりません。[%s]", label.c_str());
}

ScriptStateNode* ScriptStateGroup::Judge(std::int32_t n) {
  for (const IVJUDGETABLENODE* record = judgeTable.Head(); record; record = record->Next())
    if (record->number == n && record->Holds()) return LabelOrThrow(record->label);
  const IVJUMPTABLENODE* entry = jumpTable.GetAt(n);
  if (!entry) throw ScriptError2(0, "ジャンプテーブルに %d 番がありません。", n);
  return LabelOrThrow(entry->label);
}

}  // namespace TextScript
