// The tokens that yylex hands to the parser, with the numbers of the script grammar; any other
// character comes back as its own code, which no rule accepts.
#pragma once

#include <string>

#include "textscript/value_node.h"

namespace TextScript {

class ScriptStateGroup;

enum ScriptToken : int {
  BAD_COMMAND = -1,  // a full stop before a word that is no keyword
  TOKEN_END = 0,     // end of input
  WORD = 258,        // value: the word, upper-cased
  TEXT = 259,        // value: the text block
  NL = 260,
  SEL = 262,
  RMS = 263,
  CLM = 264,
  GRP = 265,
  CHR = 266,
  CHL = 267,
  LGR = 268,
  WAV = 269,
  VOI = 270,
  JMP = 271,
  RJP = 272,
  PJP = 273,
  PST = 274,
  RSP = 275,
  RST = 276,
  RSX = 277,
  SFS = 278,
  DON = 279,
  DOF = 280,
  TOF = 281,
  IVG = 282,
  SSL = 283,
  END = 284,
  END1 = 285,
  END2 = 286,
  SED = 287,
  DGR = 288,
  LAB = 289,
  SHARP_LINE = 290,  // the rest of the line stays in g_TokenBuffer
  SLASH_LINE = 291,
  AT = 292,
  FLS = 293,
  S1A = 294,
  S1B = 295,
  S1M = 296,
  S2A = 297,
  S2B = 298,
  S2M = 299,
};

// The text of the token being read; it grows, so that tokens of any length compile whole.
extern std::string g_TokenBuffer;

// The next token of the group's scanner; WORD and TEXT leave their text in value.
int yylex(HeapText* value, ScriptStateGroup& group);

}  // namespace TextScript
