// A compiled script: its command nodes in file order, the scanner state used while compiling,
// the jump and judge tables and the state of a run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/act.h"
#include "foundation/lists.h"
#include "textscript/judge_table.h"
#include "textscript/parser.h"
#include "textscript/scanner.h"
#include "textscript/script_error.h"
#include "textscript/script_node.h"

namespace TextScript {

class ScriptStateGroup : public CDoubleListGroup<ScriptStateNode> {
 public:
  ScriptStateGroup() = default;
  // Deletes every node, first to last, then the judge and jump tables.
  ~ScriptStateGroup() override;

  // A new node with the scanner's current line, not yet in the list (appending makes this
  // group its owner). The game's group takes its nodes from its own pool.
  virtual ScriptStateNode* CreateNode();
  // Set-up at the start of every run; whether the script's name was in the script history.
  virtual bool PrepareRun();
  virtual void OnRunEnd();
  // Runs from the first node (page -1) or after the page break numbered page. 0 when the run
  // ended by itself or by an ExceptionHandle, 1 for ScriptException 0, 2 for ScriptException 1;
  // script errors leave as ExceptionHandle.
  virtual int Run(int page);
  // A request of the game layer; pointer-sized, since a result may be a pointer. 0 in the base.
  virtual std::intptr_t Notify(int code, std::intptr_t a, std::intptr_t b);

  // Compiles a script text (text.data()[text.size()] is NUL) and appends its nodes and a
  // RETURN node; errors leave as ExceptionHandle with the file name and the line. Returns 0.
  int Compile(std::string_view text, const char* fileName);
  // Reads iv.txt into the jump and judge tables. Returns 0.
  int LoadJudgeTables(std::string_view text, const char* fileName);
  // The page break in front of the label that judge table n chooses.
  ScriptStateNode* Judge(std::int32_t n);
  // The PAGEBREAK right before the first label of that name, or null when there is none.
  ScriptStateNode* FindLabel(const char* name);

  void AppendNode(NodePtr node) { InsertBefore(nullptr, node.release()); }
  // Keeps a compile error in lastError2 and throws it as the ExceptionHandle that callers of
  // Compile and LoadJudgeTables see (fileName null: "").
  [[noreturn]] void FailCompile(const ScriptError2& error, const char* fileName);

  std::string fileName;
  ScannerState scanner;
  int lastErrorLine = 0;
  int lastErrorCode = 0;
  ScriptError2 lastError2;
  std::int32_t resume = 0;  // non-zero: PrepareRun skips its set-up
  IVJUMPTABLEGROUP jumpTable;
  IVJUDGETABLEGROUP judgeTable;
  ACT* waitAct = nullptr;  // stepped by the run loop after each node until it finishes
  ScriptStateNode* current = nullptr;

 private:
  // The parse of the scanner's text with g_CompilingGroup set.
  ParseResult Parse();
  ScriptStateNode* StartNode(int page);
  void StepWaitAct();
  void ReadJumpLines();
  // False at a line that is no record (its line is the scanner's).
  bool ReadJudgeRecords();
  ScriptStateNode* LabelOrThrow(const std::string& label);
};

// The group that Compile works on, while it parses.
extern ScriptStateGroup* g_CompilingGroup;

}  // namespace TextScript
