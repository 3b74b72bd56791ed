// The script parser's entry points: the parser of the script grammar (written by hand to behave
// as its LALR(1) automaton, see parser.cpp), which pulls its tokens from yylex, and its error
// report.
#pragma once

namespace TextScript {

class ScriptStateGroup;

// Parses the group's scanner text, appending the nodes to the group and numbering the page
// breaks. 0 on success; errors leave as exceptions (ExceptionHandle from yyerror, ScriptError2
// from the scanner).
int yyparse(ScriptStateGroup& group);

// "%s(%d): %s\n" with g_CompilingGroup's file name and -1 to the debug output, then an
// ExceptionHandle (file name, the scanner's line, type 0, the message).
[[noreturn]] void yyerror(const char* message);

}  // namespace TextScript
