// The script parser's entry points: the parser of the script grammar (written by hand to behave
// as its LALR(1) automaton, see parser.cpp), which pulls its tokens from yylex, and its error
// report.
#pragma once

namespace TextScript {

class ScriptStateGroup;

// How a parse ended: message is null when the whole text was taken, else the first error, met at
// the scanner's line; fromScanner for the scanner's own error, which is a ScriptError2 text, and
// not for the grammar's errors, which go to yyerror.
struct ParseResult {
  const char* message = nullptr;
  bool fromScanner = false;
};

// Parses the group's scanner text, appending the nodes to the group and numbering the page
// breaks, up to the first error.
ParseResult yyparse(ScriptStateGroup& group);

// "%s(%d): %s\n" with the group's file name and -1 to the debug output, then an ExceptionHandle
// (file name, the scanner's line, type 0, the message).
[[noreturn]] void yyerror(const ScriptStateGroup& group, const char* message);

}  // namespace TextScript
