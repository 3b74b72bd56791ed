/* The script grammar: one command node per command line or text block, one PAGEBREAK node per
   maximal run of separator lines. */
%require "3.8"
%language "c++"
%define api.namespace {TextScript}
%define api.parser.class {ScriptParser}
%define api.value.type variant
%define parse.error simple
%param {ScriptStateGroup& group}

/* A run of separators may end the item or grow: shifting makes one PAGEBREAK per maximal run. */
%expect 3

%code requires {
#include "textscript/script_node.h"
#include "textscript/value_node.h"
namespace TextScript {
class ScriptStateGroup;
}
}

%code {
#include <initializer_list>
#include <utility>

#include "foundation/exception.h"

#include "textscript/opcodes.h"
#include "textscript/parser.h"
#include "textscript/script_group.h"
#include "textscript/variables.h"

namespace TextScript {

int yylex(ScriptParser::value_type* value, ScriptStateGroup& group);

namespace {

// A node of the group with its parameters, each a text value that takes over the token's text.
NodePtr MakeNode(ScriptStateGroup& group, Opcode opcode, char subOp, std::initializer_list<HeapText*> params = {}) {
  NodePtr node(group.CreateNode());
  node->opcode = opcode;
  node->subOp = static_cast<std::uint8_t>(subOp);
  for (HeapText* param : params) node->AddParam(NewValueNode(&group, VALUE_TEXT, std::move(*param)));
  return node;
}

NodePtr MakeNode(ScriptStateGroup& group, Opcode opcode, std::initializer_list<HeapText*> params = {}) {
  return MakeNode(group, opcode, 0, params);
}

void RequireOneCharacter(const HeapText& word) {
  if (word[0] == '\0' || word[1] != '\0') yyerror("変数名は１文字にして下さい");
}

}  // namespace

}  // namespace TextScript
}

%token <HeapText> WORD 258 TEXT 259
%token NL 260 UNUSED 261
%token SEL 262 RMS 263 CLM 264 GRP 265 CHR 266 CHL 267 LGR 268 WAV 269 VOI 270 JMP 271 RJP 272
%token PJP 273 PST 274 RSP 275 RST 276 RSX 277 SFS 278 DON 279 DOF 280 TOF 281 IVG 282 SSL 283
%token END 284 END1 285 END2 286 SED 287 DGR 288 LAB 289
%token SHARP_LINE 290 SLASH_LINE 291 AT 292
%token FLS 293 S1A 294 S1B 295 S1M 296 S2A 297 S2B 298 S2M 299

%type <NodePtr> item command

%%

script: items ;

items: %empty
     | items item { group.AppendNode(std::move($2)); }
     ;

item: command { $$ = std::move($1); }
    | separators { $$ = MakeNode(group, OP_PAGEBREAK); }
    ;

separators: separator | separators separator ;

separator: NL | SHARP_LINE NL | SLASH_LINE NL ;

command:
    TEXT NL { $$ = MakeNode(group, OP_MESSAGE, {&$1}); }
  | SEL WORD TEXT NL { $$ = MakeNode(group, OP_SEL, {&$2, &$3}); }
  | RMS TEXT NL { $$ = MakeNode(group, OP_RMS, {&$2}); }
  | CLM TEXT NL { $$ = MakeNode(group, OP_CLM, {&$2}); }
  | GRP WORD NL { $$ = MakeNode(group, OP_GRP, {&$2}); }
  | GRP WORD WORD NL { $$ = MakeNode(group, OP_GRP, {&$2, &$3}); }
  | CHR WORD NL { $$ = MakeNode(group, OP_CHR, {&$2}); }
  | CHL WORD NL { $$ = MakeNode(group, OP_CHL, {&$2}); }
  | LGR WORD NL { $$ = MakeNode(group, OP_LGR, {&$2}); }
  | WAV WORD NL { $$ = MakeNode(group, OP_WAV, {&$2}); }
  | VOI WORD NL { $$ = MakeNode(group, OP_VOI, {&$2}); }
  | AT WORD NL { $$ = MakeNode(group, OP_VOI, {&$2}); }
  | S1A WORD NL { $$ = MakeNode(group, OP_S1A, {&$2}); }
  | S1B WORD NL { $$ = MakeNode(group, OP_S1B, {&$2}); }
  | S1M NL { $$ = MakeNode(group, OP_S1M); }
  | S2A WORD NL { $$ = MakeNode(group, OP_S2A, {&$2}); }
  | S2B WORD NL { $$ = MakeNode(group, OP_S2B, {&$2}); }
  | S2M NL { $$ = MakeNode(group, OP_S2M); }
  | FLS WORD NL { $$ = MakeNode(group, OP_FLS, {&$2}); }
  | JMP WORD NL { $$ = MakeNode(group, OP_JMP, {&$2}); }
  | RJP WORD NL { $$ = MakeNode(group, OP_RJP, {&$2}); }
  | PJP WORD '=' WORD WORD NL { RegisterVariable($2.get(), 0); RegisterVariable($4.get(), 0);
                                $$ = MakeNode(group, OP_PJP, '=', {&$2, &$4, &$5}); }
  | PJP WORD '<' WORD WORD NL { RegisterVariable($2.get(), 0); RegisterVariable($4.get(), 0);
                                $$ = MakeNode(group, OP_PJP, '<', {&$2, &$4, &$5}); }
  | PJP WORD '>' WORD WORD NL { RegisterVariable($2.get(), 0); RegisterVariable($4.get(), 0);
                                $$ = MakeNode(group, OP_PJP, '>', {&$2, &$4, &$5}); }
  | PST WORD '=' WORD NL { RegisterVariable($2.get(), 0); $$ = MakeNode(group, OP_PST, '=', {&$2, &$4}); }
  | PST WORD '+' WORD NL { RegisterVariable($2.get(), 0); $$ = MakeNode(group, OP_PST, '+', {&$2, &$4}); }
  | PST WORD '-' WORD NL { RegisterVariable($2.get(), 0); $$ = MakeNode(group, OP_PST, '-', {&$2, &$4}); }
  | RSP WORD NL { RegisterVariable($2.get(), 0); $$ = MakeNode(group, OP_RSP, {&$2}); }
  | RST WORD NL { RequireOneCharacter($2); $$ = MakeNode(group, OP_RST, {&$2}); }
  | RSX WORD NL { RequireOneCharacter($2); $$ = MakeNode(group, OP_RSX, {&$2}); }
  | SFS WORD NL { $$ = MakeNode(group, OP_SFS, {&$2}); }
  | DGR WORD NL { $$ = MakeNode(group, OP_DGR, {&$2}); }
  | DON WORD NL { RegisterVariable($2.get(), 0); $$ = MakeNode(group, OP_DON, {&$2}); }
  | DOF NL { $$ = MakeNode(group, OP_DOF); }
  | TOF NL { $$ = MakeNode(group, OP_TOF); }
  | IVG WORD NL { $$ = MakeNode(group, OP_IVG, {&$2}); }
  | SSL WORD NL { $$ = MakeNode(group, OP_SSL, {&$2}); }
  | END NL { $$ = MakeNode(group, OP_END); }
  | END WORD NL { $$ = MakeNode(group, OP_END, {&$2}); }
  | END1 NL { $$ = MakeNode(group, OP_END1); }
  | END1 WORD NL { $$ = MakeNode(group, OP_END1, {&$2}); }
  | END2 NL { $$ = MakeNode(group, OP_END2); }
  | END2 WORD NL { $$ = MakeNode(group, OP_END2, {&$2}); }
  | SED NL { $$ = MakeNode(group, OP_SED); }
  | LAB WORD NL { $$ = MakeNode(group, OP_LAB, {&$2}); }
  ;

%%

namespace TextScript {

void ScriptParser::error(const std::string& message) { yyerror(message.c_str()); }

void yyerror(const char* message) {
  const ScriptStateGroup& group = *g_CompilingGroup;
  DebugPrintf("%s(%d): %s\n", group.fileName.c_str(), -1, message);
  ThrowException(group.fileName.c_str(), group.scanner.line, 0, nullptr, "%s", message);
}

int yyparse(ScriptStateGroup& group) {
  ScriptParser parser(group);
  return parser.parse();
}

}  // namespace TextScript
