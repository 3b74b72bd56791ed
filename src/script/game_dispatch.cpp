// The dispatcher: the game's opcodes to their commands, every other opcode to the engine.
#include "script/script_group_app.h"
#include "textscript/opcodes.h"

using TextScript::ScriptStateNode;

// Routes a script node by its opcode: Execute runs the lookup inside WithNodeLine, and Dispatch
// calls the matching game command and returns the node it gives. Related opcodes share a command
// and differ only in the arguments passed.
ScriptStateNode* ScriptStateNode_App::Execute() {
  return WithNodeLine([this] { return Dispatch(); });
}

ScriptStateNode* ScriptStateNode_App::Dispatch() {
  using namespace TextScript;
  switch (opcode) {
    case OP_MESSAGE: return ExecuteMessage();
    case OP_GRP: return ExecuteGrp();
    case OP_CHR: return ExecuteChara(OP_CHR);
    case OP_CHL: return ExecuteChara(OP_CHL);
    case OP_WAV: return ExecuteWav();
    case OP_SEL: return ExecuteSel();
    case OP_VOI: return ExecuteVoice();
    case OP_SFS: return ExecuteSceneFlag();
    case OP_TOF: return ExecuteTof();
    case OP_SSL: return ExecuteSsl();
    case OP_END:
    case OP_END2: return ExecuteEnd(true);
    case OP_END1: return ExecuteEnd(false);
    case OP_SED: return ExecutePageBreak(true);
    case OP_PAGEBREAK: return ExecutePageBreak(false);
    case OP_FLS: return ExecuteFlash();
    // The six effect opcodes become a number and a letter: OP_S2M calls the command with 2 and
    // 'M'.
    case OP_S1A: return ExecuteSe(1, 'A');
    case OP_S1B: return ExecuteSe(1, 'B');
    case OP_S1M: return ExecuteSe(1, 'M');
    case OP_S2A: return ExecuteSe(2, 'A');
    case OP_S2B: return ExecuteSe(2, 'B');
    case OP_S2M: return ExecuteSe(2, 'M');
    // The class name is needed: a plain Execute() would enter the override above and recurse
    // without end.
    default: return ScriptStateNode::Execute();
  }
}
