// The run loop: prepares a run, finds its first node, executes node after node and turns what
// ends a run into its result.
#include "foundation/act.h"
#include "foundation/exception.h"
#include "textscript/file_history.h"
#include "textscript/opcodes.h"
#include "textscript/run_state.h"
#include "textscript/script_group.h"
#include "textscript/variables.h"

// Runs a script group from its beginning or from a numbered page, with each node naming its
// successor until one returns null. After each node the group's wait ACT, if one was set, is
// stepped to its end, so the next node starts only then. Exceptions cut the run short: a
// ScriptException with code 0 or 1 becomes the result 1 or 2, and a normal end gives 0.
std::int32_t g_CurrentPage = 0;
std::int32_t g_ScenePlayMode = 0;

namespace TextScript {

namespace {

void NoFrame() {}
bool NoSkipKey() { return false; }

// Both hooks hold a function from the start, so StepWaitAct calls them without a null test.
RunLoopHooks g_Hooks = {NoFrame, NoSkipKey};

}  // namespace

void SetRunLoopHooks(const RunLoopHooks& hooks) {
  g_Hooks.waitFrame = hooks.waitFrame ? hooks.waitFrame : NoFrame;
  g_Hooks.skipKeyHeld = hooks.skipKeyHeld ? hooks.skipKeyHeld : NoSkipKey;
}

bool ScriptStateGroup::PrepareRun() {
  // A resumed run keeps the current page and skips the registration of the judge operands.
  if (resume == 0) {
    g_CurrentPage = 0;
    for (const IVJUDGETABLENODE* record = judgeTable.Head(); record; record = record->Next()) {
      for (int i = 0; i < record->count; ++i) {
        RegisterVariable(record->conditions[i].var, 0);
        RegisterVariable(record->conditions[i].value, 0);
      }
    }
  }
  bool known = g_ScriptHistory.AddIfAbsent(BaseName(fileName.c_str())) != 0;
  waitAct = nullptr;
  return known;
}

// Returns the page break before the label, not the label itself, so a jump executes the break
// first. The first match decides, and one without a break directly before it throws; null means no
// match.
ScriptStateNode* ScriptStateGroup::FindLabel(const char* name) {
  for (ScriptStateNode* node = Head(); node; node = node->Next()) {
    if (node->opcode != OP_LAB || !platform::EqualsNoCaseAscii(node->Param(0), name)) continue;
    ScriptStateNode* before = node->Prev();
    if (before && before->opcode == OP_PAGEBREAK) return before;
    throw ScriptError2(node->line, "ラベルの直前にページ区切りがありません");
  }
  return nullptr;
}

ScriptStateNode* ScriptStateGroup::StartNode(int page) {
  if (page == -1) return Head();
  for (ScriptStateNode* node = Head(); node; node = node->Next()) {
    if (node->opcode != OP_PAGEBREAK || node->page != page) continue;
    // A page break that ends the list has nothing to run and counts as not found.
    if (!node->Next()) break;
    // Set here because the run starts after the break, whose node is not executed.
    g_CurrentPage = page;
    return node->Next();
  }
  throw ScriptError2(page, "再開できるページが見つかりません");
}

void ScriptStateGroup::StepWaitAct() {
  while (waitAct) {
    RunACT(waitAct);
    g_Hooks.waitFrame();
    if (waitAct->state != -1) {
      if (g_Hooks.skipKeyHeld()) SendACT(waitAct, ACTMSG_SKIP, 0, 0);
    } else {
      FreeACT(waitAct);
      waitAct = nullptr;
    }
  }
}

int ScriptStateGroup::Run(int page) {
  PrepareRun();
  int result = 0;
  try {
    for (ScriptStateNode* node = StartNode(page); node;) {
      current = node;
      node = node->Execute();
      StepWaitAct();
    }
  } catch (const ScriptError& error) {
    ThrowScriptFailure("Runtime", fileName.c_str(), error.line, ScriptErrorText(error.code));
  } catch (const ScriptError2& error) {
    ThrowScriptFailure("Runtime", fileName.c_str(), error.line, error.text);
  } catch (const ExceptionHandle& exception) {
    // The run ends quietly for an orderly quit; an error of another subsystem is still reported.
    if (exception.type != 1) DebugPrintf("%s(%d): %s\n", exception.source, exception.line, exception.message);
    result = 0;
  } catch (const ScriptException& exception) {
    // waitFrame may throw out of StepWaitAct while the ACT is still live, so it is freed here.
    if (waitAct) {
      FreeACT(waitAct);
      waitAct = nullptr;
    }
    // Only these two codes save the snapshot; 2 and 3 leave the result at 0.
    if (exception.code == 0 || exception.code == 1) {
      SaveVariableSnapshot();
      result = exception.code + 1;
    }
  }
  OnRunEnd();
  return result;
}

}  // namespace TextScript
